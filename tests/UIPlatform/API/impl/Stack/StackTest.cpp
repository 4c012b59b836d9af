/*
 * Checks the panel stack from two sides: the static generator of sort keys, which needs no stack
 * object, and a live stack with its Qt column. The live tests call makeStack(), which creates the
 * single instance over a shown root window, then write a property or imitate a user action and
 * read the effect on the other end, in the widget or in the property. The instance is shared
 * through Stack::Instance(), so column() works while a stack exists. The fixture ends the stack
 * and then releases the panels and the root, so a test may finish with a stack still running.
 */
#include <UIPlatform/API/impl/Stack/Stack.h>

#include "StackTestSupport.h"
#include "common/LogCapture.h"

#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>
#include <UIPlatform/API/impl/Widget/NavigateBarWidgetImp.h>
#include <UIPlatform/API/service/HomeUIState.h>
#include <UIPlatform/API/service/ModelUIState.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using kvon::uiplatform::panel::Panel;
using kvon::uiplatform::stack::Stack;
using oriv::test::stack::StackFixture;

namespace {

// Shortens the call for the tables below. The generator is static, so these tests run without a
// stack or a window.
std::string stackTestBetween(const std::string& lower, const std::string& upper)
{
    return Stack::GenerateStackSortKeyBetween(lower, upper);
}

TEST(StackTest, SortKeysBetweenNeighbours)
{
    // An empty lower or upper bound means that the side is open, not that a key is empty.
    struct Case {
        const char* lower;
        const char* upper;
        const char* expected;
    };
    // The letters count as a=0 to z=25, with 26 as the open upper end, and the middle is rounded
    // down. Between "m" (12) and "t" (19) that gives 15, "p"; between "m" and the open end it
    // gives 19, "t". Neighbouring letters such as "b" and "c" leave no room, so the lower key is
    // kept and "m" appended: "bm".
    const Case cases[] = {
        {"", "", "m"},      {"m", "t", "p"},      {"m", "n", "mm"}, {"b", "c", "bm"},
        {"bz", "c", "bzm"}, {"m", "mab", "maam"}, {"a", "b", "am"}, {"y", "", "z"},
        {"", "ab", "aam"},  {"", "b", "am"},
    };
    for (const Case& c : cases) {
        const std::string lower = c.lower;
        const std::string upper = c.upper;
        const std::string key = stackTestBetween(lower, upper);
        EXPECT_EQ(key, c.expected) << "between \"" << lower << "\" and \"" << upper << "\"";
        // A key ending in "a" would be a dead end: between "m" and "ma" there is no further string
        // of these letters, so nothing could later be placed there.
        EXPECT_NE(key.back(), 'a') << key;
        // An open side has nothing to compare with, so the strict ordering is checked for
        // non-empty bounds.
        EXPECT_TRUE(lower.empty() || lower < key) << key;
        EXPECT_TRUE(upper.empty() || key < upper) << key;
        // Keys may grow by one letter at most per insertion. The pair "m" and "mab" reaches the
        // limit: "maam" has four letters, one more than the longer bound.
        EXPECT_LE(key.size(), std::max(lower.size(), upper.size()) + 1) << key;
    }
}

// Repeated insertion at one place is what makes keys long, so these sequences pin down how slowly
// they grow: eleven appends to an empty stack end at three letters, "zzm".
TEST(StackTest, SortKeySequences)
{
    struct Sequence {
        const char* name;
        std::string start;
        // Turns the key made last into the next one; the lambda decides which side that key
        // bounds.
        std::function<std::string(const std::string&)> step;
        std::vector<std::string> expected;
    };
    // In the first row "m" (12) goes up by halves of what is left to 26: "t" (19), "w" (22), "y"
    // (24), "z" (25). After "z" no letter is free, so the next key is "zm" and the halving begins
    // again in the second letter.
    const Sequence sequences[] = {
        {"appended at the end", "", [](const std::string& last) { return stackTestBetween(last, ""); },
         {"m", "t", "w", "y", "z", "zm", "zt", "zw", "zy", "zz", "zzm"}},
        {"prepended before m", "m", [](const std::string& first) { return stackTestBetween("", first); },
         {"g", "d", "b", "am", "ag", "ad", "ab", "aam", "aag", "aad"}},
        {"just below t, above m", "t", [](const std::string& upper) { return stackTestBetween("m", upper); },
         {"p", "n", "mm", "mg", "md", "mb", "mam", "mag"}},
        {"just above m, below t", "m", [](const std::string& lower) { return stackTestBetween(lower, "t"); },
         {"p", "r", "s", "sm", "st", "sw", "sy", "sz"}},
    };
    for (const Sequence& s : sequences) {
        std::vector<std::string> produced;
        std::string key = s.start;
        // The expected list sets the number of steps. Every key is fed back into the next step, so
        // one wrong key also spoils those after it, and the whole list is compared at once.
        while (produced.size() < s.expected.size()) {
            key = s.step(key);
            produced.push_back(key);
        }
        EXPECT_EQ(produced, s.expected) << s.name;
    }
}

// With equal bounds no result can be correct, so the test asks merely that the call returns and
// gives something non-empty.
TEST(StackTest, EqualKeysEndTheWalk)
{
    // Nothing lies between equal keys; the answer is free, but it comes back.
    EXPECT_FALSE(stackTestBetween("mm", "mm").empty());
}

// Adds nothing to the fixture; the separate name groups the tests about creating and ending the
// stack.
class StackLifeTest : public StackFixture {};

// Follows one instance from nothing to nothing. The fixture's SetUp makes the root window but no
// stack, which is why Instance() has to be null at the start.
TEST_F(StackLifeTest, InitializeDocksAColumnIntoTheRootAndShutdownEndsIt)
{
    EXPECT_EQ(Stack::Instance(), nullptr);
    Stack::Shutdown(); // without a stack: nothing

    Stack* stack = makeStack();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->getType(), "Stack");
    EXPECT_EQ(stack->getName(), "TheStack");
    EXPECT_TRUE(stack->getDocked());
    EXPECT_EQ(stack->getAssetTag(), "Undefined");
    EXPECT_EQ(stack->getManageButtonToolTip(), "Settings");
    ASSERT_NE(column(), nullptr);
    EXPECT_EQ(column()->parentWidget(), host);
    // QLayout::indexOf() gives -1 for a widget the layout does not hold, so zero or more proves
    // the column is in the root's own layout and not just a child of the root.
    EXPECT_GE(host->layout()->indexOf(column()), 0);
    EXPECT_TRUE(column()->isVisible());
    EXPECT_TRUE(column()->styleSheet().contains(QStringLiteral("m_background"))) << "stack/Stack.qss applied";
    // The hover strip has to carry the same style sheet text as the column, or the two would look
    // different.
    EXPECT_EQ(column()->hoverStrip()->styleSheet(), column()->styleSheet());

