// The pivot ball: its size and fade about the camera, its label's place and
// its hide timer.

#include "Core/FakeCameraOperations.h"
#include "WheelTestRenderer.h"

#include <GyrantUI/GyrantOriv/Core/ResourceIcon3D.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>
#include <GyrantUI/GyrantOriv/PivotBallHideTimer.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

using namespace Gyrant;

namespace pivotballtest {

// The view is handed to the ball as an argument in each call, so a test can change its own copy of
// the camera freely. Resources are not loaded here; the label tests do that themselves.
struct BallFixture : ::testing::Test {
    gyranttest::FakeCameraOperations operations;
    WheelTestRenderer renderer;
    PivotBall ball;
    CameraParameters camera = gyranttest::frontCamera();

    void SetUp() override
    {
        ball.cameraOperations = &operations;
        ball.renderer = &renderer;
    }
};

} // namespace pivotballtest

using pivotballtest::BallFixture;

TEST_F(BallFixture, SizedToTheViewAtThePivotAndFadingAsTheCameraClosesIn)
{
    ball.SetPosition(Vector3(0, 0, 0));
    ball.UpdateRadius(camera); // view 20 x 20 at depth 10
    // A fortieth of the view's side: 20 / 40 = 0.5.
    EXPECT_NEAR(ball.GetRadius(), 0.5, 1e-9);
    ball.UpdateFade(camera);
    EXPECT_FLOAT_EQ(ball.GetInnerSphere()->material.opacity, 1.0f);
    CameraParameters close = camera;
    close.eye = Vector3(0, 0, 1); // the view shrinks to a tenth
    // Only the fade is worked out again; the radius stays the 0.5 found at depth 10, so the ball
    // now fills far more of the view.
    ball.UpdateFade(close);
    // sin(-0.1 pi) is about -0.309, which makes the opacity about 0.345.
    EXPECT_FLOAT_EQ(ball.GetInnerSphere()->material.opacity, float((std::sin((0.4 - 0.5) * 3.14159265358979) + 1) / 2));
    PivotBall empty;
    empty.UpdateFade(camera); // radius 0: fully transparent
    EXPECT_FLOAT_EQ(empty.GetInnerSphere()->material.opacity, 0.0f);
}

TEST_F(BallFixture, ALabelBehindTheEyeGoesOffScreen)
{
    ASSERT_TRUE(ball.LoadResources());
    DynamicIcon2D* label = ball.GetLabelIcon();
    ASSERT_NE(label, nullptr);
    // The eye is at z = 10 and looks towards the origin, so z = 20 lies at its back.
    ball.SetPosition(Vector3(0, 0, 20)); // behind the eye
    ball.PlaceLabel(camera, 800, 600);
    EXPECT_LT(label->Centre().x, 0.0);
    EXPECT_LT(label->Centre().y, 0.0);
    ball.SetPosition(Vector3(0, 0, 0));
    ball.PlaceLabel(camera, 800, 600);
    EXPECT_NEAR(label->Centre().x, 400.0, 1e-9);
    // The pivot projects to (400, 300), and a larger y is higher up in these coordinates.
    EXPECT_GT(label->Centre().y, 300.0) << "just above the ball";
    EXPECT_TRUE(ball.ReleaseResources());
    EXPECT_EQ(ball.GetLabelIcon(), nullptr);
}

TEST_F(BallFixture, SetLabelSwapsTheIconOnlyForAnotherId)
{
    ball.LoadResources();
    DynamicIcon2D* pivotLabel = ball.GetLabelIcon();
    ball.SetLabel(42);
    EXPECT_EQ(ball.GetLabelIcon(), pivotLabel);
    // Setting the id already shown must not acquire the icon again, which would leave a count of
    // 2.
    EXPECT_EQ(renderer.iconRefCounts[42], 1u);
    ball.SetLabel(40);
    EXPECT_NE(ball.GetLabelIcon(), nullptr);
    // Looks for the entry first, because operator[] would insert one. An erased entry and a count
    // of zero both pass.
    EXPECT_EQ(renderer.iconRefCounts.count(42) ? renderer.iconRefCounts[42] : 0u, 0u);
    ball.ReleaseResources();
}

TEST_F(BallFixture, HideAfterNeedsAShownBallAndHidesWhenItsTimerFires)
{
    oriv::test::app();
    EXPECT_FALSE(ball.HideAfter(0.5));
    // A refused call must not leave the timer running, or it could hide a ball shown later.
    EXPECT_FALSE(ball.GetHideTimer()->IsRunning());
    ball.SetVisible(true);
    EXPECT_TRUE(ball.HideAfter(0.05));
    EXPECT_TRUE(ball.IsVisible());
    ASSERT_TRUE(oriv::test::waitFor([&] { return !ball.IsVisible(); }));
    EXPECT_GT(operations.updateRequests, 0);
    ball.SetVisible(true);
    // With no delay the ball is hidden before the call returns, so nothing is waited for.
    EXPECT_TRUE(ball.HideAfter(0.0));
    EXPECT_FALSE(ball.IsVisible());
}
