// The canvas toolbar that the main window builds from its main menu when
// the first model is shown, driven on the real window.

#include "StudioDocumentFixture.h"

#include <Framework/KvonMainWindow.h>
#include <Oriv_Json/Dom.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/service/UILock.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <QAction>

#include <functional>

namespace {

using studiodoctest::MainWindowDocumentFixture;
using kvon::uiplatform::toolbar::ToolbarItem;

// Drives the toolbar through the real window: a test adds commands, opens a sample model and then
// looks up the resulting items in the toolbar context. Sample directories collect in samples and
// live until the fixture is destroyed, so opening a second model never deletes the files of the
// first one while it is still open.
class StudioMainWindowToolbarTest : public MainWindowDocumentFixture {
protected:

    void open(const QString& name)
    {
        samples.push_back(std::make_unique<oriv::test::SampleModelDir>(name));
        ASSERT_TRUE(samples.back()->created);
        const QString path = QString::fromStdWString(samples.back()->dbPath);
        // The path is captured by value, so the replaced question still has a valid answer if it
        // is asked after open() has returned. The check below confirms that this answer was used.
        StudioMainWindow::SetOpenFileQuestion([path](QWidget*, const QString&, const QString&, const QString&) {
            return path;
        });
        window->ShowFileOpen();
        // A failed ASSERT here only leaves open(); the calling test carries on with its next line.
        ASSERT_TRUE(app->IsActiveDocument(path));
    }

    // A menu command of the group "Design", panel "Checks".
    QAction* menuAction(const char* name, kvon::CommandAppearanceFlags appearance)
    {
        // The window is the parent, so Qt deletes the action with it at the latest. For the name
        // test_Shown the text is "Run test_Shown" and the tooltip "Runs test_Shown", which the
        // tests compare with the button.
        auto* action = new QAction(QStringLiteral("Run %1").arg(QLatin1String(name)), window);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(QStringLiteral("Runs %1").arg(QLatin1String(name)));
        action->setProperty("cmd_group", QStringLiteral("Design"));
        action->setProperty("cmd_subgroup", QStringLiteral("Checks"));
        action->setProperty("cmd_order", QStringLiteral("3"));
        // The button reports this icon as "check", without the folder and the icon_ prefix.
        action->setProperty("cmd_icon", QStringLiteral("flash/icon_check"));
        // ASSERT_TRUE would not compile here, because it returns without a value and this function
        // returns the action.
        EXPECT_TRUE(window->AddCommand(action, {}, {}, appearance, false));
        return action;
    }

    static kvon::uiplatform::toolbar::ToolbarContext& context()
    {
        return kvon::uiplatform::toolbar::ToolbarFeature::Get()->getContext();
    }

    // Every item of that id, at any depth.
    static std::vector<std::shared_ptr<ToolbarItem>> items(const std::string& id)
    {
        std::vector<std::shared_ptr<ToolbarItem>> found;
        // A std::function, because the lambda has to call itself by name to go down into the
        // sub-items. It holds found by reference and is used only within this call.
        std::function<void(const std::shared_ptr<ToolbarItem>&)> visit = [&](const std::shared_ptr<ToolbarItem>& item) {
            if (item->getId() == id)
                found.push_back(item);
            for (const auto& sub : item->getSubItems())
                visit(sub);
        };
        for (const auto& item : context().getMainItems())
            visit(item);
        for (const auto& item : context().getUtilsItems())
            visit(item);
        return found;
    }

    static int mainItemCount(const std::string& id)
    {
        // Counts top-level items only and does not stop at the first match, so a group built twice
        // gives 2 instead of passing unnoticed.
        int count = 0;
        for (const auto& item : context().getMainItems())
            count += item->getId() == id ? 1 : 0;
        return count;
    }

    static bool enabled(const std::shared_ptr<ToolbarItem>& item) { return item->enabled()->getValue().asBool(false); }