    // A second stack replaces the first.
    const int items = host->layout()->count();
    Stack::Initialize(root, context.get());
    EXPECT_NE(Stack::Instance(), nullptr);
    EXPECT_EQ(host->layout()->count(), items) << "the former column left the root";

    Stack::Shutdown();
    EXPECT_EQ(Stack::Instance(), nullptr);
}

// A null root is a valid argument: there is no layout to dock into, so the column starts undocked
// and gets its own floating window as parent. Initialize() is called directly because makeStack()
// would pass the fixture's root.
TEST_F(StackLifeTest, WithoutRootTheColumnFloats)
{
    Stack::Initialize(nullptr, context.get());
    Stack* stack = Stack::Instance();
    EXPECT_FALSE(stack->getDocked());
    EXPECT_FALSE(column()->isDocked());
    EXPECT_EQ(column()->parentWidget(), column()->floatingWindow());
    stack->setPropertyValue("visible", kvon::Dom(true));
    EXPECT_TRUE(column()->floatingWindow()->isVisible());
}

// The panels belong to the fixture's list, not to the stack. Ending the stack therefore has to
// hand their widgets back to their own windows before the column goes, or the widgets would be
// deleted as its children.
TEST_F(StackLifeTest, ShutdownLeavesDockedPanelsAliveAndFloating)
{
    Stack* stack = makeStack();
    Panel* panel = makeStackablePanel("first");
    stack->swallow(panel, nullptr, true);
    // Kept across the shutdown on purpose: the checks below read the same widget and rely on the
    // panel having kept it alive.
    kvon::PanelQWidget* widget = oriv::test::panels::panelWidget(*panel);
    ASSERT_FALSE(widget->isFloating());

    Stack::Shutdown();
    EXPECT_EQ(Stack::Instance(), nullptr);
    EXPECT_TRUE(widget->isFloating());
    EXPECT_EQ(widget->parentWidget(), widget->panelWindow());
    // Nobody docks anything without a stack.
    panel->setInStack(false);
    panel->setInStack(true);
    EXPECT_TRUE(widget->isFloating());
}

