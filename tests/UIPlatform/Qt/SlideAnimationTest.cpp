/*
 * Checks SlideAnimation, which moves a widget sideways through its slidePos property and masks
 * part of it on the way. The fixture's long duration keeps a started slide near its start, so the
 * tests can set the position by hand or turn the slide round, while one test shortens it to see a
 * slide finish.
 */
#include <UIPlatform/Qt/SlideAnimation.h>

#include "common/TestSupport.h"

#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using kvon::SlideAnimation;


// The application must exist before the fixture's widget is made.
struct SlideAnimationTestApp {
    SlideAnimationTestApp() { oriv::test::app(); }
};

class SlideAnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        widget.setGeometry(100, 50, 200, 80);
        slide = new SlideAnimation(&widget);
        slide->setDuration(60000); // long enough to observe it running
    }
    // Members are constructed in the order of declaration, so this must stay above widget. SetUp
    // would be too late, as the widget exists by then.
    SlideAnimationTestApp appFirst;
    QWidget widget;
    SlideAnimation* slide = nullptr;
};

TEST_F(SlideAnimationTest, SlideInMasksAndRunsForward)
{
    const QPoint start = widget.pos();
    slide->slideIn();
    EXPECT_TRUE(slide->slidingIn());
    EXPECT_EQ(slide->property("slidePos").toInt(), start.x());
    // At the start value the widget is hidden behind a region outside it.
    EXPECT_EQ(widget.mask(), QRegion(0, widget.frameGeometry().height() + 1, 1, 1));

    // Moving 40 to the left of the start, from 100 to 60, uncovers the left 40 columns over the
    // full frame height.
    slide->setProperty("slidePos", start.x() - 40);
    EXPECT_EQ(widget.x(), start.x() - 40);
    EXPECT_EQ(widget.mask(), QRegion(0, 0, 40, widget.frameGeometry().height()));
}

TEST_F(SlideAnimationTest, OppositeDirectionReversesWhileRunningSameDirectionIsIgnored)
{
    QSignalSpy finished(slide, &SlideAnimation::finished);
    slide->slideIn();
    const int posAfterFirst = slide->property("slidePos").toInt();
    slide->slideIn(); // ignored, does not restart
    EXPECT_TRUE(slide->slidingIn());
    EXPECT_EQ(slide->property("slidePos").toInt(), posAfterFirst);

    // Turning round isn't an end: the direction changes at once, but finished is not emitted.
    slide->slideOut();
    EXPECT_FALSE(slide->slidingIn());
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(SlideAnimationTest, AbortStopsAndClearsMask)
{
    QSignalSpy finished(slide, &SlideAnimation::finished);
    slide->abort(true); // not running: nothing
    EXPECT_EQ(finished.count(), 0);

    slide->slideIn();
    ASSERT_FALSE(widget.mask().isEmpty());
    // The argument decides whether finished is emitted; the slide stops and the mask goes in
    // either case.
    slide->abort(false);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(widget.mask().isEmpty());

    // A new slide is needed, because abort does nothing when none is running.
    slide->slideIn();
    slide->abort(true);
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(SlideAnimationTest, FinishingEmitsAndClearsMask)
{
    QSignalSpy finished(slide, &SlideAnimation::finished);
    // Read before the slide starts: the widget ends at 100 + 200 = 300.
    const int left = widget.x();
    slide->setDuration(20);
    slide->slideOut();
    ASSERT_TRUE(oriv::test::waitFor([&] { return finished.count() == 1; }));
    EXPECT_TRUE(widget.mask().isEmpty());
    EXPECT_EQ(widget.x(), left + widget.width()); // slid out by its own width
}
