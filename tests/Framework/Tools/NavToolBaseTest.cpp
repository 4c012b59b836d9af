#include <Framework/Tools/NavToolBase.h>
#include <Framework/Widgets/BrivoView.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

using kvon::NavToolBase;
using kvon::Vec3d;
using kvon::ViewPoint;

TEST(NavToolBase, SuspendingHaltsAndForgetsHeldNavigation)
{
    oriv::test::app();
    kvon::BrivoView view;
    ASSERT_TRUE(view.Initialize(L"/res/", true, true));
    NavToolBase tool;
    tool.attachView(&view);
    tool.addNavState(0x3);
    tool.setSuspended(true);
    EXPECT_TRUE(tool.isHalted());
    EXPECT_EQ(tool.navStates(), 0);
    tool.addNavState(0x4);
    tool.setSuspended(false);
    EXPECT_FALSE(tool.isHalted());
    EXPECT_FALSE(tool.suspended());
    EXPECT_EQ(tool.navStates(), 0) << "resuming starts afresh from the camera";
    tool.detachView();
}

TEST(NavToolBase, SetViewPointMovesTheCameraOfTheAttachedView)
{
    oriv::test::app();
    kvon::BrivoView view;
    NavToolBase tool;
    const ViewPoint vp(Vec3d(0, 0, 100), Vec3d(0, 0, 0), Vec3d(0, 1, 0));
    tool.SetViewPoint(vp); // detached: nothing to move
    ASSERT_TRUE(view.Initialize(L"/res/", true, true));
    tool.attachView(&view);
    tool.SetViewPoint(vp);
    EXPECT_EQ(view.GetGC()->viewPoint(), vp);
    tool.detachView();
}
