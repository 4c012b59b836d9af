// The main window's roads controls (the Profile View command the roads
// plug-in adds), its show handler and its toolbar item search, with the
// studio application and a real model.

#include "StudioDocumentFixture.h"

#include <common/SampleModelDir.h>

#include <Framework/ActionManager.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <QAction>
#include <QDockWidget>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMetaObject>

#include <memory>
#include <string>
#include <vector>

namespace {

using kvon::uiplatform::toolbar::ToolbarFeature;
using kvon::uiplatform::toolbar::ToolbarItem;
using ToolbarItemPtr = std::shared_ptr<ToolbarItem>;

// Reaches the window's protected search without a second window class.
struct RoadsTestSearchAccess : StudioMainWindow {
    // A protected member may only be named through the derived class, hence the qualified name
    // here. The pointer that results is a pointer to a member of the base, so it can be applied to
    // the real window, which is not a RoadsTestSearchAccess. No object of this type is ever
    // created.
    static auto search() { return &RoadsTestSearchAccess::findToolbarItems; }
};

class StudioMainWindowRoadsTest : public studiodoctest::StudioDocumentFixture {
protected:
    // Null until the roads controls exist, which the tests use to check that the action is absent.
    QAction* profileView() const { return window->findChild<QAction*>(QStringLiteral("ID_Window_ProfileView")); }

    // A failed ASSERT leaves only this helper, not the test that called it, so the expectations
    // after the call still run and may fail as well.
    void openSampleModel()
    {
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        ASSERT_NE(app->OpenDocument(QString::fromStdWString(sample.dbPath), false, false, false, nullptr), nullptr);
    }

    // Objects given to deleteLater() go away only when their deferred delete event is delivered.
    // The tests run no event loop of their own, so the events are sent here, for every receiver.
    void closeModel()
    {
        app->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Destroyed before the members of the base fixture, so a test that opens the model closes it
    // within its own body.
    oriv::test::SampleModelDir sample;
};

// The set-up runs twice on purpose: the second call has to find what the first one made, or the
// counts of actions and buttons below would double.
TEST_F(StudioMainWindowRoadsTest, ProfileViewIsMadeOnceWithItsShortcutAndThreeButtons)
{
    EXPECT_EQ(profileView(), nullptr);
    window->initRoadsAndHighwaysControls();
    window->initRoadsAndHighwaysControls();

    // Counted with findChildren() because findChild() would return the first match and hide a
    // duplicate. It is an ASSERT since the action is dereferenced right after.
    ASSERT_EQ(window->findChildren<QAction*>(QStringLiteral("ID_Window_ProfileView")).size(), 1);
    QAction* action = profileView();
    EXPECT_EQ(action->text(), QStringLiteral("Profile View"));
    EXPECT_TRUE(action->isCheckable());
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("PV"), QKeySequence::NativeText));
    EXPECT_TRUE(window->actions().contains(action));

    const auto toolbar = ToolbarFeature::Get();
    ASSERT_TRUE(toolbar);
    const std::shared_ptr<kvon::uiplatform::service::Command> command = window->GetCommand(action);
    ASSERT_TRUE(command);
    // Shared pointers compare by address, so the toolbar must hold the very command that belongs
    // to the action, not an equal one.
    EXPECT_EQ(toolbar->getCommand("ID_Window_ProfileView"), command);

    struct Placement {
        const char* group;
        int order;
    };
    kvon::uiplatform::toolbar::ToolbarContext& context = toolbar->getContext();
    for (const Placement& placement : {Placement{"Roads", 100}, Placement{"Drainage", 300}, Placement{"Structures", 100}}) {
        SCOPED_TRACE(placement.group);
        // This call creates a panel that is missing. A group the window did not fill would
        // therefore come back empty and fail the count of buttons, not the null check.
        const ToolbarItemPtr panel = context.getOrCreateMainItem(placement.group, "Review & Modify", 2);
        ASSERT_TRUE(panel);
        const std::vector<ToolbarItemPtr> buttons = panel->getSubItems();
        ASSERT_EQ(buttons.size(), 1u) << "one button per group, however often it runs";
        EXPECT_EQ(buttons[0]->getId(), "ID_Window_ProfileView");
        EXPECT_EQ(buttons[0]->getOrder(), placement.order);
        EXPECT_EQ(buttons[0]->text()->getValue().asString(), "Profile View");
        EXPECT_EQ(buttons[0]->icon()->getValue().asString(), "profile_view");
        EXPECT_EQ(buttons[0]->getToolTip(), "View and adjust the vertical profile of the selected road");
    }
    // The lookups above can add no name beyond these three, so a larger count means a panel under
    // another name or a second one for a group.
    EXPECT_EQ(context.getMainItems().size(), 3u);
}

