/*
 * Tests how free-floating panel windows snap together into vertical groups. A test creates shown
 * panels, reports a drag to the manager with panelDragMoved(), moves the window and ends with
 * panelDropped(); the manager then places the window and announces the new group state through the
 * panel's signal, which the helper struct records. The manager comes from Instance() and is used
 * by all tests here, so panels destroyed at the end of one test must not stay known to it in the
 * next. Positions are compared as exact window frames.
 */
#include <UIPlatform/API/impl/Stack/UStaq.h>

#include "common/TestSupport.h"

#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/Screen.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/service/MainThreadImpl.h>

#include <QApplication>
#include <QFrame>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kvon::PanelQWidget;
using kvon::uiplatform::stack::UStaq;

namespace {

// A shown floating panel whose group state is recorded.
struct UStaqTestPanel {
    // Builds and shows the panel before connecting, so signals from that phase are not recorded.
    // The lambda keeps the address of this object, so a panel must stay where it was made; tests
    // hold it as a local or through a unique_ptr.
    explicit UStaqTestPanel(const QPoint& at)
        : widget(std::make_unique<PanelQWidget>())
    {
        // Tall enough that a panel two members up is never within snapping distance.
        auto* content = new QWidget;
        content->setFixedSize(200, 80);
        widget->getChildrenVerticalLayout()->addWidget(content);
        widget->panelWindow()->move(at);
        widget->setVisible(true);
        widget->stackStateChanged.connect([this](bool inGroup, bool fromManager, bool isFirst, bool isLast) {
            // Signals from other sources are skipped. An empty state therefore proves that the
            // manager has not spoken to this panel.
            if (fromManager)
                state = {inGroup, isFirst, isLast};
        });
    }
    QWidget* window() const { return widget->panelWindow(); }
    QRect frame() const { return window()->frameGeometry(); }
    // Uses top plus height because QRect::bottom() is one pixel less: for top 100 and height 80 it
    // gives 179, while a panel stacked below has its top at 180.
    QPoint bottomLeft() const { return QPoint(frame().left(), frame().top() + frame().height()); }

    std::unique_ptr<PanelQWidget> widget;
    // In group, first, last; empty until the manager said something.
    std::vector<bool> state;
};

// Gives every test the shared manager and the length unit from which the height of the feedback
// bar is derived.
class UStaqTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application has to exist before any widget or screen is used, so this comes first.
        oriv::test::app();
        kvon::MainThreadImpl::Initialize();
        ustaq = UStaq::Instance();
        const auto screen = kvon::uiplatform::coordinates::VirtualDesktop::PrimaryScreen();
        // One hundredth of the screen height in whole pixels: a height of 800 gives 8, and a
        // feedback bar of 4.
        unit = screen.resolution()[1] / 100;
        ASSERT_GT(unit, 2) << "the offscreen screen is too small for this test";
    }
    // The manager lives on after the test, so a bar still showing would carry over into the next
    // one.
    void TearDown() override { ustaq->hideFeedback(); }

    static QWidget* feedbackWindow()
    {
        // The feedback window is not handed out by the manager, so it is looked up by its object
        // name. The result is null until such a window has been created, which the first waits
        // allow for.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Feedback"))
                return w;
        return nullptr;
    }

    // Drags `panel` so that its top-left would be `to`, and drops it there.
    void dragAndDrop(UStaqTestPanel& panel, const QPoint& to)
    {
        // Drops any target left from an earlier drag, so that the one used at the drop comes from
        // the move reported next.
        ustaq->clearSnapTarget(panel.window());
        ustaq->panelDragMoved(panel.window(), to);
        // The manager does not move the window during a drag, so the test does it; the drop may
        // then shift it from here to the snapped position.
        panel.window()->move(to);
        ustaq->panelDropped(panel.window());
    }

    UStaq* ustaq = nullptr;
    int unit = 0;
};

