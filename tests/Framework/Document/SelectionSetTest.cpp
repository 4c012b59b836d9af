// The Qt face of the model core's selection set.

#include "common/TestSupport.h"

#include <Framework/SelectionSet.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <chrono>
#include <thread>

TEST(SelectionSetTest, EachNotificationRaisesItsOwnSignalInOrder)
{
    oriv::test::app();
    kvon::SelectionSet set(nullptr);
    QStringList names;
    QObject::connect(&set, &kvon::SelectionSet::SelectionWillChange, [&] { names << QStringLiteral("will"); });
    QObject::connect(&set, &kvon::SelectionSet::SelectionChanged, [&] { names << QStringLiteral("changed"); });
    QObject::connect(&set, &kvon::SelectionSet::SelectableClassIDsHaveChanged,
                     [&] { names << QStringLiteral("selectable"); });

    set.combineFeature(kvon::api::SelectionSet::Add, 3, 7);
    EXPECT_EQ(names, (QStringList{QStringLiteral("will"), QStringLiteral("changed")}));
    names.clear();
    set.setSelectableClassID(3, false);
    EXPECT_EQ(names, QStringList{QStringLiteral("selectable")});
    names.clear();
    set.clear();
    EXPECT_EQ(names, (QStringList{QStringLiteral("will"), QStringLiteral("changed")}));
}

TEST(SelectionSetTest, CastToOutsideNameGivesTheBase)
{
    oriv::test::app();
    kvon::SelectionSet set(nullptr);
    QObject* object = &set;
    void* base = object->qt_metacast("kvon::api::SelectionSet");
    EXPECT_EQ(base, static_cast<void*>(static_cast<kvon::api::SelectionSet*>(&set)));
    EXPECT_NE(base, static_cast<void*>(object));
    EXPECT_EQ(object->qt_metacast("kvon::SelectionSet"), static_cast<void*>(&set));
    EXPECT_EQ(qobject_cast<kvon::SelectionSet*>(object), &set);
}

TEST(SelectionSetTest, DestructionWaitsForRepetitionOnAnotherThread)
{
    oriv::test::app();
    auto* set = new kvon::SelectionSet(nullptr);
    std::atomic<bool> entered{false};
    std::atomic<bool> left{false};
    QObject::connect(
        set, &kvon::SelectionSet::SelectionChanged, set, [&] {
            entered = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            left = true;
        },
        Qt::DirectConnection);

    std::thread worker([set] { set->selectionChanged.emit(true); });
    while (!entered)
        std::this_thread::yield();
    delete set;
    EXPECT_TRUE(left); // the repetition ended before the object went away
    worker.join();
}
