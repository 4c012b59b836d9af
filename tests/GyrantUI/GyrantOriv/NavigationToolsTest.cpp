// The navigation tools standalone on a real camera core: click and drag
// zoom, the wheel zoom, rectangle zoom, sliding, constrained orbit, centring
// and look-at.

#include "Core/FakeCameraOperations.h"
#include "WheelTestRenderer.h"

#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/RewindHistory.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>
#include <GyrantUI/GyrantOriv/Tools/CenterTool.h>
#include <GyrantUI/GyrantOriv/Tools/LookAtTool.h>
#include <GyrantUI/GyrantOriv/Tools/LookMoveTool.h>
#include <GyrantUI/GyrantOriv/Tools/MouseWheelZoomTool.h>
#include <GyrantUI/GyrantOriv/Tools/OrbitTool.h>
#include <GyrantUI/GyrantOriv/Tools/RectZoomTool.h>
#include <GyrantUI/GyrantOriv/Tools/WalkTool.h>
#include <GyrantUI/GyrantOriv/Tools/ZoomTool.h>

#include <gtest/gtest.h>

#include <vector>

using namespace Gyrant;

namespace navtooltest {

// Records the shots the tools start, besides starting them.
class ShotLogOperations : public gyranttest::FakeCameraOperations {
public:
    bool StartZoomShot(const ZoomShot::Parameters& p) override
    {
        // Logged before the base is called, so a shot the base turns down still counts as one the
        // tool asked for. The other three overrides keep the same order.
        zooms.push_back(p);
        return FakeCameraOperations::StartZoomShot(p);
    }
    bool StartCenterShot(const CenterShot::Parameters& p) override
    {
        centres.push_back(p);
        return FakeCameraOperations::StartCenterShot(p);
    }
    bool StartLookAtShot(const LookAtShot::Parameters& p) override
    {
        lookAts.push_back(p);
        return FakeCameraOperations::StartLookAtShot(p);
    }
    bool StartZoomRectShot(const ZoomRectShot::Parameters& p) override
    {
        rects.push_back(p);
        return FakeCameraOperations::StartZoomRectShot(p);
    }
    std::vector<ZoomShot::Parameters> zooms;
    std::vector<CenterShot::Parameters> centres;
    std::vector<LookAtShot::Parameters> lookAts;
    std::vector<ZoomRectShot::Parameters> rects;
};

// The ball and the tools are given plain addresses of these members. The ball is declared last and
// so is destroyed first, and each tool is a local of its test body, gone before the fixture is.
struct ToolFixture : ::testing::Test {
    ShotLogOperations operations;
    WheelTestRenderer renderer;
    RewindHistory history;
    PivotBall ball;

    void SetUp() override
    {
        operations.applicationCamera = gyranttest::frontCamera();
        // An 800 x 600 view puts (400, 300) at its centre, where most presses below land, and
        // gives the 4:3 aspect the rectangle test counts on.
        operations.GetApplicationParameters().viewportWidth = 800;
        operations.GetApplicationParameters().viewportHeight = 600;
        ball.cameraOperations = &operations;
        ball.renderer = &renderer;
        renderer.mouseoverSurface = true;
    }
    // Needed before the first event of every tool: the tests construct their tools bare and set
    // the shared camera, renderer, history and ball only here.
    void arm(Tool& tool)
    {
        tool.SetCameraOperations(&operations);
        tool.SetRenderer(&renderer);
        tool.SetRewindHistory(&history);
        tool.SetPivotBall(&ball);
    }
    // Plays n frames of 0.05 s, so 20 frames make one second. The camera core is updated before
    // the tool renders, which lets the tool see the state of that same frame, including a shot
    // that has just ended.
    void frames(Tool& tool, int n)
    {
        for (int i = 0; i < n; ++i) {
            operations.clock += 0.05;
            operations.Update(operations.clock);
            tool.Render();
        }
    }
};

} // namespace navtooltest

using navtooltest::ToolFixture;

