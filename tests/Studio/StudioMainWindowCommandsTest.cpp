/*
 * Drives the main window's command registry on a live window, from registering an action to
 * destroying the window. An action and the Command made for it mirror each other's enabled and
 * toggled state, and an optional check decides whether both are enabled. Placement on the toolbar
 * comes from properties that must be on the action before it is registered, and the tests find the
 * resulting buttons by the action's object name. The menu overload goes through the action manager
 * and command definitions instead. A last fixture opens a sample model and calls the window's
 * static update callbacks directly on an action that has no command.
 */
#include "StudioDocumentFixture.h"
#include "StudioWindowTestApp.h"

#include <common/LogCapture.h>

#include <Framework/ActionManager.h>
#include <Framework/CommandGroup.h>
#include <Framework/KvonCommandDef.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_Application/IFeatureOpCheck.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QAction>
#include <QPointer>
#include <QSettings>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using kvon::uiplatform::service::Command;
using kvon::uiplatform::service::UIPlatform;
using kvon::uiplatform::toolbar::ToolbarFeature;
using kvon::uiplatform::toolbar::ToolbarItem;

namespace {

// A check the test sets by hand.
class CommandsTestCheck : public kvon::IFeatureOpCheck {
public:
    // Called before registration it sets the state a new command starts from, and called
    // afterwards it sends a change through whatever is bound to the check.
    void set(bool passing) { setState(passing ? kvon::CheckState::Passing : kvon::CheckState::Failing, false); }
};

// Keeps the order of the items, so comparing the result with a list checks count, order and names
// at once. The items must not be null.
std::vector<std::string> commandsTestIds(const std::vector<std::shared_ptr<ToolbarItem>>& items)
{
    std::vector<std::string> ids;
    for (const auto& item : items)
        ids.push_back(item->getId());
    return ids;
}

// Each test gets a fresh window from the base fixture, and reads the toolbar through the feature
// that UIPlatform hands out, not through the window.
class StudioMainWindowCommandsTest : public studiotest::StudioWindowFixture {
protected:
    // The base set-up has to run first, then the window is made, and then the feature is looked
    // up. A fatal assertion here keeps GoogleTest from running the test body, so the tests use the
    // window and toolbar without checking them again.
    void SetUp() override
    {
        StudioWindowFixture::SetUp();
        ASSERT_NE(makeWindow(), nullptr);
        // The cast gives null for an absent feature as well as for one of another type, so the
        // single assertion below covers both.
        toolbar = std::dynamic_pointer_cast<ToolbarFeature>(
            UIPlatform::Instance().getFeature(ToolbarFeature::FEATURE_NAME));
        ASSERT_TRUE(toolbar);
    }

    // An action of the window, placed on the toolbar by its properties.
    QAction* makeAction(const QString& name, const QString& groups = QString(), const QString& subGroups = QString(),
                        const QString& orders = QString())
    {
        // The window is the parent and deletes the action with itself. The text differs from the
        // name on purpose: name "X" gives the text "Text of X", so a mix-up of the two shows in a
        // comparison.
        auto* action = new QAction(QStringLiteral("Text of %1").arg(name), window);
        action->setObjectName(name);
        // A null string leaves the property unset, while an empty one sets it to an empty value.
        // The placement cases below rely on this difference when they pass "".
        if (!groups.isNull())
            action->setProperty("cmd_group", groups);
        if (!subGroups.isNull())
            action->setProperty("cmd_subgroup", subGroups);
        if (!orders.isNull())
            action->setProperty("cmd_order", orders);
        return action;
    }

    // Every button of that id below the main and utility items.
    std::vector<std::shared_ptr<ToolbarItem>> buttons(const std::string& id)
    {
        // Walks the tree with a work list instead of recursion. Items are taken from the back, so
        // the result is not in placement order and callers that compare orders have to sort.
        std::vector<std::shared_ptr<ToolbarItem>> found;
        std::vector<std::shared_ptr<ToolbarItem>> pending = toolbar->getContext().getMainItems();
        for (const auto& utility : toolbar->getContext().getUtilsItems())
            pending.push_back(utility);
        while (!pending.empty()) {
            // Copied before pop_back, which destroys the element in the vector; a reference would
            // dangle in the loop below.
            const std::shared_ptr<ToolbarItem> item = pending.back();
            pending.pop_back();
            for (const auto& sub : item->getSubItems()) {
                if (sub->getId() == id)
                    found.push_back(sub);
                // Queued whether it matched or not, so a button nested under another button of the
                // same id is found too. The top items themselves are not compared.
                pending.push_back(sub);
            }
        }
        return found;
    }

