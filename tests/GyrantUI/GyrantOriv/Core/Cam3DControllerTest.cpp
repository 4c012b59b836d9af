// The 3-D mouse controller, driven with synthetic axis and button input:
// the motion filter, the motion's life over the 3-D mouse operation, the
// perspective check of walk and fly, the pivot ball while rotating, and the
// button commands.

#include "../Widgets/ToolbarTestRenderer.h"
#include "FakeCameraOperations.h"

#include <GyrantUI/GyrantOriv/Core/AnimationClock.h>
#include <GyrantUI/GyrantOriv/Core/ApplicationParameters.h>
#include <GyrantUI/GyrantOriv/Core/Cam3DController.h>
#include <GyrantUI/GyrantOriv/Core/Cam3DControllerObserver.h>
#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/Operation.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>

#include <gtest/gtest.h>

#include <vector>

using namespace Gyrant;
using gyranttest::FakeCameraOperations;

namespace cam3dcontrollertest {

// Keeps the notifications in arrival order, one vector per kind, so a test can compare a whole
// sequence at once. A motion is stored as tx, ty, tz, rx, ry, rz, so motions[1][0] is the x
// translation of the second event.
class RecordingCam3DObserver : public Cam3DControllerObserver {
public:
    void OnMotion(double tx, double ty, double tz, double rx, double ry, double rz) override
    {
        motions.push_back({tx, ty, tz, rx, ry, rz});
    }
    void OnButtonDown(int command) override { downs.push_back(command); }
    void OnButtonUp(int command) override { ups.push_back(command); }
    void OnModeChanged(int mode) override { modes.push_back(mode); }

    std::vector<std::vector<double>> motions;
    std::vector<int> downs, ups, modes;
};

class Cam3DControllerTest : public ::testing::Test {
protected:
    // Both cameras start equal, and the observer is attached before the test body runs, so it
    // hears the first event too.
    void SetUp() override
    {
        operations.applicationCamera = gyranttest::frontCamera();
        operations.GetCurrentCamera() = operations.applicationCamera;
        controller.cameraOperations = &operations;
        controller.AddObserver(&observer);
    }
    // Members are destroyed in reverse order, the observer first and the operations last. Ending
    // the motion here lets it finish while all three still exist.
    void TearDown() override { controller.EndMotion(); }

    // OnMotion writes the filtered values back into its arguments. Taking the vectors by value
    // gives it copies to change, so callers can pass constants and reuse them for the next push.
    bool Push(Vector3 translation, Vector3 rotation = Vector3())
    {
        return controller.OnMotion(translation, rotation);
    }