TEST_F(ToolFixture, AZoomClickStepsInByAThirdOrOutByHalfAndADragZoomsAtOnce)
{
    const struct {
        bool shift;
        int direction;
        double factor;
    } clicks[] = {{false, ZoomIn, 1.0 / 3.0}, {true, ZoomOut, 0.5}};
    for (const auto& c : clicks) {
        ZoomTool tool;
        arm(tool);
        if (c.shift)
            tool.OnKeyDown(0);
        // The log is shared by both rows while the tool is new in each, so it must be emptied for
        // the size check to count this click alone.
        operations.zooms.clear();
        EXPECT_TRUE(tool.OnButtonDown(400, 300));
        EXPECT_TRUE(tool.OnButtonUp(400, 300));
        ASSERT_EQ(operations.zooms.size(), 1u);
        EXPECT_EQ(operations.zooms[0].direction, c.direction);
        EXPECT_DOUBLE_EQ(operations.zooms[0].factor, c.factor);
        EXPECT_DOUBLE_EQ(operations.zooms[0].duration, 0.5);
        EXPECT_TRUE(tool.IsBusy());
        EXPECT_TRUE(tool.OnButtonDown(400, 300)) << "a press during the shot is swallowed";
        // One second of frames, well past the 0.5 s the shot lasts.
        frames(tool, 20);
        EXPECT_FALSE(tool.IsBusy());
        EXPECT_FALSE(ball.IsVisible());
        tool.OnButtonUp(400, 300);
    }
    // A drag threshold of 4: 4 pixels is a click, 5 a drag.
    for (int moved : {4, 5}) {
        ZoomTool tool;
        arm(tool);
        tool.dragThreshold = 4;
        operations.zooms.clear();
        tool.OnButtonDown(400, 300);
        tool.OnMouseMove(400, 300 + moved);
        tool.OnButtonUp(400, 300 + moved);
        // The threshold is inclusive: 300 to 304 is still a click and starts one shot, 300 to 305
        // is a drag and starts none.
        EXPECT_EQ(operations.zooms.size(), moved == 4 ? 1u : 0u) << moved;
        // Ends the click's shot by hand, as no frames are played here; otherwise it would still be
        // running when the next tool is pressed.
        operations.EndShot();
    }
}

TEST_F(ToolFixture, WheelStepsThatCancelLeaveTheCameraAndTheZoomEndsAfterHalfASecond)
{
    // Two clocks are at work: operations.clock moves the camera, while this one drives the time
    // after which the tool's Render ends the wheel zoom.
    gyranttest::FakeClock clock;
    MouseWheelZoomTool tool;
    arm(tool);
    const CameraParameters before = operations.applicationCamera;
    EXPECT_TRUE(tool.OnMouseWheel(400, 300, 120));
    // One step of 120 and one of -120 add up to zero, so the eye has to stay where it was even
    // though a zoom is running.
    EXPECT_TRUE(tool.OnMouseWheel(400, 300, -120));
    EXPECT_TRUE(tool.OnButtonDown(10, 10)) << "buttons are swallowed while a wheel zoom runs";
    operations.clock += 0.1;
    operations.Update(operations.clock);
    gyranttest::expectVectorNear(operations.applicationCamera.eye, before.eye, 1e-9);
    clock.Advance(0.4);
    tool.Render();
    EXPECT_TRUE(tool.active);
    // 0.4 s was short of the half second; with this 0.2 s the total is 0.6 s and the next Render
    // ends the zoom.
    clock.Advance(0.2);
    tool.Render();
    EXPECT_FALSE(tool.active);
    // Ending must also take the operation off the camera core, not just clear the tool's flag.
    EXPECT_EQ(operations.GetOperation(ZoomOperationKind), nullptr);
    EXPECT_FALSE(tool.OnButtonDown(10, 10));
}

