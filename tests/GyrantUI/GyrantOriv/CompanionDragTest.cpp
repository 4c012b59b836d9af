// The view manager with a wheel: the middle button pans (orbits with
// Shift, switching on the fly), the scroll wheel zooms until it goes idle,
// only while a wheel that allows it is shown; and the view manager's own
// pivot ball marks the pivot during an orbit.

#include "Core/FakeCameraOperations.h"
#include "WheelFixture.h"
#include "WheelTestRenderer.h"

#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>
#include <GyrantUI/GyrantOriv/Tools/OrbitTool.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

using namespace Gyrant;

namespace companiontest {

// Plays mouse, wheel and key events into a ViewManager that shares a Tillora wheel, then checks
// the drag flags, the camera and the pivot ball. The fixture joins the manager to fake camera
// operations and a test renderer, so a test reads the resulting camera straight from
// operations.applicationCamera. Events alone are not enough: time passes only through frame(),
// which updates the operations and renders the manager. A test therefore shows a wheel, sends a
// press, steps moves with frames between them, and releases before it starts the next gesture.
constexpr int companionWidth = 800;
constexpr int companionHeight = 600;

// The manager is declared last and so destroyed first, while the wheel, renderer and operations it
// was given pointers to still exist.
struct CompanionFixture : ::testing::Test {
    gyranttest::FakeClock clock;
    gyranttest::FakeCameraOperations operations;
    WheelTestRenderer renderer;
    Tillora wheel;
    ViewManager manager;

    void SetUp() override
    {
        oriv::test::app(); // the wheels' pictures are painted with fonts
        operations.applicationCamera = gyranttest::frontCamera();
        wheel.GetParameters().firstContactDisabled = true;
        manager.SetCameraOperations(&operations);
        manager.SetRenderer(&renderer);
        manager.SetTillora(&wheel);
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(manager.StartUp());
        manager.SetViewportSize(companionWidth, companionHeight);
    }
    void TearDown() override
    {
        manager.ShutDown();
        manager.SetTillora(nullptr);
    }
    // Shows a wheel centred on (200, 150), out of the way of the drags.
    void show(int type)
    {
        wheel.Show(type);
        // The check for null matters because tests also pass 8, which shows no wheel.
        if (TrackMenu* menu = wheel.GetWheel(type))
            menu->SetPosition(200, 150);
    }
    // Advances the fake clock and the operations' own clock by the same amount, so that whatever
    // reads either one sees the same time pass. Update comes before Render, so the frame is drawn
    // after the operations have taken the new time.
    void frame(double seconds = 0.05)
    {
        clock.Advance(seconds);
        operations.clock += seconds;
        operations.Update(operations.clock);
        manager.Render(true);
    }
    void moveTo(int x, int y)
    {
        manager.OnMouseMove(x, y);
        frame();
    }
    // Normalised, so that it tells turning from moving: a pan shifts eye and target together and
    // leaves it unchanged.
    Vector3 direction() const
    {
        Vector3 d = operations.applicationCamera.target - operations.applicationCamera.eye;
        d.Normalize();
        return d;
    }
};

} // namespace companiontest

using companiontest::CompanionFixture;

TEST_F(CompanionFixture, TheMiddleButtonPansAndShiftTurnsThePanIntoAnOrbitAndBack)
{
    show(2); // the full navigation wheel
    const CameraParameters start = operations.applicationCamera;
    moveTo(500, 300);
    ASSERT_TRUE(manager.OnMiddleButtonDown(500, 300));
    EXPECT_TRUE(manager.panDragActive);
    // Six moves of 10 pixels, each with its own 0.05 s frame, so the drag covers 60 pixels in 0.3
    // s.
    for (int x = 510; x <= 560; x += 10)
        moveTo(x, 300);
    const CameraParameters panned = operations.applicationCamera;
    EXPECT_GT((panned.eye - start.eye).Length(), 1e-6) << "the pan moved the camera";
    gyranttest::expectVectorNear(direction(), Vector3(0, 0, -1), 1e-9);

    // Shift during the pan: an orbit about the pivot, marked by the ball.
    manager.OnKeyDown(0);
    EXPECT_FALSE(manager.panDragActive);
    EXPECT_TRUE(manager.orbitDragActive);
    // Must stop the test on null, since the next lines dereference the ball.
    ASSERT_NE(manager.pivotBall, nullptr);
    EXPECT_TRUE(manager.pivotBall->IsVisible()) << "the pivot shows while orbiting";
    for (int x = 570; x <= 620; x += 10)
        moveTo(x, 300);
    // Both vectors have unit length, so the dot product is the cosine of the angle between them:
    // below 0.999 means a turn of more than about 2.6 degrees.
    EXPECT_LT(direction().Dot(Vector3(0, 0, -1)), 0.999) << "the orbit turned the camera";

    manager.OnKeyUp(0);
    EXPECT_TRUE(manager.panDragActive) << "back to panning";
    EXPECT_FALSE(manager.orbitDragActive);
    EXPECT_FALSE(manager.pivotBall->IsVisible());

    EXPECT_TRUE(manager.OnMiddleButtonUp(620, 300));
    EXPECT_FALSE(manager.panDragActive || manager.orbitDragActive || manager.zoomDragActive);
    EXPECT_FALSE(operations.GetApplicationParameters().navigationActive);
    // Taken after the release, so the comparison below covers only the move to x = 700.
    const CameraParameters after = operations.applicationCamera;
    moveTo(700, 300);
    EXPECT_TRUE(CamerasEqual(&after, &operations.applicationCamera)) << "moves after the release do nothing";
}