    FakeCameraOperations operations;
    Cam3DController controller;
    RecordingCam3DObserver observer;
};

TEST_F(Cam3DControllerTest, MotionIsFilteredByDeadBandSensitivityAndModeFactors)
{
    struct Row {
        int mode;
        bool rotationOn;
        Vector3 translation, rotation;
        Vector3 expectedTranslation, expectedRotation;
    };
    const double unit = 100 * 0.0009; // 105 past the dead band of 5
    // A deflection loses the dead band of 5 and is then scaled: 105 gives 100 * 0.0009 = 0.09.
    // Object mode takes 0.6 of that for translation (0.054) and all of it for rotation. A
    // deflection of exactly 5 or -5 gives 0, and the sign survives. Walk scales translation by 0.1
    // and rotation by 0.2, TwoD drops the rotation, and the last row drops it through the rotation
    // switch.
    const Row rows[] = {
        {Object, true, {105, 0, 0}, {}, {0.054, 0, 0}, {}},
        {Object, true, {-105, 5, -5}, {0, 0, 105}, {-0.054, 0, 0}, {0, 0, unit}},
        {Walk, true, {0, 105, 0}, {105, 0, 0}, {0, 0.1 * unit, 0}, {0.2 * unit, 0, 0}},
        {TwoD, true, {0, 0, 105}, {105, 105, 105}, {0, 0, unit}, {}},
        {Object, false, {0, 0, 0}, {105, 0, 0}, {}, {}},
    };
    for (const Row& row : rows) {
        Cam3DController filter; // no camera operations: nothing moves
        filter.SetMode(row.mode);
        filter.SetRotationEnabled(row.rotationOn);
        Vector3 translation = row.translation;
        Vector3 rotation = row.rotation;
        // The event counts as handled even without camera operations, and the filter still
        // rewrites both vectors, which is what makes it testable alone.
        EXPECT_TRUE(filter.OnMotion(translation, rotation));
        gyranttest::expectVectorNear(translation, row.expectedTranslation, 1e-12);
        gyranttest::expectVectorNear(rotation, row.expectedRotation, 1e-12);
        EXPECT_FALSE(filter.IsActive());
    }
    controller.SetEnabled(false);
    Vector3 t(105, 0, 0), r;
    EXPECT_FALSE(controller.OnMotion(t, r));
    EXPECT_DOUBLE_EQ(t.x, 105.0); // untouched while disabled
}

TEST_F(Cam3DControllerTest, FirstDeflectionBeginsTheMotionAndReleaseEndsIt)
{
    // Both parameters get values before the motion that can be recognised afterwards. The motion
    // overrides them while it runs and must put them back when it ends.
    ApplicationParameters& parameters = operations.GetApplicationParameters();
    parameters.controllerMode = 2;
    parameters.keepUpright = false;
    EXPECT_TRUE(Push({5, -5, 5})); // inside the dead band: nothing starts
    EXPECT_FALSE(controller.IsActive());

    EXPECT_TRUE(Push({105, 0, 0}));
    EXPECT_TRUE(controller.IsActive());
    EXPECT_TRUE(operations.IsOperationActive(Cam3DControllerOperationKind));
    EXPECT_EQ(parameters.controllerMode, Object);
    EXPECT_TRUE(parameters.keepUpright);
    EXPECT_TRUE(Push({105, 0, 0}));
    EXPECT_TRUE(controller.IsActive());

    // A deflection of 3 lies inside the dead band and filters to zero. A zero event ends a running
    // motion, just as it failed to start one above.
    EXPECT_TRUE(Push({3, 0, 0}));
    EXPECT_FALSE(controller.IsActive());
    EXPECT_FALSE(operations.IsOperationActive(Cam3DControllerOperationKind));
    EXPECT_EQ(parameters.controllerMode, 2); // restored
    EXPECT_FALSE(parameters.keepUpright);
    // There were four pushes and four notifications: observers also hear the events that filter to
    // zero. They get filtered values, hence 0.054 for the 105 pushed second.
    ASSERT_EQ(observer.motions.size(), 4u);
    EXPECT_NEAR(observer.motions[1][0], 0.054, 1e-12);

    // Disabling ends a running motion.
    Push({105, 0, 0});
    EXPECT_TRUE(controller.IsActive());
    controller.SetEnabled(false);
    EXPECT_FALSE(controller.IsActive());
}

// The time source is a plain function, so the time it returns lives in a variable that the test
// moves by hand.
double cam3dPivotNow = 0.0;
double cam3dPivotClock()
{
    return cam3dPivotNow;
}

// In object mode the ball shows on the fourth rotating movement (the event
// that began the motion does not count); the first movement without
// rotation starts the idle clock, and one more than 0.5 s later hides it;
// ending the motion hides it at once. Fit to the scene places it at the pivot.
TEST_F(Cam3DControllerTest, ThePivotBallShowsWhileRotatingAndHidesWhenIdleOrEnded)
{
    AnimationClock::SetTimeSource(&cam3dPivotClock);
    cam3dPivotNow = 10.0;
    PivotBall ball;
    ball.SetLabel(7);
    controller.SetPivotBall(&ball);
    // SetUp copied the camera before this change, so only the application camera holds the new
    // pivot. The ball's position below shows that the motion works from it.
    operations.applicationCamera.pivot = Vector3(1, 2, 3);
    const Vector3 spin(0, 0, 105), pan(105, 0, 0);
    EXPECT_TRUE(Push({}, spin)); // begins the motion
    for (int i = 1; i <= 3; ++i) {
        Push({}, spin);
        EXPECT_FALSE(ball.IsVisible()) << "rotating movement " << i;
    }
    Push({}, spin);
    ASSERT_TRUE(ball.IsVisible()) << "the fourth rotating movement";
    // The label was set to 7 above, so 42 can only have been assigned since then.
    EXPECT_EQ(ball.GetLabel(), 42);
    gyranttest::expectVectorNear(ball.GetPosition(), Vector3(1, 2, 3), 1e-6);

    // The clock stands at 10.0 here. The next pushes come at 10.4, within the half second, and at
    // 10.6, beyond it.
    Push(pan); // starts the idle clock
    cam3dPivotNow += 0.4;
    Push(pan);
    EXPECT_TRUE(ball.IsVisible()) << "0.4 s idle";
    cam3dPivotNow += 0.2;
    Push(pan);
    EXPECT_FALSE(ball.IsVisible()) << "0.6 s idle";

    // The motion is still running, so no beginning event is needed and four rotating movements
    // bring the ball back.
    for (int i = 0; i < 4; ++i)
        Push({}, spin);
    ASSERT_TRUE(ball.IsVisible());
    Push({}); // released: the motion ends
    EXPECT_FALSE(controller.IsActive());
    EXPECT_FALSE(ball.IsVisible());

    // Walk mode never shows it.
    controller.SetMode(Walk);
    // Allowing perspective rules out the perspective check as the reason for the hidden ball. Six
    // pushes are one more than object mode needs, which is one to begin and four to show.
    operations.GetApplicationParameters().perspectiveAllowed = true;
    for (int i = 0; i < 6; ++i)
        Push({}, spin);
    EXPECT_FALSE(ball.IsVisible());
    controller.EndMotion();
    controller.SetMode(Object);

    operations.GetCurrentCamera().pivot = Vector3(-4, 5, 6);
    EXPECT_TRUE(controller.FitToScene());
    gyranttest::expectVectorNear(ball.GetPosition(), operations.GetCurrentCamera().pivot);
    operations.EndShot(); // while the controller, its observer, lives
    // The ball is local to this test, while the controller lives on into TearDown and ends its
    // motion there, so the ball must be detached first. The time source is shared state and is
    // reset for the tests that follow.
    controller.SetPivotBall(nullptr);
    AnimationClock::SetTimeSource(nullptr);
}

// With an orthographic camera and perspective refused, a push in fly mode is still handled, but it
// only puts up that mode's warning icon: no motion starts and the observers hear nothing. Once
// perspective is allowed, a walk push clears the icon, switches the application camera to
// projection 0 and starts the motion.
TEST_F(Cam3DControllerTest, WalkAndFlyNeedAPerspectiveCamera)
{
    DynamicIcon2D walkWarning(106), flyWarning(107);
    controller.walkWarningIcon = &walkWarning;
    controller.flyWarningIcon = &flyWarning;
    operations.GetCurrentCamera().projection = 1;
    ApplicationParameters& parameters = operations.GetApplicationParameters();

    parameters.perspectiveAllowed = false;
    controller.SetMode(Fly);
    EXPECT_TRUE(Push({0, 0, 105}));
    EXPECT_EQ(controller.hudIcon, &flyWarning);
    EXPECT_FALSE(controller.IsActive());
    EXPECT_TRUE(observer.motions.empty());
    toolbartest::RecordingRenderer renderer;
    controller.SetRenderer(&renderer);
    flyWarning.SetSize(100, 20);
    EXPECT_TRUE(controller.Render()); // bottom centre of the view
    ASSERT_EQ(renderer.dynamicImages.size(), 1u);
    EXPECT_EQ(renderer.dynamicImages[0].texture, 107);
    EXPECT_DOUBLE_EQ(renderer.dynamicImages[0].centre.x, parameters.viewportWidth * 0.5);
    EXPECT_DOUBLE_EQ(renderer.dynamicImages[0].centre.y, 20.0);
    // The renderer is local, so the controller must let go of it before the test ends.
    controller.SetRenderer(nullptr);

    parameters.perspectiveAllowed = true;
    controller.SetMode(Walk);
    EXPECT_TRUE(Push({0, 0, 105}));
    EXPECT_EQ(controller.hudIcon, nullptr);
    EXPECT_TRUE(controller.IsActive());
    EXPECT_EQ(operations.applicationCamera.projection, 0);
    EXPECT_EQ(observer.modes, (std::vector<int>{Fly, Walk}));
}

TEST_F(Cam3DControllerTest, ButtonsRunTheirCommandsAndTellTheObservers)
{
    EXPECT_FALSE(controller.OnButtonDown(1)); // no command
    // Command 22 is refused, while 12, 21 and 1 are accepted. Assigning a command does not notify
    // the observers.
    EXPECT_FALSE(controller.SetButtonCommand(1, 22));
    EXPECT_TRUE(controller.SetButtonCommand(1, 12));
    EXPECT_TRUE(controller.SetButtonCommand(2, 21));
    EXPECT_TRUE(controller.SetButtonCommand(3, 1));
    EXPECT_TRUE(observer.downs.empty());

    EXPECT_TRUE(controller.OnButtonDown(1)); // only the observers
    EXPECT_FALSE(operations.IsShotActive());
    EXPECT_TRUE(controller.OnButtonUp(1));
    // Observers receive the command, not the button: releasing button 1 reports 12.
    EXPECT_EQ(observer.ups, std::vector<int>{12});

    // Walk is set first so that the toggle has a mode to return to. Command 21 on button 2 enters
    // TwoD, and the direct toggle goes back to Walk.
    controller.SetMode(Walk);
    EXPECT_TRUE(controller.OnButtonDown(2));
    EXPECT_EQ(controller.GetSettings().mode, TwoD);
    controller.ToggleTwoD();
    EXPECT_EQ(controller.GetSettings().mode, Walk);
    // Mode 7 leaves the stored mode at Walk, yet the observers are told 7, as the recorded list
    // shows.
    controller.SetMode(7);
    EXPECT_EQ(controller.GetSettings().mode, Walk);
    EXPECT_EQ(observer.modes, (std::vector<int>{Walk, TwoD, Walk, 7}));

    EXPECT_EQ(controller.GetAlignedFace(), 4); // looking down -z: along -(front x up)
    EXPECT_TRUE(controller.OnButtonDown(3)); // align to the top face
    EXPECT_TRUE(operations.IsShotActive());
    EXPECT_EQ(observer.downs, (std::vector<int>{12, 21, 1}));
    EXPECT_TRUE(controller.IsEnabled());
    operations.EndShot();
}

} // namespace cam3dcontrollertest