TEST_F(ToolFixture, ACentredRectangleKeepsTheViewsAspectAndEscapeDropsIt)
{
    RectZoomTool tool;
    arm(tool);
    tool.OnButtonDown(400, 300);
    tool.OnKeyDown(1); // centred
    tool.OnMouseMove(480, 310); // wide: the height grows to the view's 4:3
    // The pointer is 80 pixels from the centre, so the width is 2 x 80 = 160. The height follows
    // from 160 x 3 / 4 = 120, not from the 10 pixels moved vertically.
    EXPECT_DOUBLE_EQ(tool.right - tool.left, 160.0);
    EXPECT_DOUBLE_EQ(tool.top - tool.bottom, 120.0);
    tool.OnMouseMove(900, 300); // larger than the view: cut to it
    // The pointer is 500 pixels out, which would make 1000 x 750; the cut keeps the aspect as well
    // as the size.
    EXPECT_DOUBLE_EQ(tool.right - tool.left, 800.0);
    EXPECT_DOUBLE_EQ(tool.top - tool.bottom, 600.0);
    tool.OnKeyDown(8);
    EXPECT_FALSE(tool.active);
    // The button is still down after the key dropped the rectangle, so this release must not start
    // a shot.
    tool.OnButtonUp(900, 300);
    EXPECT_TRUE(operations.rects.empty());

    // Corners: a valid rectangle flies the view into it.
    tool.OnKeyUp(1);
    // The centring key was let go first, so the press is now a corner. The rectangle spans 200 x
    // 150 pixels, which is already 4:3.
    tool.OnButtonDown(300, 200);
    tool.OnMouseMove(500, 350);
    EXPECT_TRUE(tool.OnButtonUp(500, 350));
    ASSERT_EQ(operations.rects.size(), 1u);
    EXPECT_DOUBLE_EQ(operations.rects[0].duration, 0.75);
    EXPECT_GT(operations.rects[0].offsetForward, 0.0);
    EXPECT_TRUE(tool.IsBusy());
}

TEST_F(ToolFixture, SlideKeysMoveByTheTruncatedSpeed)
{
    LookMoveTool tool;
    arm(tool);
    tool.speed = 0.0004; // 0.4 truncates to no motion
    ASSERT_TRUE(tool.OnButtonDown(400, 300));
    EXPECT_TRUE(tool.OnKeyDown(3));
    frames(tool, 3);
    // The press and the key were both accepted, yet the eye has not moved after three frames.
    gyranttest::expectVectorNear(operations.applicationCamera.eye, gyranttest::frontCamera().eye, 1e-12);
    EXPECT_FALSE(tool.OnKeyDown(7)) << "not a slide key";
    tool.speed = 1.0;
    // The key is pressed anew after the speed change, so the check does not rest on a held key
    // picking up the new speed.
    tool.OnKeyUp(3);
    tool.OnKeyDown(3);
    frames(tool, 3);
    EXPECT_LT(operations.applicationCamera.eye.z, 10.0) << "Up slides forward";
    tool.OnButtonUp(400, 300);
    // Key 3 is still down here; letting go of the button alone has to end the slide.
    EXPECT_EQ(operations.GetOperation(SlideOperationKind), nullptr);
}

TEST_F(ToolFixture, AConstrainedOrbitIgnoresVerticalMotion)
{
    OrbitTool tool;
    arm(tool);
    tool.constrained = true;
    tool.OnButtonDown(400, 300);
    EXPECT_TRUE(ball.IsVisible());
    // Moves 150 pixels vertically and none sideways, so with the constraint on nothing is left to
    // turn the camera.
    tool.OnMouseMove(400, 450);
    frames(tool, 3);
    gyranttest::expectVectorNear(operations.applicationCamera.eye, gyranttest::frontCamera().eye, 1e-9);
    tool.OnButtonUp(400, 450);
    EXPECT_FALSE(operations.GetApplicationParameters().useOrbitAxes) << "the fixed axes are given back";
    EXPECT_FALSE(ball.IsVisible());
}

