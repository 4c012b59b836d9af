// Loading the roads plug-in into the studio application gives its main
// window the Profile View command, once however often the plug-in loads.

#include <Studio/StudioDocumentFixture.h>

#include <Oriv_Platform/Files/DynamicLib.h>
#include <Studio/StudioMainWindow.h>

#include <QAction>
#include <QString>

#include <gtest/gtest.h>

namespace {

class RoadsPluginWindowTest : public studiodoctest::StudioDocumentFixture {};

TEST_F(RoadsPluginWindowTest, LoadingGivesTheMainWindowItsProfileViewCommandOnce)
{
    const kvon::DynamicLib::Handle library = kvon::DynamicLib::Load(QStringLiteral(ORIV_ROADS_PLUGIN).toStdWString());
    ASSERT_TRUE(library);
    using EntryPoint = int (*)(int);
    auto entry = reinterpret_cast<EntryPoint>(kvon::DynamicLib::GetSymbol(library, "Oriv_PluginEntryPoint"));
    ASSERT_NE(entry, nullptr);

    EXPECT_EQ(entry(2), 0);
    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("ID_Window_ProfileView")), nullptr) << "only loading adds it";

    EXPECT_EQ(entry(0), 0);
    EXPECT_EQ(entry(0), 0);
    const QList<QAction*> actions = window->findChildren<QAction*>(QStringLiteral("ID_Window_ProfileView"));
    ASSERT_EQ(actions.size(), 1);
    EXPECT_TRUE(window->GetCommand(actions.front()));
}

} // namespace
