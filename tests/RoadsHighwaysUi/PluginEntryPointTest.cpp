// The roads plug-in as the application's loader finds and calls it: what
// loading the library registers, what each phase of the entry point
// registers, and a plug-in loaded twice.

#include "RoadsPluginTestSupport.h"

#include <common/LogCapture.h>
#include <common/TestSupport.h>

#include <Framework/KvonModelSession.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DrawToolFactory.h>
#include <Framework/Tools/DrawTools/EditToolHandler.h>

#include <Oriv_Application/ISessionModule.h>
#include <Oriv_Application/UserSession.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/Files/DynamicLib.h>

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

using EntryPoint = int (*)(int);

EntryPoint roadsEntryPoint()
{
    const kvon::DynamicLib::Handle library = kvon::DynamicLib::Load(QStringLiteral(ORIV_ROADS_PLUGIN).toStdWString());
    return library ? reinterpret_cast<EntryPoint>(kvon::DynamicLib::GetSymbol(library, "Oriv_PluginEntryPoint"))
                   : nullptr;
}

size_t registeredRoadsModules()
{
    size_t n = 0;
    for (const char* name : roadsplugintest::roadsModelSessionModules)
        n += kvon::KvonModelSession::FactoryRegistered(name) ? 1 : 0;
    return n;
}

TEST(RoadsPluginLoad, TheLibraryRegistersItsResourcesAndComponentRoadHandlerAndOnlyPhaseZeroItsModules)
{
    if (roadsplugintest::roadsLibraryLoaded())
        GTEST_SKIP() << "an earlier test of this process loaded the library";
    oriv::test::app();
    ASSERT_EQ(kvon::EditToolHandler::Creators.count(kvon::ClassType_ConstrainedDefinition), 0u);
    ASSERT_EQ(kvon::EditToolHandler::Creators.count(kvon::ClassType_Road), 0u);
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/Movies/RoadLayoutByPI.gif")));
    const size_t creatorsBefore = kvon::EditToolHandler::Creators.size();

    kvon::KvonAppPlugins& plugins = roadsplugintest::pluginsFoundInApplicationFolder();

    // Loading the library: the road edit-tool handler's creators, for road
    // definitions and for the road rows the edit tool is given.
    EXPECT_EQ(kvon::EditToolHandler::Creators.size(), creatorsBefore + 2);
    EXPECT_EQ(kvon::EditToolHandler::Creators.count(kvon::ClassType_ConstrainedDefinition), 1u);
    EXPECT_EQ(kvon::EditToolHandler::Creators.count(kvon::ClassType_Road), 1u);

    struct Movie {
        const char* path;
        int frames;
        int firstDelay;
        int lastDelay;
    };
    for (const Movie& expected : {Movie{":/Movies/RoadLayoutByElement.gif", 17, 500, 600},
                                  Movie{":/Movies/RoadLayoutByPI.gif", 12, 500, 1100}}) {
        SCOPED_TRACE(expected.path);
        QImageReader reader(QString::fromLatin1(expected.path));
        ASSERT_TRUE(reader.supportsAnimation());
        EXPECT_EQ(reader.imageCount(), expected.frames);
        EXPECT_EQ(reader.loopCount(), -1) << "loops forever";
        std::vector<int> delays;
        QImage frame;
        while (reader.read(&frame)) {
            EXPECT_EQ(frame.size(), QSize(389, 172));
            delays.push_back(reader.nextImageDelay());
        }
        std::vector<int> expectedDelays(size_t(expected.frames), 100);
        expectedDelays.front() = expected.firstDelay;
        expectedDelays.back() = expected.lastDelay;
        EXPECT_EQ(delays, expectedDelays);
    }
    EXPECT_EQ(QImage(QStringLiteral(":/Icons/edit.png")).size(), QSize(16, 16));
    EXPECT_EQ(QImage(QStringLiteral(":/Icons/components_32.png")).size(), QSize(32, 32));
    EXPECT_EQ(QImage(QStringLiteral(":/Icons/city_furniture_32.png")).size(), QSize(32, 32));

    // Phase 2 (the loader's first call) registers nothing.
    EXPECT_EQ(registeredRoadsModules(), 0u);

    kvon::UserSession session;
    ASSERT_TRUE(session.beginSession());
    const size_t userModulesBefore = session.getModules().size();
    EXPECT_FALSE(kvon::DrawToolFactory::IsDrawToolCreatorRegistered(kvon::ClassType_Road));

    plugins.LoadPlugins();
    EXPECT_EQ(registeredRoadsModules(), 5u);
    // A running user session gets the module at once, and it gives roads
    // their draw tools.
    const std::vector<kvon::ISessionModule*> modules = session.getModules();
    ASSERT_EQ(modules.size(), userModulesBefore + 1);
    EXPECT_NE(dynamic_cast<kvon::IUserSessionModule*>(modules.back()), nullptr);
    EXPECT_TRUE(modules.back()->isLoaded());
    EXPECT_TRUE(kvon::DrawToolFactory::IsDrawToolCreatorRegistered(kvon::ClassType_Road));

    // Unloading the plug-ins and any other phase change nothing.
    EntryPoint entry = roadsEntryPoint();
    ASSERT_NE(entry, nullptr);
    plugins.UnloadPlugins();
    for (int phase : {1, 2, 7, -1})
        EXPECT_EQ(entry(phase), 0) << phase;
    EXPECT_EQ(session.getModules().size(), userModulesBefore + 1);
    EXPECT_EQ(registeredRoadsModules(), 5u);

    // The user session's end takes the road draw tools away again.
    session.endSession();
    EXPECT_FALSE(kvon::DrawToolFactory::IsDrawToolCreatorRegistered(kvon::ClassType_Road));
    // The resources stay with the library, which stays loaded.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/Icons/edit.png")));
}