// Two stacks are run one after the other on the same settings, so what the second one shows can
// only have come through storage.
TEST_F(StackLifeTest, SettingsComeBackPerUser)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("user.ini")), QSettings::IniFormat);
    // The platform takes the settings object at initialization, so the running one is ended and
    // started again with the test's own file before a stack is made.
    kvon::uiplatform::service::UIPlatform::Shutdown();
    kvon::uiplatform::service::UIPlatform::Initialize(oriv::test::panels::shippedResources(), &settings, true, false);

    Stack* stack = makeStack();
    EXPECT_TRUE(stack->getDocked());
    // Both values are moved away from what a new stack starts with; otherwise the second stack
    // would pass without reading anything.
    stack->setAutohideEnabled(true);
    stack->setDocked(false);
    // Ending the stack comes before the new one reads, since the stored values have to be written
    // by then.
    Stack::Shutdown();

    stack = makeStack();
    EXPECT_TRUE(stack->isAutohideEnabled());
    EXPECT_FALSE(stack->getDocked());
    // The second stack is given a root again, yet the stored undocked state wins over docking into
    // it.
    EXPECT_FALSE(column()->isDocked());
    // Ended here and not left to TearDown, because the local settings object is destroyed when the
    // test body returns and TearDown runs after that.
    Stack::Shutdown();
}

// Covers the order of destruction in which the Qt window dies before the stack object. The stack
// has to drop its pointer to the column and still be able to store its values without it.
TEST_F(StackLifeTest, AStackThatOutlivesItsViewStillStoresItsSettings)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("user.ini")), QSettings::IniFormat);
    kvon::uiplatform::service::UIPlatform::Shutdown();
    kvon::uiplatform::service::UIPlatform::Initialize(oriv::test::panels::shippedResources(), &settings, true, false);

    Stack* stack = makeStack();
    stack->setAutohideEnabled(true);
    // The view goes first, taking the docked column with it.
    delete host;
    host = nullptr;
    EXPECT_EQ(stack->getQWidget(), nullptr);
    // Has to write the settings from the stack's own state, as there is no column left to ask.
    Stack::Shutdown();

    // A fresh window is needed for the second stack; the call also sets host again, which was
    // cleared above.
    root = oriv::test::stack::makeShownStackRoot(host);
    stack = makeStack();
    EXPECT_TRUE(stack->isAutohideEnabled());
    // Losing the view is not undocking: had it been stored as such, the new column would float.
    EXPECT_TRUE(stack->getDocked());
    Stack::Shutdown();
}

// Groups the tests of the stack's own properties and of the two-way traffic between them and the
// column.
class StackStateTest : public StackFixture {};