TEST_F(CompanionFixture, NoCompanionDragWithoutAWheelThatAllowsIt)
{
    struct Case {
        int shown;
        bool middle;
    };
    // 8: no wheel shown; 1: the basic tour-building wheel keeps the view's own.
    for (const Case& c : {Case{8, false}, Case{1, false}, Case{0, true}, Case{3, true}}) {
        show(c.shown);
        // The return value tells whether the manager took the event; false leaves it to the view.
        EXPECT_EQ(manager.OnMiddleButtonDown(500, 300), c.middle) << "wheel " << c.shown;
        EXPECT_EQ(manager.OnMiddleButtonUp(500, 300), c.middle) << "wheel " << c.shown;
        EXPECT_EQ(manager.OnMouseWheel(500, 300, 120), c.middle) << "wheel " << c.shown;
        // An accepted scroll step starts a zoom that outlasts the call; ending it here keeps it
        // out of the next case.
        manager.EndCompanionDrag();
    }
    // A left press in progress keeps the middle button for the view.
    show(2);
    manager.OnLeftButtonDown(500, 300);
    EXPECT_FALSE(manager.OnMiddleButtonDown(500, 300));
    manager.OnMiddleButtonUp(500, 300);
    manager.OnLeftButtonUp(500, 300);
}

TEST_F(CompanionFixture, TheScrollWheelZoomsUntilItGoesIdle)
{
    show(2);
    // The centre of the 800 by 600 viewport, clear of the wheel at (200, 150).
    moveTo(400, 300);
    const double before = (operations.applicationCamera.target - operations.applicationCamera.eye).Length();
    const Vector3 eyeBefore = operations.applicationCamera.eye;
    ASSERT_TRUE(manager.OnMouseWheel(400, 300, 120));
    EXPECT_TRUE(manager.zoomDragActive);
    EXPECT_TRUE(operations.GetApplicationParameters().navigationActive) << "the view keeps redrawing";
    EXPECT_TRUE(manager.OnMouseWheel(400, 300, 120)) << "further steps go to the running zoom";
    frame();
    EXPECT_GT((operations.applicationCamera.eye - eyeBefore).Length(), 1e-6) << "the camera moved";
    // The distance from eye to target must change too; a pan would move the eye but keep that
    // distance.
    EXPECT_NE((operations.applicationCamera.target - operations.applicationCamera.eye).Length(), before);
    // The left operand runs first, so the flag is read after the press has been handled.
    EXPECT_FALSE(manager.OnMiddleButtonDown(400, 300) && manager.zoomDragActive)
        << "a middle press ends the wheel zoom before its pan";
    // Ends the middle press, so that the scroll step below starts a zoom of its own.
    manager.OnMiddleButtonUp(400, 300);

    ASSERT_TRUE(manager.OnMouseWheel(400, 300, 120));
    // At most 20 frames of 0.1 s, or 2 s, well past the half second of idling; a zoom that never
    // ended would fail the check below instead of looping forever.
    for (int i = 0; i < 20 && manager.zoomDragActive; ++i)
        frame(0.1);
    EXPECT_FALSE(manager.zoomDragActive) << "half a second without steps ends it";
    EXPECT_FALSE(operations.GetApplicationParameters().navigationActive);
}

TEST_F(CompanionFixture, TheRegisteredOrbitToolShowsTheViewManagersPivotBall)
{
    ASSERT_NE(manager.pivotBall, nullptr);
    EXPECT_EQ(wheel.GetPivotBall(), manager.pivotBall) << "the wheel shares it";
    auto* orbit = new OrbitTool();
    ASSERT_TRUE(manager.RegisterTool(5, orbit));
    ASSERT_TRUE(manager.ActivateTool(5));
    EXPECT_TRUE(manager.OnLeftButtonDown(400, 300));
    EXPECT_TRUE(manager.pivotBall->IsVisible());
    // The ball has to sit at the camera's current pivot, not merely be visible.
    gyranttest::expectVectorNear(manager.pivotBall->GetPosition(), operations.applicationCamera.pivot);
    EXPECT_GT(manager.pivotBall->GetRadius(), 0.0);
    moveTo(450, 300);
    EXPECT_TRUE(manager.OnLeftButtonUp(450, 300));
    EXPECT_FALSE(manager.pivotBall->IsVisible());
}

TEST_F(CompanionFixture, ADragOnAWheelWedgeKeepsTheViewRedrawingUntilTheRelease)
{
    show(2);
    // The wedge's position is asked of the shown wheel, so the test holds no pixel coordinates of
    // its own for it.
    const Vector2 orbit = wheeltest::keyPointOf(wheel.GetShownWheel(), wheeltest::fullOrbit);
    moveTo(int(orbit.x), int(orbit.y));
    EXPECT_FALSE(operations.GetApplicationParameters().navigationActive) << "hovering is no drag";
    ASSERT_TRUE(manager.OnLeftButtonDown(int(orbit.x), int(orbit.y)));
    for (int i = 1; i <= 3; ++i) {
        moveTo(int(orbit.x) + 10 * i, int(orbit.y));
        // Checked after every move, since a flag that dropped out midway and came back would go
        // unnoticed at the end.
        EXPECT_TRUE(operations.GetApplicationParameters().navigationActive) << "move " << i;
    }
    manager.OnLeftButtonUp(int(orbit.x) + 30, int(orbit.y));
    EXPECT_FALSE(operations.GetApplicationParameters().navigationActive);
    // Ten pixels beyond the release point: with the button up, a further move must not start the
    // drag again.
    moveTo(int(orbit.x) + 40, int(orbit.y));
    EXPECT_FALSE(operations.GetApplicationParameters().navigationActive);
}