TEST(RoadsPluginLoad, LoadedTwiceItLogsWhatItCannotRegisterAgainAndKeepsTheFirst)
{
    EntryPoint entry = roadsEntryPoint();
    ASSERT_NE(entry, nullptr);
    kvon::UserSession session;
    ASSERT_TRUE(session.beginSession());
    ASSERT_EQ(entry(0), 0);
    const size_t modules = session.getModules().size();
    ASSERT_TRUE(kvon::DrawToolFactory::IsDrawToolCreatorRegistered(kvon::ClassType_Road));

    oriv::test::LogCapture log(kvon::Log::Warning);
    EXPECT_EQ(entry(0), 0);
    for (const char* name : roadsplugintest::roadsModelSessionModules)
        EXPECT_EQ(log.count(kvon::Log::Warning,
                            L"Module factory \"" + QString::fromLatin1(name).toStdWString() + L"\" of session"),
                  1u)
            << name;
    // The nameless user-session module is not registered a second time: the
    // session keeps its one module and the road draw tool its one creator.
    EXPECT_EQ(session.getModules().size(), modules);
    EXPECT_EQ(log.count(kvon::Log::Warning, L"a draw tool creator for roads is registered already"), 0u);
    EXPECT_TRUE(kvon::DrawToolFactory::IsDrawToolCreatorRegistered(kvon::ClassType_Road));
    session.endSession();

    // A later user session gets one road module, not one per load.
    kvon::UserSession next;
    ASSERT_TRUE(next.beginSession());
    EXPECT_EQ(next.getModules().size(), modules);
    EXPECT_EQ(log.count(kvon::Log::Warning, L"a draw tool creator for roads is registered already"), 0u);
    EXPECT_TRUE(kvon::DrawToolFactory::IsDrawToolCreatorRegistered(kvon::ClassType_Road));
    next.endSession();
    EXPECT_FALSE(kvon::DrawToolFactory::IsDrawToolCreatorRegistered(kvon::ClassType_Road));
}

} // namespace