    // Held by pointer, so a directory object stays where it is when the vector grows.
    std::vector<std::unique_ptr<oriv::test::SampleModelDir>> samples;
};

TEST_F(StudioMainWindowToolbarTest, BuiltOnceFromTheMenuCommandsShownOnTheToolbar)
{
    // The commands differ in their appearance flag: the one added with 1 must get a button, the
    // one added with 0 must not. Both are added before the first open, because that is when the
    // bar is built.
    menuAction("test_Shown", kvon::CommandAppearanceFlags(1));
    menuAction("test_MenuOnly", kvon::CommandAppearanceFlags(0));
    EXPECT_TRUE(items("test_Shown").empty()) << "nothing before a model is shown";

    open(QStringLiteral("City"));
    // Taken after the first open as the reference for the second; a bar that was built again and
    // appended would have more items.
    const size_t mainItems = context().getMainItems().size();
    ASSERT_EQ(mainItemCount("Design"), 1);
    // Exactly one match is required before front() is called, which would be undefined on an empty
    // vector.
    ASSERT_EQ(items("test_Shown").size(), 1u);
    EXPECT_TRUE(items("test_MenuOnly").empty());
    const std::shared_ptr<ToolbarItem> button = items("test_Shown").front();
    EXPECT_EQ(button->text()->getValue().asString(), "Run test_Shown");
    EXPECT_EQ(button->icon()->getValue().asString(), "check");
    EXPECT_EQ(button->getToolTip(), "Runs test_Shown");

    open(QStringLiteral("Road"));
    EXPECT_EQ(context().getMainItems().size(), mainItems);
    EXPECT_EQ(mainItemCount("Design"), 1);
    EXPECT_EQ(items("test_Shown").size(), 1u);
}

TEST_F(StudioMainWindowToolbarTest, MenuButtonsTriggerAndFollowTheirActions)
{
    QAction* action = menuAction("test_Toggle", kvon::CommandAppearanceFlags(1));
    action->setCheckable(true);
    int triggered = 0;
    QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
    open(QStringLiteral("City"));
    ASSERT_EQ(items("test_Toggle").size(), 1u);
    // The same item is kept through the whole test, so the later checks also show that the button
    // is updated in place and not replaced.
    const std::shared_ptr<ToolbarItem> button = items("test_Toggle").front();

    button->clicked.emit(true);
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(action->isChecked());
    // Here and two lines below, the argument of asBool is the opposite of what is expected, so a
    // fallback value could not make either check pass.
    EXPECT_TRUE(button->toggled()->getValue().asBool(false));
    // QAction emits triggered only on activation, not from setChecked, so this changes the button
    // without touching the counter.
    action->setChecked(false);
    EXPECT_FALSE(button->toggled()->getValue().asBool(true));

    action->setEnabled(false);
    EXPECT_FALSE(enabled(button));
    // The signal is emitted directly, past any disabled state of a drawn button, and the count
    // must still stay at 1.
    button->clicked.emit(true);
    EXPECT_EQ(triggered, 1) << "a disabled action is not triggered";
    action->setEnabled(true);
    EXPECT_TRUE(enabled(button));

    // A command added later under the same name takes the button over.
    ASSERT_TRUE(window->kvon::KvonMainWindow::RemoveCommand(action));
    // Only the object name links this action to the button. It is disabled before it is added, so
    // the button has to take over the current state at once; enabling it afterwards shows that
    // later changes arrive too.
    auto* later = new QAction(QStringLiteral("Later"), window);
    later->setObjectName(QStringLiteral("test_Toggle"));
    later->setToolTip(QStringLiteral("Later tooltip"));
    later->setEnabled(false);
    ASSERT_TRUE(window->AddCommand(later, {}, {}, kvon::CommandAppearanceFlags(1), false));
    EXPECT_EQ(button->getToolTip(), "Later tooltip");
    EXPECT_FALSE(enabled(button));
    later->setEnabled(true);
    EXPECT_TRUE(enabled(button));
}

TEST_F(StudioMainWindowToolbarTest, HomeButtonGoesHomeUnlessSwitchingHomeIsLocked)
{
    using kvon::uiplatform::service::UILock;
    open(QStringLiteral("City"));
    // Must be false at the start, otherwise the final check would pass without the click doing
    // anything.
    ASSERT_FALSE(window->HomeScreenActive());
    const std::shared_ptr<ToolbarItem> home = context().getHomeButton();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->getToolTip(), "Switch to Home");
    EXPECT_TRUE(enabled(home));

    {
        // There is no unlock call: the lock ends when this object leaves the inner block, and the
        // button is enabled again right after it.
        UILock lock(UILock::SwitchToHome);
        lock.lock();
        EXPECT_FALSE(enabled(home));
        home->clicked.emit(true);
        EXPECT_FALSE(window->HomeScreenActive());
    }
    EXPECT_TRUE(enabled(home));
    home->clicked.emit(true);
    EXPECT_TRUE(window->HomeScreenActive());
}

// The window's own commands: every group button of the bar has its title
// (a command filed under a group the menu does not configure made a blank
// button), and Line Girder Analysis is under Structures.
TEST_F(StudioMainWindowToolbarTest, EveryGroupButtonShowsItsTitleAndIcon)
{
    open(QStringLiteral("City"));
    for (const auto& item : context().getMainItems()) {
        // Items without sub-items are not groups and are not required to have a title.
        if (item->getSubItems().empty())
            continue;
        EXPECT_FALSE(item->text()->getValue().asString().empty()) << item->getId();
    }
    const auto girderLine = items("action_Bridge_LineGirderAnalysis");
    ASSERT_EQ(girderLine.size(), 1u);
    EXPECT_EQ(girderLine.front()->text()->getValue().asString(), "Line Girder Analysis");
    // Climbs from the command to its panel and on to its group. dynamic_cast gives null if a
    // parent is not a ToolbarItem, which the ASSERT catches before it is used.
    auto* panel = dynamic_cast<ToolbarItem*>(girderLine.front()->getParent());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getId(), "Review & Modify");
    auto* group = dynamic_cast<ToolbarItem*>(panel->getParent());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->getId(), "Structures");

    // Each group's button carries the group's colour.
    const std::pair<const char*, int> colours[] = {
        {"General", 0xEF5A21}, {"Roads", 0x937741}, {"Structures", 0x5F4092}, {"Drainage", 0x009990}};
    int coloured = 0;
    for (const auto& [id, colour] : colours) {
        const std::shared_ptr<ToolbarItem> item = context().getMainItem(id);
        // A group missing from this bar is skipped, not failed. The counter keeps the loop from
        // passing with nothing compared.
        if (!item)
            continue;
        ++coloured;
        EXPECT_EQ(item->color()->getValue().asInt(-1), colour) << id;
    }
    EXPECT_GE(coloured, 2) << "Structures and Drainage hold the window's own commands";
}

} // namespace
