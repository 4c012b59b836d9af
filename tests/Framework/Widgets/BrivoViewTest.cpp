/*
 * Checks two kinds of state around a view: the animation pause count, which is static and so
 * shared by all views and threads, and the tool stack and graphics context that belong to one
 * view. The stack exists from construction, the graphics from the first Initialize until close().
 */
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Widgets/BrivoView.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using kvon::BrivoView;

TEST(BrivoView, AnimationPauseCountNeverGoesBelowZero)
{
    ASSERT_EQ(BrivoView::pauseAnimationCount(), 0);
    BrivoView::pauseAnimation();
    BrivoView::pauseAnimation();
    EXPECT_EQ(BrivoView::unpauseAnimation(), 1);
    EXPECT_EQ(BrivoView::unpauseAnimation(), 0);
    // One call more than there were pauses: the count is held at 0, so a later pause still takes
    // it to 1.
    EXPECT_EQ(BrivoView::unpauseAnimation(), 0);
    EXPECT_EQ(BrivoView::pauseAnimationCount(), 0);

    // Generation may pause from a worker thread while the view thread does too.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 1000; ++i) {
                BrivoView::pauseAnimation();
                BrivoView::unpauseAnimation();
            }
        });
    for (auto& thread : threads)
        thread.join();
    // Each thread pairs its calls, so a remainder here would mean that an update was lost between
    // threads.
    EXPECT_EQ(BrivoView::pauseAnimationCount(), 0);
}

TEST(BrivoView, OwnsItsToolStackAndGetsGraphicsOnce)
{
    oriv::test::app();
    BrivoView view;
    ASSERT_NE(view.GetToolManager(), nullptr);
    EXPECT_EQ(view.GetToolManager()->View(), &view);
    EXPECT_EQ(view.GetGC(), nullptr);
    ASSERT_TRUE(view.Initialize(L"/res/", true, false));
    EXPECT_NE(view.GetGC(), nullptr);
    EXPECT_FALSE(view.cameraNavigationEnabled());
    // A second call is refused, even with other arguments.
    EXPECT_FALSE(view.Initialize(L"/res/", true, true));

    kvon::Tool tool;
    EXPECT_FALSE(view.isKVONCameraUpdateSuspended()) << "no tool";
    view.GetToolManager()->PushTool(&tool, false);
    view.SuspendKVONCameraUpdate(true);
    EXPECT_TRUE(view.isKVONCameraUpdateSuspended());
    view.SuspendKVONCameraUpdate(false);
    EXPECT_FALSE(tool.suspended());

    view.close(); // empties the stack and releases the graphics
    EXPECT_EQ(view.GetToolManager()->CurrentTool(), nullptr);
    EXPECT_EQ(tool.view(), nullptr);
    EXPECT_EQ(view.GetGC(), nullptr);
}