// Goes through a complete snap step by step: bar shown, drop, common movement, and the end of the
// group.
TEST_F(UStaqTest, ADraggedPanelSnapsBelowAnotherAndJoinsItsGroup)
{
    UStaqTestPanel a(QPoint(100, 100));
    UStaqTestPanel b(QPoint(400, 300));

    // Ten pixels below a's bottom, a little to the right: the bar shows at a's bottom.
    const QPoint near = a.bottomLeft() + QPoint(8, 10);
    ustaq->panelDragMoved(b.window(), near);
    EXPECT_TRUE(ustaq->isFeedbackShown());
    // The manager's flag changes at once, but the window follows later, so its visibility is
    // waited for.
    ASSERT_TRUE(oriv::test::waitFor([] { return feedbackWindow() && feedbackWindow()->isVisible(); }));
    EXPECT_EQ(feedbackWindow()->geometry(), QRect(a.bottomLeft(), QSize(a.frame().width(), std::max(unit / 2, 1))));

    b.window()->move(near);
    ustaq->panelDropped(b.window());
    EXPECT_FALSE(ustaq->isFeedbackShown());
    // Dropped 8 to the right and 10 below, the panel is pulled exactly under the other, without
    // gap or offset.
    EXPECT_EQ(b.frame().topLeft(), a.bottomLeft());
    EXPECT_EQ(a.state, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(b.state, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(oriv::test::waitFor([] { return !feedbackWindow()->isVisible(); }));

    // Moving a member moves the group.
    a.window()->move(150, 120);
    EXPECT_EQ(b.frame().topLeft(), a.bottomLeft());

    // A group of two that loses one dissolves.
    b.widget->setVisible(false);
    // A panel outside a group counts as both first and last, hence false, true, true.
    EXPECT_EQ(a.state, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(b.state, (std::vector<bool>{false, true, true}));
}

// Vertically the panel is close enough at 5 pixels; the sideways offset of half its width is what
// rules the target out.
TEST_F(UStaqTest, NothingSnapsFromHalfAWidthAway)
{
    UStaqTestPanel a(QPoint(100, 100));
    UStaqTestPanel b(QPoint(500, 400));
    const int halfWidth = b.frame().width() / 2;
    ustaq->panelDragMoved(b.window(), a.bottomLeft() + QPoint(halfWidth, 5));
    EXPECT_FALSE(ustaq->isFeedbackShown());
    ustaq->panelDropped(b.window());
    EXPECT_TRUE(a.state.empty());
}

// Three panels are stacked so that one has neighbours on both sides. Taking it out has to close
// the gap and update the flags of the rest.
TEST_F(UStaqTest, ARemovedMiddleMemberLeavesNoGap)
{
    UStaqTestPanel a(QPoint(100, 50));
    UStaqTestPanel b(QPoint(500, 300));
    UStaqTestPanel c(QPoint(500, 450));
    dragAndDrop(b, a.bottomLeft() + QPoint(0, 5));
    dragAndDrop(c, b.bottomLeft() + QPoint(0, 5));
    ASSERT_EQ(c.state, (std::vector<bool>{true, false, true}));
    // Saved before the removal, since the panel below has to end up at exactly this place.
    const QPoint middle = b.frame().topLeft();

    // Holding b's title bar tears it out.
    EXPECT_TRUE(ustaq->untrackPanel(b.window()));
    EXPECT_EQ(c.frame().topLeft(), middle);
    EXPECT_EQ(a.state, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(c.state, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(b.state, (std::vector<bool>{false, true, true}));
    // The return value tells whether the panel was in a group, so a second call for the same
    // window gives false.
    EXPECT_FALSE(ustaq->untrackPanel(b.window()));

    // Above a member in the middle is never offered; below it is.
    dragAndDrop(b, a.bottomLeft() + QPoint(0, 5));
    EXPECT_EQ(b.state, (std::vector<bool>{true, false, false}));
}

// The request to ignore a move counts for a single move and is then used up.
TEST_F(UStaqTest, AMoveMadeByTheManagerDoesNotRestack)
{
    UStaqTestPanel a(QPoint(100, 100));
    UStaqTestPanel b(QPoint(500, 400));
    dragAndDrop(b, a.bottomLeft());
    const QPoint stacked = b.frame().topLeft();

    ustaq->ignoreNextMove(a.window());
    a.window()->move(120, 100);
    EXPECT_EQ(b.frame().topLeft(), stacked);
    a.window()->move(140, 100);
    // The follower is placed from the other window's position, not by the distance of this move:
    // it skipped the first 20 pixels and now makes up all 40.
    EXPECT_EQ(b.frame().topLeft(), a.bottomLeft());
}

// Both candidates are 5 pixels away sideways, at 95 and 105 around 100, and equally far
// vertically. A later candidate has to be strictly better to replace the first.
TEST_F(UStaqTest, TheFirstOfTwoEqualCandidatesStays)
{
    UStaqTestPanel dragged(QPoint(600, 450));
    auto one = std::make_unique<UStaqTestPanel>(QPoint(95, 100));
    auto two = std::make_unique<UStaqTestPanel>(QPoint(105, 100));
    // Map order is pointer order.
    UStaqTestPanel* first = one->window() < two->window() ? one.get() : two.get();
    dragAndDrop(dragged, QPoint(100, one->bottomLeft().y() + 5));
    EXPECT_EQ(dragged.frame().topLeft(), first->bottomLeft());
}

// The manager knows windows by pointer, so every way of joining needs a matching removal when the
// window is destroyed.
TEST_F(UStaqTest, DestroyedPanelsAreForgotten)
{
    UStaqTestPanel a(QPoint(100, 100));
    // Held through a pointer so that it can be destroyed in the middle of the test.
    auto b = std::make_unique<UStaqTestPanel>(QPoint(500, 400));
    dragAndDrop(*b, a.bottomLeft());
    ASSERT_EQ(a.state, (std::vector<bool>{true, true, false}));

    // Destroying a member dissolves the group and leaves nothing behind:
    // a later search must not touch the dead window.
    b.reset();
    EXPECT_EQ(a.state, (std::vector<bool>{false, true, true}));
    UStaqTestPanel c(QPoint(600, 450));
    // A drag makes the manager search its known windows; the position is far from the remaining
    // panel, so no bar may appear.
    ustaq->panelDragMoved(c.window(), QPoint(600, 460));
    EXPECT_FALSE(ustaq->isFeedbackShown());
    ustaq->panelDropped(c.window());
    EXPECT_EQ(a.state, (std::vector<bool>{false, true, true}));

    // A window that joined through attachPanel alone is forgotten as well.
    auto loose = std::make_unique<PanelQWidget>();
    // This window has no recording helper and was never dragged, so its entry exists through this
    // one call.
    ASSERT_TRUE(ustaq->attachPanel(loose->panelWindow(), a.window(), 1));
    loose.reset();
    EXPECT_EQ(a.state, (std::vector<bool>{false, true, true}));
    // Shows that the surviving panel is still offered as a target after its partner was destroyed.
    ustaq->panelDragMoved(c.window(), a.bottomLeft() + QPoint(0, 3));
    EXPECT_TRUE(ustaq->isFeedbackShown());
    ustaq->panelDropped(c.window());
}

// Sets the bar directly, without a drag. The flag follows at once and the window later, both when
// showing and when hiding, and hiding keeps the last geometry.
TEST_F(UStaqTest, FeedbackRectangle)
{
    ustaq->setFeedbackRect(QRect(10, 20, 100, 4));
    EXPECT_TRUE(ustaq->isFeedbackShown());
    ASSERT_TRUE(oriv::test::waitFor([] { return feedbackWindow() && feedbackWindow()->isVisible(); }));
    EXPECT_EQ(feedbackWindow()->geometry(), QRect(10, 20, 100, 4));
    ustaq->hideFeedback();
    EXPECT_FALSE(ustaq->isFeedbackShown());
    EXPECT_TRUE(oriv::test::waitFor([] { return !feedbackWindow()->isVisible(); }));
    EXPECT_EQ(feedbackWindow()->geometry(), QRect(10, 20, 100, 4));
}

} // namespace