// Writes go to the stack and the checks read the column, so a property that stores its value
// without passing it on fails here.
TEST_F(StackStateTest, PropertiesReachTheColumn)
{
    Stack* stack = makeStack();
    EXPECT_TRUE(stack->setAssetType("Road"));
    EXPECT_EQ(column()->getAssetType(), "Road");
    EXPECT_TRUE(stack->setAssetName(kvon::Dom("Main street")));
    EXPECT_EQ(column()->getAssetNameText(), "Main street");
    stack->setManageButtonEnabled(false);
    EXPECT_FALSE(column()->isManageButtonEnabled());
    EXPECT_TRUE(stack->setAutohideEnabled(true));
    EXPECT_TRUE(column()->isAutohide());
    EXPECT_TRUE(stack->setDocked(false));
    EXPECT_FALSE(column()->isDocked());
    // Undocking a visible stack has to show the new floating window as well; the column would
    // otherwise disappear from the screen.
    EXPECT_TRUE(column()->floatingWindow()->isVisible());
    EXPECT_TRUE(stack->setDocked(true));
    EXPECT_TRUE(column()->isDocked());
    EXPECT_TRUE(column()->isVisible());
}

// Covers both directions of the breadcrumb bar: items and selection going in, and the user's
// choice coming out.
TEST_F(StackStateTest, NavigationReachesTheBreadcrumbsAndComesBack)
{
    Stack* stack = makeStack();
    auto* bar = column()->findChild<kvon::NavigateBarWidgetImp*>(QStringLiteral("m_breadCrumbs"));
    ASSERT_NE(bar, nullptr);
    // The index picks the side: 0 goes to the left dropdown and 1 to the right, while 2 has no
    // side and is dropped. Four items therefore give two on the left and one on the right.
    EXPECT_TRUE(stack->setNavigationItems(kvon::Dom::FromJson(R"([
        {"key": "r1", "text": "Road 1", "index": 0}, {"key": "r2", "text": "Road 2", "index": 0},
        {"key": "s1", "text": "Segment 1", "index": 1}, {"key": "x", "text": "Ignored", "index": 2}])")));
    EXPECT_EQ(bar->leftDropdown()->getChildren().size(), 2u);
    EXPECT_EQ(bar->rightDropdown()->getChildren().size(), 1u);

    // A selection from outside shows, and is not echoed back as the user's.
    EXPECT_TRUE(stack->setNavigationSelection(kvon::Dom::FromJson(R"(["r2", "s1"])")));
    EXPECT_EQ(bar->leftLabel()->plainText(), "Road 2");
    // The selection written from outside is an array of keys, whereas a user's pick is stored as a
    // single string. Still finding an array shows that updating the bar did not overwrite the
    // property.
    EXPECT_TRUE(stack->getNavigationSelection().isArray());

    // The user's pick reaches "navigation_selelection".
    bar->labelPressed.emit(true, true);
    EXPECT_EQ(stack->getNavigationSelection().asString(""), "r1");
}

// The state follows focus and dragging, so a write from a caller has to be refused and leave the
// value as it was.
TEST_F(StackStateTest, ActiveStateIsReadOnlyForCallers)
{
    Stack* stack = makeStack();
    int deactivated = 0;
    stack->panelWindowDeactivated.connect([&] { ++deactivated; });
    // The starting value depends on focus, so it is read and not assumed. Its opposite is written
    // below, which makes the write a real change that can be refused.
    const bool before = stack->isActiveState();
    EXPECT_FALSE(stack->setPropertyValue("active_state", kvon::Dom(!before)));
    EXPECT_EQ(stack->isActiveState(), before);

    // Focus inside the column keeps it active; a panel drag reveals it.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    column()->panelDraggingStarted();
    EXPECT_TRUE(stack->isActiveState());
    column()->panelDraggingEnded();
    EXPECT_FALSE(stack->isActiveState());
    // A lower bound is enough, since clearing the focus may already have caused a deactivation
    // before the drag.
    EXPECT_GE(deactivated, 1);
}

// When an observer cancels a change, the edit field still holds the rejected text and has to be
// set back to the stored name.
TEST_F(StackStateTest, RefusedAssetNameIsShownBackInTheEdit)
{
    Stack* stack = makeStack();
    stack->setAssetName(kvon::Dom("Bridge 1"));
    // Runs before the value is stored; setting the flag to true stops the write. Here empty names
    // are refused and others pass.
    stack->assetName()->bindChanging(this, [](const kvon::Platform::Properties::Property*, const kvon::Dom& value,
                                              bool* cancel) { *cancel = value.asString().empty(); });
    auto* edit = column()->findChild<QLineEdit*>(QStringLiteral("m_lineEditAssetName"));
    ASSERT_NE(edit, nullptr);
    stack->setAssetNameEditable(true);

    edit->setText(QString());
    // QLineEdit::setText() clears the modified flag, while typing sets it. The flag and the signal
    // below together imitate a user who typed and pressed Enter.
    edit->setModified(true);
    Q_EMIT edit->editingFinished();
    EXPECT_EQ(column()->getAssetNameText(), "Bridge 1");

    edit->setText(QStringLiteral("Bridge 2"));
    edit->setModified(true);
    Q_EMIT edit->editingFinished();
    // An allowed name goes through the same path, which shows that the refusal did not cut the
    // edit off from the property.
    EXPECT_EQ(stack->getAssetName().asString(), "Bridge 2");
}

// The column's visibility is the stack's "visible": a value the property
// refuses cancels the request, and the column keeps the size its layout gave.
TEST_F(StackStateTest, VisibilityRequestsGoThroughTheVisibleProperty)
{
    Stack* stack = makeStack();
    kvon::StackQWidget* col = column();
    ASSERT_TRUE(col->isDocked());
    ASSERT_TRUE(col->isVisible());
    // Captured by reference, so the one observer can refuse at first and allow later without being
    // bound again.
    bool refuseHiding = true;
    // Cancels hiding alone: a value of true passes, and so does one that does not read as a
    // boolean, because asBool() then falls back to true.
    stack->visible()->bindChanging(this, [&](const kvon::Platform::Properties::Property*, const kvon::Dom& value,
                                             bool* cancel) { *cancel = refuseHiding && !value.asBool(true); });
    // Called on the widget, not on the stack. The column passes the request to the property first,
    // so the observer above can stop it.
    col->setVisible(false);
    EXPECT_TRUE(col->isVisible()) << "a refused request leaves the column shown";
    EXPECT_TRUE(stack->getVisible());
    EXPECT_TRUE(col->updatesEnabled());

    refuseHiding = false;
    col->setVisible(false);
    EXPECT_FALSE(col->isVisible());
    EXPECT_FALSE(stack->getVisible());
    EXPECT_FALSE(col->updatesEnabled()) << "a hidden column rests";

    // Read while the column is hidden, so it is the size last given by the layout and the one that
    // showing has to bring back.
    const QSize laidOut = col->size();
    col->setVisible(true);
    EXPECT_TRUE(col->isVisible());
    EXPECT_TRUE(stack->getVisible());
    EXPECT_TRUE(col->updatesEnabled());
    EXPECT_EQ(col->size(), laidOut) << "showing does not shrink the column to its own hint";

    // After a request the stack's own hide and show work again.
    EXPECT_TRUE(stack->setPropertyValue("visible", kvon::Dom(false)));
    EXPECT_FALSE(col->isVisible());
    EXPECT_TRUE(stack->setPropertyValue("visible", kvon::Dom(true)));
    EXPECT_TRUE(col->isVisible());
}

// The observer refuses every value, so a click changes the button but not the property, and the
// button has to be brought back.
TEST_F(StackStateTest, RefusedManageButtonStateFlipsTheButtonBack)
{
    Stack* stack = makeStack();
    stack->manageButtonChecked()->bindChanging(
        this, [](const kvon::Platform::Properties::Property*, const kvon::Dom&, bool* cancel) { *cancel = true; });
    auto* button = column()->findChild<QPushButton*>(QStringLiteral("m_stackManageButton"));
    // click() toggles a checkable button at once, before any refusal can show. The two checks
    // after it tell this moment apart from the later correction.
    button->click();
    EXPECT_TRUE(button->isChecked()) << "reconciled later, on the main thread";
    ASSERT_TRUE(oriv::test::waitFor([&] { return !button->isChecked(); }));
    EXPECT_FALSE(stack->getManageButtonChecked());
}

// Storing takes a snapshot that one restore uses up. The test checks a restore without a snapshot,
// one with it and one after it was used.
TEST_F(StackStateTest, PreviousStatesRestoreOnce)
{
    Stack* stack = makeStack();
    stack->restorePreviousStates(); // nothing stored: nothing changes
    EXPECT_FALSE(stack->isAutohideEnabled());
    EXPECT_TRUE(stack->isAutohideButtonEnabled());

    // Stored with autohide on and both buttons enabled; each of the three is then reversed, so the
    // restore has to bring back every one.
    stack->setAutohideEnabled(true);
    stack->storePreviousStates();
    stack->setAutohideEnabled(false);
    stack->setAutohideButtonEnabled(false);
    stack->setManageButtonEnabled(false);

    stack->restorePreviousStates();
    EXPECT_TRUE(stack->isAutohideEnabled());
    EXPECT_TRUE(stack->isAutohideButtonEnabled());
    EXPECT_TRUE(stack->getManageButtonEnabled());

    // The snapshot held true for autohide, so a second restore that still used it would switch it
    // on again and fail the check below.
    stack->setAutohideEnabled(false);
    stack->restorePreviousStates(); // the mark is gone
    EXPECT_FALSE(stack->isAutohideEnabled());
}

// Visibility depends on the screen and on the enabled state together: the column shows when the
// stack is enabled and the model screen is active.
TEST_F(StackStateTest, HomeStateHidesAndModelStateShowsAgain)
{
    using namespace kvon::uiplatform::service;
    Stack* stack = makeStack();
    UIPlatform& platform = UIPlatform::Instance();
    platform.setUIState(std::make_shared<ModelUIState>());
    stack->setEnabled(true);
    EXPECT_TRUE(column()->isVisible());

    platform.setUIState(std::make_shared<HomeUIState>());
    EXPECT_FALSE(column()->isVisible());
    EXPECT_FALSE(stack->getVisible());
    // Switching off and on makes the second write a real change, the moment at which the stack
    // could wrongly show itself.
    stack->setEnabled(false);
    stack->setEnabled(true); // enabled on the home screen: stays hidden
    EXPECT_FALSE(column()->isVisible());

    // No call to setEnabled() is needed here: the stack stayed enabled on the home screen, so
    // changing the screen is enough.
    platform.setUIState(std::make_shared<ModelUIState>());
    EXPECT_TRUE(column()->isVisible());
}

// Groups the tests of panels moving in and out of the stack.
class StackPanelsTest : public StackFixture {};

// The panel's "in_stack" property and the stack's content have to agree whichever of the two
// starts the change.
TEST_F(StackPanelsTest, InStackDocksAndUndocksStackablePanels)
{
    Stack* stack = makeStack();
    Panel* panel = makeStackablePanel("props");
    kvon::PanelQWidget* widget = oriv::test::panels::panelWidget(*panel);

    EXPECT_TRUE(panel->setInStack(true));
    EXPECT_TRUE(stack->find(panel));
    EXPECT_FALSE(widget->isFloating());
    EXPECT_TRUE(widget->isVisible()) << "a visible panel stays visible in the column";
    // The panel came with an empty key and the stack was empty, so the key was made between two
    // open ends, which gives "m".
    EXPECT_EQ(panel->getStackSortKey(), "m");

    EXPECT_TRUE(panel->setInStack(false));
    EXPECT_FALSE(stack->find(panel));
    EXPECT_TRUE(widget->isFloating());
    EXPECT_TRUE(widget->panelWindow()->isVisible());
    EXPECT_EQ(panel->getStackSortKey(), "m") << "the key stays for the next docking";

    // Docking reports back into "in_stack"; a panel that cannot dock does not.
    stack->swallow(panel, nullptr, true);
    EXPECT_TRUE(panel->isInStack());
    // Taking away the ability to dock pulls a docked panel out at once and also resets "in_stack".
    panel->setStackable(false);
    EXPECT_FALSE(stack->find(panel));
    EXPECT_FALSE(panel->isInStack());
    panel->setInStack(true);
    EXPECT_FALSE(stack->find(panel));

    // A hidden panel docks hidden and stays so.
    Panel* hidden = makeStackablePanel("hidden");
    // makeStackablePanel() returns a visible panel, so it has to be hidden before docking to cover
    // this case.
    hidden->setVisible(false);
    hidden->setInStack(true);
    // Lets queued events run first, so that a delayed show would be noticed by the checks.
    QApplication::processEvents();
    EXPECT_TRUE(stack->find(hidden));
    EXPECT_FALSE(hidden->getVisible());
    EXPECT_FALSE(hidden->getQWidget()->isVisible());
}

// Key events are reported by the stack for docked and for floating panels alike: one of each kind
// is sent to two panels, so both counters reach 2.
TEST_F(StackPanelsTest, PanelEventsReachTheStack)
{
    Stack* stack = makeStack();
    Panel* docked = makeStackablePanel("docked");
    Panel* floating = makeStackablePanel("floating");
    stack->swallow(docked, nullptr, true);
    int escapes = 0;
    int enters = 0;
    stack->panelEscapeKeyReleased.connect([&] { ++escapes; });
    stack->panelEnterKeyReleased.connect([&] { ++enters; });

    for (Panel* panel : {docked, floating}) {
        // The signals are named after a release, but a key press is what triggers them.
        // sendEvent() delivers straight to the panel's widget, so neither focus nor an active
        // window is needed.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(panel->getQWidget(), &escape);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(panel->getQWidget(), &enter);
    }
    EXPECT_EQ(escapes, 2);
    EXPECT_EQ(enters, 2);
}

// Drives the whole path of a drag: the panel's window is moved over the column, the place is
// chosen from the pointer, and the drop docks the panel.
TEST_F(StackPanelsTest, DraggingAFloatingPanelOntoTheColumnDocksIt)
{
    Stack* stack = makeStack();
    Panel* docked = makeStackablePanel("docked");
    Panel* dragged = makeStackablePanel("dragged");
    stack->swallow(docked, nullptr, true);
    // The layout has to run before the bounds are read, or the drop point would be computed from
    // an outdated rectangle.
    QApplication::processEvents();

    // Drop it on the lower half of the docked panel: it goes below.
    const kvon::BBox<2, int> box = docked->getBounds();
    // The content alone is 120 pixels tall, so a point 20 above the bottom edge is well inside the
    // lower half, which means "insert after".
    const QPoint target(box.min[0] + 10, box.max[1] - 20);
    oriv::test::panels::dragPanelWindowTo(oriv::test::panels::panelWidget(*dragged), target - QPoint(20, 5));

    EXPECT_EQ(order(), (std::vector<std::string>{"docked", "dragged"}));
    EXPECT_TRUE(dragged->isInStack());
    EXPECT_FALSE(column()->isPanelDragging());

    // Dragging it again tears it out of the stack; dropped off the column it floats.
    oriv::test::panels::dragPanelWindowTo(oriv::test::panels::panelWidget(*dragged), QPoint(5, 750));
    EXPECT_EQ(order(), std::vector<std::string>{"docked"});
    EXPECT_FALSE(dragged->isInStack());
}

} // namespace