    // Shared with the platform, and looked up once in SetUp after the window exists.
    std::shared_ptr<ToolbarFeature> toolbar;
};

// Follows one command through its whole life: registered while its check fails, enabled,
// triggered, toggled from outside, disabled and removed. The steps build on each other, so the
// expected call count runs on from one block to the next.
TEST_F(StudioMainWindowCommandsTest, AGuardedCommandFollowsItsActionAndItsCheck)
{
    // The window receives the address of this local, which ends with the test body. RemoveCommand
    // further down cuts the link before that happens.
    CommandsTestCheck check;
    // Failing before registration, so the disabled state expected below shows that AddCommand
    // applies the check's current state and does not wait for its next change.
    check.set(false);
    QAction* action = makeAction(QStringLiteral("action_Test_Guarded"));
    // Has to come before AddCommand, since the command is expected to toggle on trigger as soon as
    // it is returned. The plain action in the next test gives the opposite.
    action->setCheckable(true);
    int calls = 0;

    const std::shared_ptr<Command> command = window->AddCommand(action, &check, [&calls] { ++calls; });
    ASSERT_TRUE(command);
    EXPECT_EQ(command->getName(), "action_Test_Guarded");
    EXPECT_TRUE(command->getToggleOnTrigger());
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(command->isEnabled());

    // A second registration changes nothing and adds no callback.
    EXPECT_EQ(window->AddCommand(action, nullptr, [&calls] { calls += 100; }), command);
    // Look-up by action and by object name lead to the same object, and an unknown name gives
    // null.
    EXPECT_EQ(window->GetCommand(action), command);
    EXPECT_EQ(window->GetCommand("action_Test_Guarded"), command);
    EXPECT_FALSE(window->GetCommand("action_Test_Unknown"));

    check.set(true);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(command->isEnabled());

    // The checked state flips once and the command's toggled state follows it.
    action->trigger();
    // One call, not 101: the callback of the second registration, which would add 100, was
    // dropped.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(action->isChecked());
    EXPECT_TRUE(command->isToggled());
    // The setting has to survive a trigger, or the second one could not switch the state back off.
    EXPECT_TRUE(command->getToggleOnTrigger());
    action->trigger();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(action->isChecked());
    EXPECT_FALSE(command->isToggled());

    // A command toggled by its owner (a dialog closing itself) takes the
    // action's checked state along, without a trigger.
    command->setToggled(true);
    // The state travels from command to action here. The count checked two steps later is still 2,
    // so this path runs no callback.
    EXPECT_TRUE(action->isChecked());
    command->setToggled(false);
    EXPECT_FALSE(action->isChecked());
    EXPECT_EQ(calls, 2);

    // A disabled command ignores triggers from anywhere.
    check.set(false);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(command->isEnabled());
    // Both ways in are tried, the command itself and the action; either one getting through would
    // raise the count to 3.
    command->trigger();
    action->trigger();
    EXPECT_EQ(calls, 2);

    // Once removed, neither the check nor the action reaches the command.
    EXPECT_TRUE(window->RemoveCommand(action));
    // The window has let go of the command, but the local pointer keeps the object alive so its
    // state can still be probed below.
    EXPECT_FALSE(window->GetCommand(action));
    // The action was left disabled by the failing check, so a hook that survived the removal would
    // enable it here.
    check.set(true);
    EXPECT_FALSE(action->isEnabled());
    // Now the other link: the action is enabled by hand, and the command must stay as it was.
    action->setEnabled(true);
    EXPECT_FALSE(command->isEnabled());
    action->trigger();
    EXPECT_EQ(calls, 2);
    // Unbinding reports whether there was something to unbind, so false means the check holds no
    // binding for this command any more.
    EXPECT_FALSE(check.passed()->unbind(command.get()));
    const bool checked = action->isChecked();
    // Inverting the toggled state guarantees a real change, which a remaining link would copy to
    // the action.
    command->setToggled(!command->isToggled());
    EXPECT_EQ(action->isChecked(), checked);
}

// Without a check the action alone decides whether the command is enabled, and without a checkable
// action a trigger runs the callback but toggles nothing.
TEST_F(StudioMainWindowCommandsTest, APlainActionGivesAPlainCommand)
{
    QAction* action = makeAction(QStringLiteral("action_Test_Plain"));
    // Disabled before registration, to show that the command takes over the action's present state
    // as well as later changes.
    action->setEnabled(false);
    int calls = 0;
    const std::shared_ptr<Command> command = window->AddCommand(action, nullptr, [&calls] { ++calls; });
    ASSERT_TRUE(command);
    EXPECT_FALSE(command->getToggleOnTrigger());
    EXPECT_FALSE(command->isEnabled());

    action->setEnabled(true);
    EXPECT_TRUE(command->isEnabled());
    action->trigger();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(command->isToggled());
    // Not a toolbar command: nothing on the toolbar.
    EXPECT_TRUE(buttons("action_Test_Plain").empty());
    EXPECT_FALSE(toolbar->getCommand("action_Test_Plain"));

    // A null action is refused with a null command.
    EXPECT_FALSE(window->AddCommand(nullptr, nullptr, {}));
}

TEST_F(StudioMainWindowCommandsTest, AToolbarCommandGetsAButtonPerGroupAndSubGroup)
{
    // The three properties are comma lists read by position. The first entries give "Roads" with
    // its sub-group and order 300; the second give "Present" with an empty sub-group, from the
    // trailing comma, and order 600. A group with a sub-group becomes a panel under a main item,
    // and one with an empty sub-group becomes a utility item.
    QAction* action = makeAction(QStringLiteral("action_Test_Select"), QStringLiteral("Roads,Present"),
                                 QStringLiteral("Review & Modify,"), QStringLiteral("300,600"));
    action->setProperty("cmd_icon", QStringLiteral("flash/icon_select"));
    // Set next to a different full text, so the check on the button's text tells which of the two
    // it shows.
    action->setIconText(QStringLiteral("Select"));
    action->setToolTip(QStringLiteral("Select features"));
    int calls = 0;
    // The capture has to exist before the registration whose messages it is to see.
    oriv::test::LogCapture log(kvon::Log::Error);

    const std::shared_ptr<Command> command = window->AddToolbarCommand(action, nullptr, [&calls] { ++calls; });
    ASSERT_TRUE(command);
    EXPECT_FALSE(log.contains(L"invalid settings for action"));
    EXPECT_EQ(toolbar->getCommand("action_Test_Select"), command);

    kvon::uiplatform::toolbar::ToolbarContext& context = toolbar->getContext();
    // Exactly one main item: "Present" must not appear here as well, since its empty sub-group
    // sends it to the utility items.
    ASSERT_EQ(commandsTestIds(context.getMainItems()), std::vector<std::string>{"Roads"});
    // Used as a look-up although it can create. A newly created panel would be empty, so the next
    // assertion also shows that this one was there already.
    const std::shared_ptr<ToolbarItem> panel = context.getOrCreateMainItem("Roads", "Review & Modify", 2);
    ASSERT_EQ(commandsTestIds(panel->getSubItems()), std::vector<std::string>{"action_Test_Select"});
    ASSERT_EQ(commandsTestIds(context.getUtilsItems()), std::vector<std::string>{"Present"});
    ASSERT_EQ(context.getUtilsItems()[0]->getSubItems().size(), 1u);

    const std::shared_ptr<ToolbarItem> inPanel = panel->getSubItems()[0];
    const std::shared_ptr<ToolbarItem> inUtility = context.getUtilsItems()[0]->getSubItems()[0];
    EXPECT_EQ(inPanel->getOrder(), 300);
    EXPECT_EQ(inUtility->getOrder(), 600);
    for (const auto& button : {inPanel, inUtility}) {
        EXPECT_EQ(button->text()->getValue().asString(), "Select");
        // The property "flash/icon_select" reaches the button as "select", without the folder and
        // the "icon_" prefix.
        EXPECT_EQ(button->icon()->getValue().asString(), "select");
        EXPECT_EQ(button->getToolTip(), "Select features");
    }

    // A click triggers the command and so the callback; a disabled action
    // disables the buttons and the click does nothing.
    inUtility->clicked.emit(true);
    EXPECT_EQ(calls, 1);
    action->setEnabled(false);
    // The argument is the opposite of the expected result, so a value that merely fell back to it
    // would fail the check.
    EXPECT_FALSE(inPanel->enabled()->getValue().asBool(true));
    inPanel->clicked.emit(true);
    EXPECT_EQ(calls, 1);

    // The buttons follow the action's texts.
    action->setIconText(QString());
    action->setText(QStringLiteral("Pick"));
    action->setToolTip(QStringLiteral("Pick features"));
    EXPECT_EQ(inPanel->text()->getValue().asString(), "Pick");
    EXPECT_EQ(inUtility->getToolTip(), "Pick features");
}

// Covers both directions: a trigger of the action has to show on the button, and a click on the
// button has to change the command.
TEST_F(StudioMainWindowCommandsTest, ButtonsOfACheckableActionShowItsState)
{
    QAction* action = makeAction(QStringLiteral("action_Test_Dock"), QStringLiteral("Roads"),
                                 QStringLiteral("Panels"), QStringLiteral("10"));
    action->setCheckable(true);
    // No callback is given, so the toggled state is shown not to depend on one.
    const std::shared_ptr<Command> command = window->AddToolbarCommand(action, nullptr, {});
    const std::vector<std::shared_ptr<ToolbarItem>> found = buttons("action_Test_Dock");
    ASSERT_EQ(found.size(), 1u);

    action->trigger();
    EXPECT_TRUE(found[0]->toggled()->getValue().asBool(false));

    // A click toggles the command, which the button shows.
    found[0]->clicked.emit(true);
    // The click carries true, yet the command goes from on to off: a click flips the state and
    // does not hand over its argument.
    EXPECT_FALSE(command->isToggled());
    EXPECT_FALSE(found[0]->toggled()->getValue().asBool(true));
}

TEST_F(StudioMainWindowCommandsTest, InconsistentPlacementsAreLoggedAndTheExistingPairsPlaced)
{
    // One row holds the three raw property strings, whether an error is expected in the log, and
    // the order of each button that should exist.
    struct Case {
        const char* groups;
        const char* subGroups;
        const char* orders;
        bool logged;
        std::vector<int> buttonOrders;
    };
    // Pairs are formed by position. With groups "A,B", sub-groups "P,Q" and orders "1", the second
    // pair has no order and gets 0, and the mismatch is logged. With sub-groups "P" only the first
    // pair is placed. With ",B" and ",Q" the empty first group is skipped but still uses up its
    // position, so B gets order 2 and nothing is logged.
    const std::vector<Case> cases = {
        {"A,B", "P,Q", "1,2", false, {1, 2}},
        {"A,B", "P,Q", "1", true, {1, 0}},
        {"A,B", "P", "1,2", true, {1}},
        // One empty sub-group: the first group's utility item only.
        {"A,B", "", "1,2", false, {1}},
        {"A", "", "7", false, {7}},
        {",B", ",Q", "1,2", false, {2}},
        {"", "", "", false, {}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // The window and toolbar are shared by all rows, so each row needs its own name; otherwise
        // buttons of earlier rows would be counted again.
        const QString name = QStringLiteral("action_Test_Case%1").arg(index++);
        QAction* action = makeAction(name, QString::fromLatin1(c.groups), QString::fromLatin1(c.subGroups),
                                     QString::fromLatin1(c.orders));
        // A fresh capture for each row keeps an earlier row's error from answering for this one.
        oriv::test::LogCapture log(kvon::Log::Error);
        // The command is made even when the placement lists do not fit together; only the buttons
        // and the log differ.
        ASSERT_TRUE(window->AddToolbarCommand(action, nullptr, {}));
        EXPECT_EQ(log.contains((L"invalid settings for action: " + name.toStdWString())), c.logged);

        std::vector<int> orders;
        for (const auto& button : buttons(name.toStdString()))
            orders.push_back(button->getOrder());
        // The tree walk gives no useful order, so both sides are sorted and compared as sets that
        // may hold duplicates.
        std::sort(orders.begin(), orders.end());
        std::vector<int> expected = c.buttonOrders;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(orders, expected);
    }
}

TEST_F(StudioMainWindowCommandsTest, NothingGoesUnderSitesWithoutSiteDesign)
{
    // This build has no site design: the menu's rule holds on the toolbar too.
    ASSERT_FALSE(window->CanPlaceUnderGroup(QStringLiteral("Sites")));
    // Two complete placements, of which the one under "Sites" has to be dropped without affecting
    // the other.
    QAction* action = makeAction(QStringLiteral("action_Test_Terrain"), QStringLiteral("Roads,Sites"),
                                 QStringLiteral("Design,Design"), QStringLiteral("5,6"));
    ASSERT_TRUE(window->AddToolbarCommand(action, nullptr, {}));
    const std::vector<std::shared_ptr<ToolbarItem>> found = buttons("action_Test_Terrain");
    ASSERT_EQ(found.size(), 1u);
    // Order 5 belongs to "Roads"; a 6 would mean that the wrong placement survived.
    EXPECT_EQ(found[0]->getOrder(), 5);
    // The group item itself must not be made either, not even empty.
    for (const auto& item : toolbar->getContext().getMainItems())
        EXPECT_NE(item->getId(), "Sites");
}

// Separates the two removals: RemoveCommandFromToolbar takes the buttons and leaves the command
// registered, while RemoveToolbarCommand takes both.
TEST_F(StudioMainWindowCommandsTest, RemovingFromTheToolbarTakesEveryButtonAndTheToolbarCommand)
{
    QAction* action = makeAction(QStringLiteral("action_Test_Measure"), QStringLiteral("Roads,Drainage,Present"),
                                 QStringLiteral("Analyze,Analyze,"), QStringLiteral("1,2,3"));
    int calls = 0;
    const std::shared_ptr<Command> command = window->AddToolbarCommand(action, nullptr, [&calls] { ++calls; });
    // A button of the same id deeper down (a menu entry below another button).
    const std::shared_ptr<ToolbarItem> other =
        toolbar->getContext().getOrCreateMainItem("Roads", "Analyze", 2)->createSubItem("action_Other", "Other", "o");
    const std::shared_ptr<ToolbarItem> nested = other->createSubItem("action_Test_Measure", "Nested", "n");
    // Bound by hand, as the placement code did not make this button. Left bound, its click below
    // would raise the call count.
    nested->bind(*command);
    // These shared pointers keep the buttons alive after they leave the toolbar, so their parents
    // and clicks can still be examined.
    const std::vector<std::shared_ptr<ToolbarItem>> before = buttons("action_Test_Measure");
    // Three from the placement lists and one nested by hand.
    ASSERT_EQ(before.size(), 4u);

    window->RemoveCommandFromToolbar(action);
    EXPECT_TRUE(buttons("action_Test_Measure").empty());
    // The button that held the nested entry has another id and must stay.
    EXPECT_EQ(buttons("action_Other").size(), 1u);
    EXPECT_FALSE(toolbar->getCommand("action_Test_Measure"));
    for (const auto& button : before) {
        EXPECT_EQ(button->getParent(), nullptr);
        // Unbound: a click reaches nothing and the action's texts no longer arrive.
        button->clicked.emit(true);
    }
    // All four detached buttons were clicked, so a single remaining binding would show as a count
    // above 0.
    EXPECT_EQ(calls, 0);
    action->setText(QStringLiteral("Changed"));
    EXPECT_NE(before[0]->text()->getValue().asString(), "Changed");

    // The command itself stays registered and in step with its action.
    EXPECT_EQ(window->GetCommand(action), command);
    action->trigger();
    EXPECT_EQ(calls, 1);

    // It can go back on the toolbar; RemoveToolbarCommand then removes both.
    EXPECT_EQ(window->AddToolbarCommand(action, nullptr, {}), command);
    // Three this time: buttons are made again from the properties, and the nested one was not made
    // from them.
    EXPECT_EQ(buttons("action_Test_Measure").size(), 3u);
    window->RemoveToolbarCommand(action);
    EXPECT_TRUE(buttons("action_Test_Measure").empty());
    EXPECT_FALSE(window->GetCommand(action));
    // An action without a command leaves the toolbar alone.
    window->RemoveCommandFromToolbar(action);
    // The typed null selects the overload that takes a command, which has to accept it.
    window->RemoveCommandFromToolbar(std::shared_ptr<Command>());
}

// The callback removes its own command while the button's click is still being delivered, so the
// emitting button loses its last owner in the middle of its own signal.
TEST_F(StudioMainWindowCommandsTest, ACommandRemovedByItsOwnButtonLeavesCleanly)
{
    // The sub-group property is left unset here, and the group still yields one button, just as
    // with an empty sub-group.
    QAction* action = makeAction(QStringLiteral("action_Test_Once"), QStringLiteral("Present"), QString(),
                                 QStringLiteral("1"));
    window->AddToolbarCommand(action, nullptr, [this, action] { window->RemoveToolbarCommand(action); });
    std::vector<std::shared_ptr<ToolbarItem>> found = buttons("action_Test_Once");
    ASSERT_EQ(found.size(), 1u);
    // Only the toolbar holds the button, and only the window the command.
    const std::weak_ptr<ToolbarItem> button = found[0];
    // A raw pointer, because a shared one would keep the button alive and hide whether the toolbar
    // let it go.
    ToolbarItem* clicked = found[0].get();
    // Drops the test's own reference; with it the weak pointer below could not expire.
    found.clear();

    // The button is gone when this returns, so the raw pointer must not be used again.
    clicked->clicked.emit(true);
    EXPECT_TRUE(button.expired());
    EXPECT_FALSE(window->GetCommand(action));
    EXPECT_FALSE(toolbar->getCommand("action_Test_Once"));
    // Delivers events still queued after the removal, so one that refers to a removed object would
    // surface inside this test.
    QCoreApplication::processEvents();
}

// The full-screen action has a command definition but was not registered by this test. Removing it
// must clear both the definition and the action manager's entry, and a second removal has nothing
// left and returns false.
TEST_F(StudioMainWindowCommandsTest, RemoveCommandDefersToTheBaseForActionsWithoutCommand)
{
    QAction* fullScreen = window->ViewFullScreenAction();
    ASSERT_NE(window->FindCommand("action_View_ShowFullscreen"), nullptr);
    EXPECT_TRUE(window->RemoveCommand(fullScreen));
    EXPECT_EQ(window->FindCommand("action_View_ShowFullscreen"), nullptr);
    EXPECT_FALSE(app->GetActionManager().IsRegistered(fullScreen));
    EXPECT_FALSE(window->RemoveCommand(fullScreen));
}

TEST_F(StudioMainWindowCommandsTest, TheMenuOverloadRegistersOnceAndPlacesMenuCommands)
{
    QAction* action = makeAction(QStringLiteral("action_Test_Menu"));
    int executed = 0;
    EXPECT_TRUE(window->AddCommand(QStringLiteral("Roads"), QStringLiteral("Design"), 5.0, action,
                                   [&executed](QAction*) { ++executed; }, {}, kvon::CommandAppearanceFlags(1),
                                   true));
    EXPECT_TRUE(app->GetActionManager().IsRegistered(action));
    // The pointer is kept across the second registration, which is expected to add a placement to
    // this same definition.
    const kvon::KvonCommandDef* definition = window->FindCommand("action_Test_Menu");
    ASSERT_NE(definition, nullptr);
    ASSERT_EQ(definition->placements.size(), 1u);
    EXPECT_EQ(definition->placements[0].group, QStringLiteral("Roads"));
    EXPECT_EQ(definition->placements[0].subgroup, QStringLiteral("Design"));
    EXPECT_EQ(definition->placements[0].order, 5.0);

    // Registered already: only the menu entry is added, the first callbacks stay.
    EXPECT_TRUE(window->AddCommand(QStringLiteral("General"), QStringLiteral("Design"), 6.0, action,
                                   [&executed](QAction*) { executed += 100; }, {},
                                   kvon::CommandAppearanceFlags(1), true));
    EXPECT_EQ(definition->placements.size(), 2u);
    app->GetActionManager().ExecuteAction(action);
    // One execution, not 101: the second registration added its menu entry but not its callback.
    EXPECT_EQ(executed, 1);

    // Other appearance flags stay out of the menu.
    QAction* hidden = makeAction(QStringLiteral("action_Test_Hidden"));
    EXPECT_TRUE(window->AddCommand(QStringLiteral("Roads"), QStringLiteral("Design"), 1.0, hidden, {}, {},
                                   kvon::CommandAppearanceFlags(0), true));
    ASSERT_NE(window->FindCommand("action_Test_Hidden"), nullptr);
    // The command exists without any placement, so the flags affect the menu entry and not the
    // registration.
    EXPECT_TRUE(window->FindCommand("action_Test_Hidden")->placements.empty());

    EXPECT_FALSE(window->AddCommand(QStringLiteral("Roads"), QStringLiteral("Design"), 1.0, nullptr, {}, {},
                                    kvon::CommandAppearanceFlags(1), true));
}

// The registry's entry points belong to the main thread: a sanitizer build
// aborts on a call from another one, naming the entry point.
TEST_F(StudioMainWindowCommandsTest, EntryPointsAbortOnACallFromAnotherThread)
{
    if (!kvon::ThreadCheck::IsFatal())
        GTEST_SKIP() << "this build only logs a call off the main thread";
    QAction* action = makeAction(QStringLiteral("action_ThreadCheck"));
    ASSERT_TRUE(window->AddCommand(action, nullptr, {}));
    // Pairs a call with the name that the abort message has to contain.
    struct Row {
        const char* entryPoint;
        std::function<void()> call;
    };
    const Row rows[] = {
        {"AddCommand", [&] { window->AddCommand(action, nullptr, {}); }},
        {"GetCommand", [&] { window->GetCommand("action_ThreadCheck"); }},
        {"RemoveCommand", [&] { window->RemoveCommand(action); }},
        {"RemoveCommandFromToolbar", [&] { window->RemoveCommandFromToolbar(action); }},
        {"NeedsDocument", [&] { StudioMainWindow::NeedsDocument(action); }},
        {"NeedsNavigation", [&] { StudioMainWindow::NeedsNavigation(action); }},
    };
    for (const Row& row : rows) {
        // EXPECT_DEATH runs the block in a child process. The thread is started inside it, so the
        // abort ends the child alone, and the RemoveCommand row does not take the action away from
        // the rows after it.
        EXPECT_DEATH(
            {
                std::thread worker(row.call);
                worker.join();
            },
            std::string("called off the main thread: .*") + row.entryPoint)
            << row.entryPoint;
    }
    EXPECT_TRUE(window->GetCommand(action)) << "the parent process never made the calls";
}

// Two actions share one check: one outlives the window and the other is deleted with it. The
// commands are held here, so what still reaches them can be seen afterwards.
TEST_F(StudioMainWindowCommandsTest, DestroyingTheWindowUnbindsEveryCommand)
{
    // Both outlive the window.
    CommandsTestCheck check;
    check.set(true);
    // On the stack and without a parent, so deleting the window leaves it intact.
    QAction outside(QStringLiteral("Outside"));
    outside.setObjectName(QStringLiteral("action_Test_Outside"));
    outside.setCheckable(true);
    outside.setProperty("cmd_group", QStringLiteral("Present"));
    int calls = 0;

    std::shared_ptr<Command> command = window->AddToolbarCommand(&outside, &check, [&calls] { ++calls; });
    ASSERT_TRUE(command);
    QAction* inside = makeAction(QStringLiteral("action_Test_Inside"), QStringLiteral("Present"));
    std::shared_ptr<Command> insideCommand = window->AddToolbarCommand(inside, &check, {});

    // Deleted directly and not through an event loop; the QPointer turns null at that moment.
    delete window.data();
    ASSERT_TRUE(window.isNull());

    // Nothing the window made still reaches the command, and the check
    // holds no hook of it.
    EXPECT_FALSE(check.passed()->unbind(command.get()));
    EXPECT_FALSE(check.passed()->unbind(insideCommand.get()));
    // Had a hook survived, this change would disable the outside action, which the next line rules
    // out.
    check.set(false);
    EXPECT_TRUE(outside.isEnabled());
    outside.trigger();
    // The action is now disabled while the command is expected to stay enabled, so the link from
    // action to command is cut too.
    outside.setEnabled(false);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(command->isToggled());
    EXPECT_TRUE(command->isEnabled());
}

// The update callbacks, with a real model opened by the studio application.
class StudioMainWindowUpdateCallbacksTest : public studiodoctest::StudioDocumentFixture {};

// The callbacks write to the action they are given, so each step first puts it in a state the
// callback has to change, or checks that the other property was left alone.
TEST_F(StudioMainWindowUpdateCallbacksTest, TheyFollowTheOpenDocumentItsToolAndItsWriteability)
{
    QAction action;
    action.setCheckable(true);
    const auto expectState = [&action](bool enabled, bool checked) {
        EXPECT_EQ(action.isEnabled(), enabled);
        EXPECT_EQ(action.isChecked(), checked);
    };

    EXPECT_FALSE(StudioMainWindow::DocumentOpen());
    // Checked beforehand to show that NeedsDocument changes the enabled state and leaves the check
    // mark.
    action.setChecked(true);
    StudioMainWindow::NeedsDocument(&action);
    expectState(false, true);
    // Enabled again so that the next callback has something to switch off.
    action.setEnabled(true);
    StudioMainWindow::NeedsEditableDocument(&action);
    expectState(false, true);
    StudioMainWindow::NeedsNavigation(&action);
    expectState(false, false);

    window->show();
    oriv::test::SampleModelDir dir;
    ASSERT_TRUE(dir.created) << dir.error.toStdString();
    ASSERT_NE(app->OpenDocument(QString::fromStdWString(dir.dbPath), false, false, false, nullptr), nullptr);
    ASSERT_NE(app->ActiveDocumentView(), nullptr);

    EXPECT_TRUE(StudioMainWindow::DocumentOpen());
    StudioMainWindow::NeedsDocument(&action);
    expectState(true, false);
    action.setEnabled(false);
    StudioMainWindow::NeedsEditableDocument(&action);
    expectState(true, false);
    // The default tool navigates.
    StudioMainWindow::NeedsNavigation(&action);
    // Besides enabling the action, NeedsNavigation sets its check mark according to whether the
    // active tool navigates.
    expectState(true, true);

    kvon::ToolManager* tools = app->ActiveDocumentView()->GetToolManager();
    // The tool manager gets the address of this local, so the tool has to be popped before the
    // test ends.
    kvon::Tool other;
    tools->PushTool(&other, false);
    StudioMainWindow::NeedsNavigation(&action);
    // Another tool clears the check mark but leaves the action enabled, as the document is still
    // open.
    expectState(true, false);
    tools->PopAllTools();
    StudioMainWindow::NeedsNavigation(&action);
    expectState(true, true);
    app->CloseDocument();
    // No event loop runs here, so objects that closing the document marked for deferred deletion
    // have to be flushed by hand before the next model is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A read-only model is open but not editable.
    app->UserSettings()->setValue(QStringLiteral("OpenModelsReadonly"), true);
    ASSERT_NE(app->OpenDocument(QString::fromStdWString(dir.dbPath), false, false, false, nullptr), nullptr);
    StudioMainWindow::NeedsDocument(&action);
    EXPECT_TRUE(action.isEnabled());
    StudioMainWindow::NeedsEditableDocument(&action);
    EXPECT_FALSE(action.isEnabled());
    // Taken out again so that the setting does not carry over to documents opened later.
    app->UserSettings()->remove(QStringLiteral("OpenModelsReadonly"));
    app->CloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    StudioMainWindow::NeedsDocument(&action);
    EXPECT_FALSE(action.isEnabled());
}

} // namespace
