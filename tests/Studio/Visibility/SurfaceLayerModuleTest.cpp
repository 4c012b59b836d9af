// The surface layer module in the model sessions of the studio: the toolbar
// command opens and closes the dialog and follows its visibility; the
// session's end closes the dialog and takes the command away.

#include "SurfaceLayerFixture.h"

#include <Oriv_CoreAPI/Analytics.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/Visibility/GSVManager.h>
#include <Studio/Visibility/SurfaceLayerModule.h>
#include <UIPlatform/API/Command.h>

#include <QAction>
#include <QPushButton>

#include <algorithm>

namespace {

using kvon::SurfaceLayerModule;
using kvon::uiplatform::toolbar::ToolbarFeature;

// One literal serves two lookups: the object name of the window's action and the key the toolbar
// is asked for in onToolbar().
const char* const kModuleTestCommand = "action_View_BaseLayerManagerDialog";

// Every test starts with a registered module factory and an empty usage record. The module itself
// appears only once a document is open, so a test opens one before it asks
// SurfaceLayerModule::Find() for it.
class SurfaceLayerModuleTest : public surfacelayertest::SurfaceLayerFixture {
protected:
    void SetUp() override
    {
        SurfaceLayerFixture::SetUp();
        // The application may register it already.
        if (!kvon::KvonModelSession::FactoryRegistered("SurfaceLayerModule"))
            m_registered = kvon::KvonModelSession::RegisterModuleFactory(
                               [] { return new SurfaceLayerModule; }, "SurfaceLayerModule", nullptr)
                           != nullptr;
        // Drops whatever was recorded up to here, so usageCount() counts from zero in each test.
        kvon::Analytics::ClearRecorded();
    }
    void TearDown() override
    {
        // A document the test left open is closed first, while the factory is still registered and
        // before the base fixture is torn down. The check on app comes first because it may be
        // null here.
        if (app && app->ActiveDocument())
            closeDocument();
        // Removes only a factory that SetUp added; one the application registered itself stays in
        // place.
        if (m_registered)
            kvon::KvonModelSession::UnregisterModuleFactory("SurfaceLayerModule");
        SurfaceLayerFixture::TearDown();
    }

    std::shared_ptr<kvon::uiplatform::service::Command> command() const
    {
        // Looked up anew on each call, so a test can also ask for the command after its document
        // has closed.
        return window->GetCommand(window->BaseLayerManagerAction());
    }
    bool onToolbar() const
    {
        // The feature is found by name and then cast. If there is no such feature, or it has
        // another type, the answer is simply false.
        const auto toolbar = std::dynamic_pointer_cast<ToolbarFeature>(
            kvon::uiplatform::service::UIPlatform::Instance().getFeature(ToolbarFeature::FEATURE_NAME));
        return toolbar && toolbar->getCommand(kModuleTestCommand);
    }
    static int usageCount()
    {
        const std::vector<int> usage = kvon::Analytics::RecordedUsage();
        // Only records equal to 14 count; other usage recorded during a test does not disturb the
        // expected numbers.
        return static_cast<int>(std::count(usage.begin(), usage.end(), 14));
    }

private:
    bool m_registered = false;
};

TEST_F(SurfaceLayerModuleTest, TheToolbarCommandOpensTheDialogAndFollowsItsVisibility)
{
    ASSERT_NE(window->BaseLayerManagerAction(), nullptr);
    EXPECT_EQ(window->BaseLayerManagerAction()->objectName(), kModuleTestCommand);
    // The module belongs to a model session, so the document must be open before Find() can return
    // it.
    ASSERT_NE(openLayeredDocument(), nullptr);
    SurfaceLayerModule* module = SurfaceLayerModule::Find();
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(module->isLoaded());
    kvon::GSVManager* dialog = module->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), window.data());
    // Loading the module already creates the dialog, but leaves it hidden until the command asks
    // for it.
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(command());
    EXPECT_TRUE(onToolbar());

    command()->trigger(); // the toolbar button
    // A single trigger must reach the dialog, the command's toggle state and the menu action, and
    // count as one use.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(command()->isToggled());
    EXPECT_TRUE(window->BaseLayerManagerAction()->isChecked());
    EXPECT_EQ(usageCount(), 1);

    // The dialog's own button closes it here, not the command. The command and the menu entry can
    // only learn of it through the dialog's visibility.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == "Cancel")
            button->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(command()->isToggled());
    // The menu entry follows: its next click opens the dialog again.
    EXPECT_FALSE(window->BaseLayerManagerAction()->isChecked());

    window->BaseLayerManagerAction()->trigger(); // the menu entry
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(command()->isToggled());
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == "OK")
            button->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(command()->isToggled());

    // With the dialog closed the command opens it, and with the dialog open the same command
    // closes it again.
    command()->trigger();
    EXPECT_TRUE(dialog->isVisible());
    command()->trigger();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SurfaceLayerModuleTest, TheMainWindowShowsAndHidesTheDialogOfALoadedModule)
{
    window->ShowBaseLayerManager(true); // no model session: nothing to show
    SurfaceLayerModule detached;         // never loaded
    detached.show();
    EXPECT_EQ(detached.dialog(), nullptr);
    // Neither the call without a session nor show() on the unloaded module may count as a use, as
    // no dialog came up.
    EXPECT_EQ(usageCount(), 0);

    ASSERT_NE(openLayeredDocument(), nullptr);
    kvon::GSVManager* dialog = SurfaceLayerModule::Find()->dialog();
    // Showing the dialog through the window has the same effects as the command: it toggles the
    // command and records one use.
    window->ShowBaseLayerManager(true);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(command()->isToggled());
    EXPECT_EQ(usageCount(), 1);
    window->ShowBaseLayerManager(false);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(command()->isToggled());
}

TEST_F(SurfaceLayerModuleTest, TheSessionsEndClosesTheDialogAndTakesTheCommandAway)
{
    ASSERT_NE(openLayeredDocument(), nullptr);
    // Closing the document may delete the dialog. The QPointer then turns null, where a plain
    // pointer would dangle.
    QPointer<kvon::GSVManager> dialog = SurfaceLayerModule::Find()->dialog();
    window->ShowBaseLayerManager(true);
    ASSERT_TRUE(dialog->isVisible());

    closeDocument();
    // Either outcome is accepted: the dialog is deleted, or it still exists but is hidden.
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_FALSE(onToolbar());
    // The command can still be reached through the window's action after the session has ended;
    // only its place on the toolbar is gone.
    EXPECT_FALSE(command()->isToggled());
    EXPECT_EQ(SurfaceLayerModule::Find(), nullptr);

    // The next model gets the command again and a dialog of its own.
    ASSERT_NE(openLayeredDocument(), nullptr);
    EXPECT_TRUE(onToolbar());
    ASSERT_NE(SurfaceLayerModule::Find(), nullptr);
    command()->trigger();
    EXPECT_TRUE(SurfaceLayerModule::Find()->dialog()->isVisible());
}

} // namespace
