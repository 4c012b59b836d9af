/*
 * Compares what four sides report: A, B, the program itself and a plug-in resolved at run time.
 * allSides gathers their records; one test compares the addresses of shared data, the next crosses
 * the sides as makers and checkers of objects and errors. Where ORIV_READELF is defined, a last
 * test reads the relocations that this sharing rests on.
 */
#include "BindSideA.h"
#include "BindSideB.h"
#include "BindThing.h"

#include <gtest/gtest.h>

#include <QLibrary>
#include <QProcess>

#include <memory>
#include <thread>
#include <utility>

using namespace bindtest;

#define BIND_SIDE "program"
#define BIND_SIDE_FUNCTION bindSideProgram
#include "BindSide.inc"

namespace {

struct Named {
    const char* name;
    Side side;
};

std::vector<Named> allSides()
{
    // Static, so that later calls, also those from another thread, use the same library object.
    static QLibrary plugin(QStringLiteral(ORIV_TEST_BIND_PLUGIN));
    using SideFunction = Side (*)();
    auto pluginSide = reinterpret_cast<SideFunction>(plugin.resolve("oriv_test_bind_side"));
    EXPECT_NE(pluginSide, nullptr) << plugin.errorString().toStdString();
    std::vector<Named> sides{{"A", bindSideA()}, {"B", bindSideB()}, {"program", bindSideProgram()}};
    // A missing plug-in is reported above and left out here; callers then stop at their check for
    // four sides.
    if (pluginSide)
        sides.push_back({"plug-in", pluginSide()});
    return sides;
}

TEST(LibraryBinding, HeaderStaticsHaveOneInstanceAcrossLibraries)
{
    const std::vector<Named> sides = allSides();
    ASSERT_EQ(sides.size(), 4u);
    const Side& a = sides.front().side;
    // The two names expected below are the initial "made" and this one, added through A and seen
    // through each side.
    a.registry->names.push_back("seen by all");
    for (const Named& other : sides) {
        SCOPED_TRACE(other.name);
        EXPECT_EQ(other.side.registry, a.registry);
        EXPECT_EQ(other.side.registry->names.size(), 2u);
        EXPECT_EQ(other.side.counted, a.counted);
        EXPECT_EQ(other.side.counted->size(), 1u);
        EXPECT_EQ(other.side.text, a.text);
        EXPECT_EQ(other.side.thread, a.thread);
        EXPECT_EQ(other.side.strong, &bindStrongData);
        EXPECT_EQ(other.side.payloadType, qMetaTypeId<Payload>());
    }
    EXPECT_EQ(*a.text, "inline");

    // Another thread has its own thread-local, one for all libraries.
    std::vector<int*> elsewhere;
    // allSides runs inside the new thread because a thread-local's address depends on the thread
    // that asks for it. After the join these pointers are only compared, never read, as their
    // storage ended with the thread.
    std::thread([&] {
        for (const Named& other : allSides())
            elsewhere.push_back(other.side.thread);
    }).join();
    ASSERT_EQ(elsewhere.size(), sides.size());
    for (int* thread : elsewhere) {
        EXPECT_EQ(thread, elsewhere.front());
        EXPECT_NE(thread, a.thread);
    }
}

TEST(LibraryBinding, TypesAreTheSameAcrossLibraries)
{
    const std::vector<Named> sides = allSides();
    ASSERT_EQ(sides.size(), 4u);
    for (const Named& maker : sides) {
        // Each side also checks its own objects, which makes 16 pairs.
        for (const Named& checker : sides) {
            SCOPED_TRACE(std::string(maker.name) + " made, " + checker.name + " checked");
            std::unique_ptr<Shape> square(maker.side.makeSquare());
            EXPECT_TRUE(checker.side.isSquare(square.get()));
            std::unique_ptr<QObject> thing(maker.side.makeThing());
            EXPECT_TRUE(checker.side.isThing(thing.get()));
            EXPECT_EQ(thing->metaObject(), &BindThing::staticMetaObject);
            // The checker calls the maker's fail and has to recognise the exception by its type.
            EXPECT_TRUE(checker.side.catches(maker.side.fail));
        }
    }
}

#ifdef ORIV_READELF
QString relocations(const QString& library)
{
    QProcess readelf;
    readelf.start(QStringLiteral(ORIV_READELF), {QStringLiteral("-rW"), library});
    EXPECT_TRUE(readelf.waitForFinished(60000));
    EXPECT_EQ(readelf.exitCode(), 0);
    return QString::fromLatin1(readelf.readAllStandardOutput());
}

// The cases above only mean something where libraries bind their own data.
TEST(LibraryBinding, LibrariesBindTheirOwnVtablesAndLookUpSharedStatics)
{
    for (const QString& library : {QStringLiteral(ORIV_TEST_BIND_A), QStringLiteral(ORIV_TEST_BIND_PLUGIN)}) {
        SCOPED_TRACE(library.toStdString());
        const QString table = relocations(library);
        // An empty table would let the checks for absent names pass without proof.
        ASSERT_FALSE(table.isEmpty());
        // Square's vtable and typeinfo must not be looked up by name, while the registry and the
        // inline text must be, so that the loader can bind all libraries to one instance.
        EXPECT_FALSE(table.contains(QStringLiteral("_ZTVN8bindtest6SquareE")));
        EXPECT_FALSE(table.contains(QStringLiteral("_ZTIN8bindtest6SquareE")));
        EXPECT_TRUE(table.contains(QStringLiteral("_ZZN8bindtest8Registry8instanceEvE8registry")));
        EXPECT_TRUE(table.contains(QStringLiteral("_ZN8bindtest10inlineTextB5cxx11E")));
    }
    EXPECT_FALSE(relocations(QStringLiteral(ORIV_TEST_BIND_A)).contains(QStringLiteral("bindStrongData")));
}
#endif

} // namespace
