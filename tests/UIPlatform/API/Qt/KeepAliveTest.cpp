#include <UIPlatform/API/Qt/KeepAlive.h>

#include "common/TestSupport.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using kvon::uiplatform::qt::KeepAlive;

namespace {

class KeepAliveTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }
};

TEST_F(KeepAliveTest, WidgetSurvivesItsParent)
{
    auto parent = std::make_unique<QWidget>();
    QPointer<QWidget> kept = new QWidget(parent.get());
    KeepAlive keeper(kept);
    EXPECT_EQ(keeper.obj(), kept);

    parent.reset();
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_EQ(keeper.obj(), kept);

    // Still watched: a new parent is followed again.
    auto next = std::make_unique<QWidget>();
    kept->setParent(next.get());
    next.reset();
    ASSERT_FALSE(kept.isNull());
    keeper.reset();
    EXPECT_EQ(keeper.obj(), nullptr);
    delete kept;
}

TEST_F(KeepAliveTest, OnlyTheCurrentParentCounts)
{
    auto first = std::make_unique<QWidget>();
    auto second = std::make_unique<QWidget>();
    QWidget third;
    QPointer<QWidget> kept = new QWidget(first.get());
    KeepAlive keeper(kept);
    kept->setParent(second.get());
    kept->setParent(&third);

    first.reset();
    second.reset();
    EXPECT_EQ(kept->parent(), &third);
    keeper.reset();
    // Not watched any more: it goes with its parent.
}

TEST_F(KeepAliveTest, ParentlessObjectIsFollowedOnceItGetsAParent)
{
    QWidget kept;
    KeepAlive keeper(&kept);
    auto parent = std::make_unique<QWidget>();
    kept.setParent(parent.get());
    parent.reset();
    EXPECT_EQ(kept.parent(), nullptr);
}

TEST_F(KeepAliveTest, PlainObjectIsDetachedToo)
{
    auto parent = std::make_unique<QObject>();
    QPointer<QObject> kept = new QObject(parent.get());
    KeepAlive keeper(kept);
    parent.reset();
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept->parent(), nullptr);
    keeper.reset();
    delete kept;
}

// A plain object is told of no new parent: it is never taken from a parent
// that is not being destroyed.
TEST_F(KeepAliveTest, PlainObjectMovedOnStaysWithItsNewParent)
{
    auto former = std::make_unique<QObject>();
    QObject current;
    auto* kept = new QObject(former.get());
    KeepAlive keeper(kept);
    kept->setParent(&current);
    former.reset();
    EXPECT_EQ(kept->parent(), &current);
    keeper.reset();
}

TEST_F(KeepAliveTest, EmptyKeeperDoesNothing)
{
    KeepAlive empty;
    EXPECT_EQ(empty.obj(), nullptr);
    empty.reset();
    empty.reset(nullptr);
    EXPECT_EQ(empty.obj(), nullptr);
}

TEST_F(KeepAliveTest, MoveHandsTheObjectOver)
{
    auto parent = std::make_unique<QWidget>();
    QPointer<QWidget> kept = new QWidget(parent.get());
    KeepAlive first(kept);
    KeepAlive second(std::move(first));
    EXPECT_EQ(first.obj(), nullptr);
    EXPECT_EQ(second.obj(), kept);

    KeepAlive third;
    QWidget other;
    third.reset(&other);
    third = std::move(second);
    EXPECT_EQ(second.obj(), nullptr);
    EXPECT_EQ(third.obj(), kept);

    // The new keeper follows reparenting, the old ones do not interfere.
    auto next = std::make_unique<QWidget>();
    kept->setParent(next.get());
    parent.reset();
    next.reset();
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept->parent(), nullptr);

    third = KeepAlive();
    EXPECT_EQ(third.obj(), nullptr);
    delete kept;
}

TEST_F(KeepAliveTest, SwapExchangesTheWatchedObjects)
{
    auto parentA = std::make_unique<QWidget>();
    auto parentB = std::make_unique<QWidget>();
    QPointer<QWidget> a = new QWidget(parentA.get());
    QPointer<QWidget> b = new QWidget(parentB.get());
    KeepAlive keepsA(a);
    KeepAlive keepsB(b);
    keepsA.swap(keepsB);
    EXPECT_EQ(keepsA.obj(), b);
    EXPECT_EQ(keepsB.obj(), a);

    parentA.reset();
    parentB.reset();
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());

    KeepAlive empty;
    empty.swap(keepsA);
    EXPECT_EQ(empty.obj(), b);
    EXPECT_EQ(keepsA.obj(), nullptr);
    empty.reset();
    keepsB.reset();
    delete a;
    delete b;
}

// The owner is meant to reset first; a keeper whose object was deleted
// anyway must not touch it again.
TEST_F(KeepAliveTest, ObjectDeletedWhileWatchedIsForgotten)
{
    QWidget parent;
    auto* kept = new QWidget(&parent);
    auto keeper = std::make_unique<KeepAlive>(kept);
    delete kept;
    EXPECT_EQ(keeper->obj(), nullptr);
    keeper->reset(new QWidget(&parent));
    keeper.reset();
}

} // namespace
