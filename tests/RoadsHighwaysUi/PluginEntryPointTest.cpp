// The roads plug-in's entry point, called as the application's loader calls
// it, seen through a user session that counts the modules it is given.

#include <Oriv_Application/ISessionModule.h>
#include <Oriv_Application/UserSession.h>
#include <Oriv_Platform/Files/DynamicLib.h>

#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(RoadsHighwaysUiPlugin, OnlyLoadingRegistersItsUserSessionModuleAndNoPhaseFails)
{
    const kvon::DynamicLib::Handle library = kvon::DynamicLib::Load(QStringLiteral(ORIV_ROADS_PLUGIN).toStdWString());
    ASSERT_TRUE(library);
    using EntryPoint = int (*)(int);
    auto entry = reinterpret_cast<EntryPoint>(kvon::DynamicLib::GetSymbol(library, "Oriv_PluginEntryPoint"));
    ASSERT_NE(entry, nullptr);

    kvon::UserSession session;
    ASSERT_TRUE(session.beginSession());
    const size_t before = session.getModules().size();

    for (int phase : {2, 1, 7, -1}) {
        SCOPED_TRACE(phase);
        EXPECT_EQ(entry(phase), 0);
        EXPECT_EQ(session.getModules().size(), before) << "registers nothing";
    }

    EXPECT_EQ(entry(0), 0);
    const std::vector<kvon::ISessionModule*> modules = session.getModules();
    ASSERT_EQ(modules.size(), before + 1);
    EXPECT_NE(dynamic_cast<kvon::IUserSessionModule*>(modules.back()), nullptr);
    EXPECT_TRUE(modules.back()->isLoaded());

    session.endSession();
    EXPECT_TRUE(session.getModules().empty());
}

} // namespace
