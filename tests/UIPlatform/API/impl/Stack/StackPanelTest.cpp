// Shared stack panels: their defaults, the user's stored state winning over
// them, and a reset that docks them back and survives a restore.

#include <UIPlatform/API/impl/Stack/StackPanel.h>

#include "StackTestSupport.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using kvon::StackPanel;
using oriv::test::stack::Stack;

// Adds an optional settings store to the stack fixture; tests that don't call useSettings run
// without one.
class StackPanelTest : public oriv::test::stack::StackFixture {
protected:
    // The UI service again, now with a user settings file.
    void useSettings()
    {
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("user.ini")), QSettings::IniFormat);
        // The service receives the store as a raw pointer when it is initialized, so it has to be
        // restarted to use it, and the store must outlive it.
        kvon::uiplatform::service::UIPlatform::Shutdown();
        kvon::uiplatform::service::UIPlatform::Initialize(oriv::test::panels::shippedResources(), settings.get(),
                                                          true, false);
    }
    void TearDown() override
    {
        // The base teardown runs while the store still exists, because the service may hold a
        // pointer to it.
        StackFixture::TearDown();
        settings.reset();
    }

    // Declared before the store so that it is destroyed after it; the directory must still be
    // there when QSettings writes its file.
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
};

TEST_F(StackPanelTest, DefaultsAreItsOwnAndReachNoWidget)
{
    StackPanel panel(context.get(), "geometry");
    EXPECT_TRUE(panel.isStackable());
    EXPECT_TRUE(panel.showWithoutActivating());
    EXPECT_NE(panel.getSection("defaultSection"), nullptr);
    EXPECT_FALSE(panel.isCollapsedDefault());
    EXPECT_TRUE(panel.isInStackDefault());
    EXPECT_EQ(panel.getStackSortKeyDefault(), "");

    EXPECT_TRUE(panel.setCollapsedDefault(true));
    EXPECT_TRUE(panel.setStackSortKeyDefault("g"));
    EXPECT_TRUE(panel.isCollapsedDefault());
    EXPECT_FALSE(panel.isCollapsed()) << "a default is not the panel's state";
    // No settings store: nothing exists.
    EXPECT_FALSE(panel.collapsedSettingExists());
    EXPECT_FALSE(panel.inStackSettingExists());
}

TEST_F(StackPanelTest, StoredUserStateOutlivesThePanel)
{
    useSettings();
    {
        // The scope destroys this panel, so the second one with the same name can only get its
        // state from the store.
        StackPanel fresh(context.get(), "geometry");
        EXPECT_FALSE(fresh.collapsedSettingExists());
        EXPECT_FALSE(fresh.stackSortKeySettingExists());
        fresh.setCollapsed(true);
        fresh.setStackSortKey("p");
    }
    StackPanel again(context.get(), "geometry");
    EXPECT_TRUE(again.collapsedSettingExists());
    // Exists as well, although only the collapsed state and the sort key were set explicitly.
    EXPECT_TRUE(again.inStackSettingExists());
    EXPECT_TRUE(again.stackSortKeySettingExists());
    EXPECT_TRUE(again.isCollapsed());
    EXPECT_EQ(again.getStackSortKey(), "p");
}

TEST_F(StackPanelTest, ResetDocksAndSurvivesARestore)
{
    Stack* stack = makeStack();
    StackPanel panel(context.get(), "geometry");
    panel.setCollapsedDefault(true);
    panel.setStackSortKeyDefault("g");
    // Starts undocked, the opposite of the default, so that the reset has something to change.
    panel.setInStack(false);
    panel.setVisible(true);
    ASSERT_FALSE(stack->find(&panel));

    // Records the floating state. The reset must replace this record too, or the restore below
    // would undock the panel again.
    panel.storePreviousStates();
    panel.resetToDefaults();
    EXPECT_TRUE(panel.isInStack());
    EXPECT_TRUE(stack->find(&panel));
    EXPECT_TRUE(panel.isCollapsed());
    EXPECT_EQ(panel.getStackSortKey(), "g");

    panel.restorePreviousStates();
    EXPECT_TRUE(panel.isInStack()) << "the defaults stay after the mode ends";
    EXPECT_TRUE(panel.isCollapsed());
    // The panel is a local and is destroyed before TearDown runs, so it leaves the stack first.
    panel.setInStack(false);
}

} // namespace