TEST_F(StudioMainWindowRoadsTest, ProfileViewFollowsTheOpenDocumentAndToggles)
{
    // Qt reports a dock inside a hidden window as not visible, so the window is shown before any
    // visibility is checked.
    window->show();
    window->initRoadsAndHighwaysControls();
    QAction* action = profileView();
    ASSERT_NE(action, nullptr);
    const auto command = window->GetCommand(action);
    const auto toolbar = ToolbarFeature::Get();
    ASSERT_TRUE(toolbar);
    const ToolbarItemPtr button =
        toolbar->getContext().getOrCreateMainItem("Drainage", "Review & Modify", 2)->getSubItems().at(0);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(command->isEnabled());
    // Emitting the signal directly skips whatever a toolbar would do to block a disabled button,
    // so the refusal has to come from behind the signal.
    button->clicked.emit(true);
    EXPECT_FALSE(action->isChecked()) << "a disabled command does not toggle";
    EXPECT_FALSE(window->IsRoadProfileVisible());

    // Nothing asks for an update after this call: opening the document must itself bring the
    // action and the command up to date.
    openSampleModel();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(command->isEnabled());

    EXPECT_FALSE(window->IsRoadProfileVisible());
    // Action, command and dock each hold their own state, and all three have to move together in
    // both directions.
    action->trigger();
    EXPECT_TRUE(action->isChecked());
    EXPECT_TRUE(command->isToggled());
    EXPECT_TRUE(window->IsRoadProfileVisible());
    action->trigger();
    EXPECT_FALSE(action->isChecked());
    EXPECT_FALSE(command->isToggled());
    EXPECT_FALSE(window->IsRoadProfileVisible());

    // A toolbar button drives the same command.
    button->clicked.emit(true);
    EXPECT_TRUE(action->isChecked());
    EXPECT_TRUE(window->IsRoadProfileVisible());
    button->clicked.emit(true);
    EXPECT_FALSE(window->IsRoadProfileVisible());

    // The dock's own close button unchecks the command.
    button->clicked.emit(true);
    auto* dock = window->findChild<QDockWidget*>(QStringLiteral("RoadProfileDock"));
    ASSERT_NE(dock, nullptr);
    // If the check mark stayed behind, the next trigger would uncheck the action instead of
    // bringing the dock back.
    dock->close();
    EXPECT_FALSE(window->IsRoadProfileVisible());
    EXPECT_FALSE(action->isChecked()) << "closing the dock unchecks the command";

    closeModel();
    EXPECT_FALSE(action->isEnabled());
}

TEST_F(StudioMainWindowRoadsTest, ShowingTheWindowTitlesItAndRefreshesEveryAction)
{
    // Lives on the stack but has the window as parent. It is destroyed first, at the end of the
    // test, and takes itself off the window's list of children, so it is not deleted twice.
    QAction watched(window);
    watched.setObjectName(QStringLiteral("action_Test_Watched"));
    int updates = 0;
    ASSERT_TRUE(window->AddCommand(QString(), QString(), 0, &watched, [](QAction*) {},
                                   [&updates](QAction*) { ++updates; }, kvon::CommandAppearanceFlags(0), true));
    window->setWindowTitle(QStringLiteral("stale"));

    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane Terrovan"));
    EXPECT_GE(updates, 1);

    // Each time it is shown, with what is open then.
    openSampleModel();
    window->hide();
    window->setWindowTitle(QStringLiteral("stale"));
    // Opening the model and hiding the window may run updates too, so the count is taken directly
    // before the second show.
    const int before = updates;
    window->show();
    EXPECT_EQ(window->windowTitle(), window->GenerateWindowTitle());
    EXPECT_NE(window->windowTitle(), QStringLiteral("Corvane Terrovan"));
    EXPECT_GT(updates, before);
    closeModel();
}

TEST_F(StudioMainWindowRoadsTest, ProposalChangesRefreshTheUndoActionsEvenWithoutAView)
{
    QAction* undo = window->findChild<QAction*>(QStringLiteral("action_Undo"));
    QAction* redo = window->findChild<QAction*>(QStringLiteral("action_Redo"));
    ASSERT_TRUE(undo && redo);
    // Both actions start in a state that is wrong without a document, so text and enabled flag
    // must each be rewritten to pass.
    for (QAction* action : {undo, redo}) {
        action->setEnabled(true);
        action->setText(QStringLiteral("stale"));
    }
    // Connected by its signature, as the document's proposal signals reach it.
    ASSERT_TRUE(QMetaObject::invokeMethod(window.data(), "updateProposals"));
    // The window lives in this thread, so the call by name ran at once and its effect can be read
    // here.
    EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
    EXPECT_EQ(redo->text(), QStringLiteral("Redo"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
}

TEST_F(StudioMainWindowRoadsTest, ToolbarSearchStopsBelowAMatchAndKeepsTreeOrder)
{
    // root
    //   a (x) -> x (inner, hidden by the outer match)
    //   b     -> c -> x (deep)
    //   x (last)
    const auto root = std::make_shared<ToolbarItem>("root", "", "");
    const ToolbarItemPtr outer = root->createSubItem("x", "outer", "", 1);
    ASSERT_TRUE(outer);
    outer->createSubItem("x", "inner", "", 1);
    const ToolbarItemPtr deep = root->createSubItem("b", "", "", 2)->createSubItem("c", "", "", 1)->createSubItem(
        "x", "deep", "", 1);
    // The id ends in a space, so it must match "x " but not "x": ids are compared whole, without
    // trimming.
    const ToolbarItemPtr last = root->createSubItem("x ", "not x", "", 3);

    struct Case {
        std::string id;
        std::vector<ToolbarItemPtr> expected;
    };
    // "root" finds nothing because the item the search starts from is not itself tested. "X" shows
    // that case counts, and an empty id matches no item.
    const Case cases[] = {
        {"x", {outer, deep}},
        {"x ", {last}},
        {"root", {}},
        {"X", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id '" + c.id + "'");
        // The list starts with one null entry to show that results are appended. For "x" it ends
        // with three entries: null, outer, deep.
        std::vector<ToolbarItemPtr> found{nullptr};
        (window.data()->*RoadsTestSearchAccess::search())(c.id, root, found);
        ASSERT_EQ(found.size(), c.expected.size() + 1) << "appends to what the list held";
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(found[i + 1], c.expected[i]) << i;
    }
}

} // namespace