TEST_F(ToolFixture, CentringGlidesToTheSurfaceAndAReleaseOverNothingRestoresThePivot)
{
    CenterTool tool(42);
    arm(tool);
    // A pivot well off the ground, so that one left behind by the drag could not be mistaken for
    // the old one.
    operations.applicationCamera.pivot = Vector3(3, 3, 3);
    tool.OnButtonDown(400, 300);
    tool.OnMouseMove(900, 300); // outside the view
    // The release is reported as handled although it starts no shot.
    EXPECT_TRUE(tool.OnButtonUp(900, 300));
    gyranttest::expectVectorNear(operations.applicationCamera.pivot, Vector3(3, 3, 3));
    EXPECT_TRUE(operations.centres.empty());
    EXPECT_FALSE(tool.IsBusy());

    tool.OnButtonDown(400, 300);
    EXPECT_TRUE(tool.OnButtonUp(400, 300));
    ASSERT_EQ(operations.centres.size(), 1u);
    EXPECT_NEAR(operations.centres[0].centre.z, 0.0, 1e-9) << "on the ground under the pointer";
    EXPECT_TRUE(tool.IsBusy());
    EXPECT_TRUE(tool.OnButtonDown(400, 300)) << "a press is taken while the shot animates";
    tool.OnButtonUp(400, 300);
    frames(tool, 20);
    EXPECT_FALSE(tool.IsBusy());
}

TEST_F(ToolFixture, ALookAtClickFacesTheSurfaceAndAReleaseElsewhereCancels)
{
    LookAtTool tool;
    arm(tool);
    tool.OnButtonDown(400, 300);
    // One pixel away from the press is enough to cancel; unlike the zoom tool's click, no
    // threshold is set here.
    tool.OnButtonUp(401, 300);
    EXPECT_TRUE(operations.lookAts.empty());
    EXPECT_FALSE(tool.active);

    tool.OnButtonDown(400, 300);
    tool.OnButtonUp(400, 300);
    ASSERT_EQ(operations.lookAts.size(), 1u);
    // The direction points from the surface back along z, the side on which the front camera
    // stands.
    gyranttest::expectVectorNear(operations.lookAts[0].viewFrom, Vector3(0, 0, 1));
    EXPECT_DOUBLE_EQ(operations.lookAts[0].duration, 0.75);
    // The eye starts 10 units from the ground, so keeping its distance would give 10 here, not 1.
    EXPECT_DOUBLE_EQ(operations.lookAts[0].distance, 1.0) << "no farther than the scene radius";
    EXPECT_TRUE(tool.IsBusy());
    tool.OnButtonDown(400, 300);
    EXPECT_FALSE(tool.active) << "a second press during the shot is refused";
    // 30 frames make 1.5 s, twice the shot's 0.75 s.
    frames(tool, 30);
    EXPECT_FALSE(tool.IsBusy());
    EXPECT_GE(renderer.highlightEnds, 1);
}

TEST_F(ToolFixture, WalkKeysWorkOnlyWhileWalkingAndShortIntervalsRecordNothing)
{
    WalkTool tool;
    arm(tool);
    EXPECT_FALSE(tool.OnKeyDown(3)) << "no walk";
    tool.recordInterval = 0.5;
    ASSERT_TRUE(tool.OnButtonDown(100, 100));
    // The press at (100, 100) moves the cursor to the middle column of the 800 pixel view,
    // wherever the button went down. The release below is sent from that place.
    EXPECT_EQ(renderer.cursorMoves.back(), (std::pair<int, int>(400, 120)));
    EXPECT_TRUE(tool.OnKeyDown(3));
    // Counted after the press, so an entry made by starting the walk does not disturb the
    // comparison.
    const int entries = history.Size();
    // The steps are 0.05 s each, far below the recording interval of 0.5 s.
    frames(tool, 10);
    EXPECT_EQ(history.Size(), entries);
    EXPECT_GT(operations.applicationCamera.eye.y, 0.0) << "Up raises the walk";
    tool.OnKeyUp(3);
    tool.OnButtonUp(400, 120);
    EXPECT_EQ(operations.GetOperation(FlyOperationKind), nullptr);

    // Walking is refused where the camera may not turn perspective.
    operations.applicationCamera.projection = 1;
    operations.GetApplicationParameters().perspectiveAllowed = false;
    Icon2D warning;
    tool.warningIcon = &warning;
    // The press is still taken, so it goes no further, but no walk begins and the centre icon
    // becomes the warning.
    EXPECT_TRUE(tool.OnButtonDown(100, 100));
    EXPECT_FALSE(tool.walking);
    EXPECT_EQ(tool.centreIcon, &warning);
    EXPECT_TRUE(tool.OnButtonUp(100, 100));
}
