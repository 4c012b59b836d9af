/*
 * Exercises the stack that docks panels in one column: where a panel lands, which sort key it ends
 * up with and how it leaves again. Tests get a stack and panels from the fixture, dock with
 * swallow, then read the result back through order and keys, in places comparing it with
 * columnOrder so that the list and the widgets can't drift apart. The fixture's panels container
 * owns the panels, so erasing from it destroys them. Qt events are processed before panel geometry
 * is read, and log entries are waited for.
 */
#include <UIPlatform/API/impl/Stack/StackImpl.h>

#include "StackTestSupport.h"
#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using oriv::test::stack::Panel;
using oriv::test::stack::Stack;
using oriv::test::stack::StackFixture;

namespace {

using Names = std::vector<std::string>;

class StackImplTest : public StackFixture {};

TEST_F(StackImplTest, SwallowPlacesPanelsBySortKey)
{
    Stack* stack = makeStack();
    Panel* t = makeStackablePanel("t", "t");
    Panel* m = makeStackablePanel("m", "m");
    Panel* twin = makeStackablePanel("twin", "m");
    stack->swallow(t, nullptr, true);
    // Docked second with the flag set to "after", yet it ends up first: a usable key decides the
    // place and the flag is ignored.
    stack->swallow(m, nullptr, true);
    // An equal key lands after the docked one and gets a key between it and the next.
    stack->swallow(twin, nullptr, true);

    EXPECT_EQ(order(), (Names{"m", "twin", "t"}));
    EXPECT_EQ(keys(), (Names{"m", "p", "t"}));
    EXPECT_EQ(twin->getStackSortKey(), "p") << "written into the panel's property";
    EXPECT_EQ(columnOrder(), order());
}

TEST_F(StackImplTest, KeysThatCannotOrderGoToAnEndWithANewKey)
{
    struct Case {
        std::string key;
        bool after;
        Names order;
        std::string newKey;
    };
    // An empty key, one ending in "a" and one with an uppercase letter can't be used, so the flag
    // picks the end and the panel gets "g" (before "m") or "w" (after "t"). No lowercase string
    // sorts between "b" and "ba", so a trailing "a" leaves no room for later insertions. "mm" is
    // usable: it lands between "m" and "t" and is kept, although the flag says "before".
    const std::vector<Case> cases = {
        {"", false, {"new", "m", "t"}, "g"},
        {"", true, {"m", "t", "new"}, "w"},
        {"ba", false, {"new", "m", "t"}, "g"},
        {"Mq", true, {"m", "t", "new"}, "w"},
        {"mm", false, {"m", "new", "t"}, "mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key \"" + c.key + "\"");
        Stack* stack = makeStack();
        stack->swallow(makeStackablePanel("m", "m"), nullptr, true);
        stack->swallow(makeStackablePanel("t", "t"), nullptr, true);
        Panel* added = makeStackablePanel("new", c.key);
        stack->swallow(added, nullptr, c.after);
        EXPECT_EQ(order(), c.order);
        EXPECT_EQ(added->getStackSortKey(), c.newKey);
        // The stack goes first, while its panels still exist; the next case then starts with a new
        // stack and no leftover panels.
        Stack::Shutdown();
        panels.clear();
    }
}

TEST_F(StackImplTest, EmptyStackKeysAndReferences)
{
    Stack* stack = makeStack();
    EXPECT_EQ(stack->front(), nullptr);
    EXPECT_EQ(stack->back(), nullptr);
    Panel* first = makeStackablePanel("first");
    Panel* before = makeStackablePanel("before");
    Panel* after = makeStackablePanel("after");
    Panel* beside = makeStackablePanel("beside");
    stack->swallow(first, nullptr, true);
    // With no key of its own and no neighbours, the panel gets "m", which leaves room on both
    // sides for the "g" and "t" that follow.
    EXPECT_EQ(first->getStackSortKey(), "m");
    stack->swallow(before, nullptr, false);
    stack->swallow(after, nullptr, true);
    EXPECT_EQ(keys(), (Names{"g", "m", "t"}));
    EXPECT_EQ(stack->front(), before);
    EXPECT_EQ(stack->back(), after);

    // Next to a reference: a key between the neighbours, whatever the panel had.
    beside->setStackSortKey("z");
    // By its own key "z" the panel would go last. The reference wins: it lands between "g" and "m"
    // and its key is overwritten with "j".
    stack->swallow(beside, first, false);
    EXPECT_EQ(order(), (Names{"before", "beside", "first", "after"}));
    EXPECT_EQ(beside->getStackSortKey(), "j");
}

TEST_F(StackImplTest, ReferenceOrPanelNotDockedIsLoggedAndChangesNothing)
{
    Stack* stack = makeStack();
    Panel* docked = makeStackablePanel("docked");
    Panel* stranger = makeStackablePanel("stranger");
    Panel* panel = makeStackablePanel("panel");
    stack->swallow(docked, nullptr, true);

    oriv::test::LogCapture log(kvon::Log::Error);
    // An undocked reference must not fall back to docking at an end; the panel stays floating.
    stack->swallow(panel, stranger, true);
    EXPECT_EQ(order(), Names{"docked"});
    EXPECT_TRUE(oriv::test::panels::panelWidget(*panel)->isFloating());
    EXPECT_FALSE(panel->isInStack());

    stack->release(stranger);
    EXPECT_EQ(order(), Names{"docked"});

    kvon::Log::Entry entry;
    // Polled, so the test doesn't depend on the entry arriving before the call that caused it
    // returns.
    ASSERT_TRUE(oriv::test::waitFor([&] {
        return log.find(L"Panel that is being docked to is not part of the stack", &entry);
    }));
    EXPECT_EQ(entry.level, kvon::Log::Error);
    EXPECT_EQ(entry.function, "kvon::uiplatform::stack::StackImpl::swallow");
    ASSERT_TRUE(oriv::test::waitFor([&] {
        return log.find(L"Panel that is being removed from stack isn't part of the stack", &entry);
    }));
    EXPECT_EQ(entry.function, "kvon::uiplatform::stack::StackImpl::release");
}

TEST_F(StackImplTest, ReleaseFloatsThePanelWhereItStood)
{
    Stack* stack = makeStack();
    Panel* shown = makeStackablePanel("shown");
    Panel* hidden = makeStackablePanel("hidden");
    stack->swallow(shown, nullptr, true);
    stack->swallow(hidden, nullptr, true);
    // Hidden while docked, to prove below that release makes a panel float without showing its
    // window.
    hidden->setVisible(false);
    QApplication::processEvents();
    // Must be read while the panel is still docked, since this is where the floating window has to
    // appear.
    const kvon::Vec<2, int> before = shown->getPosition();

    stack->release(shown);
    kvon::PanelQWidget* widget = oriv::test::panels::panelWidget(*shown);
    EXPECT_TRUE(widget->isFloating());
    EXPECT_TRUE(widget->panelWindow()->isVisible());
    EXPECT_EQ(widget->panelWindow()->pos(), QPoint(before[0], before[1]));
    EXPECT_FALSE(shown->isInStack());

    stack->release(hidden);
    EXPECT_TRUE(oriv::test::panels::panelWidget(*hidden)->isFloating());
    EXPECT_FALSE(oriv::test::panels::panelWidget(*hidden)->panelWindow()->isVisible());
    EXPECT_TRUE(stack->empty());
}

TEST_F(StackImplTest, KeyChangesReorderButTheStacksOwnDoNot)
{
    Stack* stack = makeStack();
    Panel* a = makeStackablePanel("a", "g");
    Panel* b = makeStackablePanel("b", "m");
    Panel* c = makeStackablePanel("c", "t");
    for (Panel* panel : {a, b, c})
        stack->swallow(panel, nullptr, true);

    // "w" sorts after "t", so the first panel moves to the end; "b" then sorts before "m" and
    // brings it back to the front.
    a->setStackSortKey("w");
    EXPECT_EQ(order(), (Names{"b", "c", "a"}));
    a->setStackSortKey("b");
    EXPECT_EQ(order(), (Names{"a", "b", "c"}));
    EXPECT_EQ(columnOrder(), order());

    // swap exchanges keys too, so a later docking by key keeps the order.
    stack->swap(0, 2);
    EXPECT_EQ(order(), (Names{"c", "b", "a"}));
    // The keys stay with the slots: c takes "b", b keeps "m" and a takes "t". Reordering in
    // response to these writes could move panels halfway through the swap.
    EXPECT_EQ(keys(), (Names{"b", "m", "t"}));
    EXPECT_EQ(columnOrder(), order());
    // Exchanges slots 0 and 1; the moveUp below exchanges slots 2 and 1.
    stack->moveDown(0);
    EXPECT_EQ(order(), (Names{"b", "c", "a"}));
    stack->moveUp(2);
    EXPECT_EQ(order(), (Names{"b", "a", "c"}));

    // Three panels make 0 to 2 the valid indices, and the end panels have no neighbour to trade
    // with. The checks after the throws show that a rejected call leaves both order and keys as
    // they were.
    EXPECT_THROW(stack->swap(1, 3), std::out_of_range);
    EXPECT_THROW(stack->moveUp(0), std::out_of_range);
    EXPECT_THROW(stack->moveDown(2), std::out_of_range);
    EXPECT_THROW(stack->at(3), std::out_of_range);
    EXPECT_EQ(order(), (Names{"b", "a", "c"}));
    EXPECT_EQ(keys(), (Names{"b", "m", "t"}));
}

TEST_F(StackImplTest, FindReferenceAnswersNeighbourAndSide)
{
    Stack* stack = makeStack();
    Panel* reference = nullptr;
    bool after = false;
    const kvon::BBox<2, int> columnBox = stack->getBounds();
    const int x = columnBox.min[0] + 20;

    // Empty stack: dock at the end.
    EXPECT_TRUE(stack->findReference(kvon::Vec<2, int>(x, columnBox.min[1] + 200), reference, after, nullptr));
    EXPECT_EQ(reference, nullptr);
    EXPECT_TRUE(after);

    Panel* top = makeStackablePanel("top");
    Panel* bottom = makeStackablePanel("bottom");
    stack->swallow(top, nullptr, true);
    stack->swallow(bottom, nullptr, true);
    QApplication::processEvents();
    const kvon::BBox<2, int> topBox = top->getBounds();
    const kvon::BBox<2, int> bottomBox = bottom->getBounds();
    // Guards the cases below: their y values only mean something once the two panels are laid out
    // one under the other.
    ASSERT_LT(topBox.max[1], bottomBox.max[1]);

    struct Case {
        int y;
        Panel* reference;
        bool after;
    };
    // A point near a panel's upper edge means "before it", one near its lower edge "after it".
    // Even 30 pixels below the last panel, that panel is still the answer.
    const std::vector<Case> cases = {
        {topBox.min[1] + 5, top, false},
        {topBox.max[1] - 5, top, true},
        {bottomBox.min[1] + 5, bottom, false},
        {bottomBox.max[1] + 30, bottom, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        kvon::BBox<2, int> indicator;
        ASSERT_TRUE(stack->findReference(kvon::Vec<2, int>(x, c.y), reference, after, &indicator));
        EXPECT_EQ(reference, c.reference);
        EXPECT_EQ(after, c.after);
        const kvon::BBox<2, int> box = c.reference->getBounds();
        // The indicator starts on the edge where the panel would be inserted, is at least one
        // pixel high and lines up with the reference's left side.
        EXPECT_EQ(indicator.min[1], c.after ? box.max[1] : box.min[1]);
        EXPECT_GE(indicator.max[1], indicator.min[1] + 1);
        EXPECT_EQ(indicator.min[0], box.min[0]);
    }

    // A hidden panel is not a neighbour; off the column nothing docks.
    top->setVisible(false);
    // topBox was measured before hiding, so this point is where the hidden panel used to be; the
    // answer is now the place before the next visible one.
    ASSERT_TRUE(stack->findReference(kvon::Vec<2, int>(x, topBox.min[1] + 5), reference, after, nullptr));
    EXPECT_EQ(reference, bottom);
    EXPECT_FALSE(after);
    EXPECT_FALSE(stack->findReference(kvon::Vec<2, int>(columnBox.min[0] - 5, topBox.min[1]), reference, after,
                                      nullptr));
    // A failed search clears the reference, which still held the bottom panel from the call
    // before.
    EXPECT_EQ(reference, nullptr);
    stack->setPropertyValue("visible", kvon::Dom(false));
    EXPECT_FALSE(stack->findReference(kvon::Vec<2, int>(x, bottomBox.min[1] + 5), reference, after, nullptr));
}

TEST_F(StackImplTest, DestroyedPanelLeavesTheStack)
{
    Stack* stack = makeStack();
    stack->swallow(makeStackablePanel("gone"), nullptr, true);
    stack->swallow(makeStackablePanel("stays"), nullptr, true);
    // Panels are kept in creation order, so this destroys "gone" while it is docked. Nobody calls
    // release; the stack has to drop the panel itself.
    panels.erase(panels.begin());
    EXPECT_EQ(order(), Names{"stays"});
    EXPECT_EQ(column()->panelWidgetCount(), 1);
}

TEST_F(StackImplTest, ShowAndHideAreLoggedWithATimestamp)
{
    // Capturing starts before the stack is made, so that the message about it being shown isn't
    // missed.
    oriv::test::LogCapture log(kvon::Log::TaskStart);
    Stack* stack = makeStack();
    stack->setPropertyValue("visible", kvon::Dom(false));
    kvon::Log::Entry entry;
    ASSERT_TRUE(oriv::test::waitFor([&] { return log.find(L"[stack has been hidden] ", &entry); }));
    EXPECT_EQ(entry.level, kvon::Log::TaskStart);
    const std::wstring stamp = entry.message.substr(entry.message.rfind(L' ') + 1);
    // Keeps the index size() - 4 in range with at least one character before the point: "12.345"
    // has six characters and its point at index 2.
    ASSERT_GT(stamp.size(), 4u);
    EXPECT_EQ(stamp[stamp.size() - 4], L'.') << "three decimals";
    // Needs no wait of its own: the stack was shown before it was hidden, and the later entry has
    // already arrived.
    EXPECT_TRUE(log.find(L"[stack has been shown] "));
}

} // namespace
