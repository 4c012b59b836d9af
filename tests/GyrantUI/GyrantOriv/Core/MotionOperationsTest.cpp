#include <GyrantUI/GyrantOriv/Core/Cam3DControllerOperation.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/FlyOperation.h>
#include <GyrantUI/GyrantOriv/Core/ZoomOperation.h>

#include "FakeCameraOperations.h"

#include <cmath>

using namespace Gyrant;
using gyranttest::expectVectorNear;
using gyranttest::FakeCameraOperations;
using gyranttest::frontCamera;

namespace {

struct MotionTestView {
    FakeCameraOperations ops;
    explicit MotionTestView(const CameraParameters& camera = frontCamera())
    {
        ops.applicationCamera = camera;
        ops.GetApplicationParameters().viewportWidth = 1000;
        ops.GetApplicationParameters().viewportHeight = 500;
    }
    void Tick(double dt = 0.1)
    {
        ops.clock += dt;
        ops.Update(ops.clock);
    }
    template <class T> T* Op(int kind) { return static_cast<T*>(ops.GetOperation(kind)); }
};

} // namespace

// Walk

TEST(MotionOperationsTest, WalkDeadZoneStopsTurningAndWalkingButNotTheKeys)
{
    MotionTestView view;
    view.ops.BeginOperation(FlyOperationKind, 500, 250);
    auto* fly = view.Op<FlyOperation>(FlyOperationKind);
    view.ops.MoveOperationPointer(520, 240, FlyOperationKind);
    EXPECT_TRUE(fly->IsInDeadZone());
    EXPECT_EQ(fly->CursorForState(), 6);
    view.ops.SetOperationKey(3, true, FlyOperationKind);
    view.Tick();
    expectVectorNear(view.ops.applicationCamera.eye, Vector3(0, 0.01, 10), 1e-12);
    expectVectorNear(Unit(view.ops.applicationCamera.target - view.ops.applicationCamera.eye), Vector3(0, 0, -1), 1e-12);
    view.ops.SetOperationKey(4, true, FlyOperationKind); // both held: still
    view.Tick();
    EXPECT_NEAR(view.ops.applicationCamera.eye.y, 0.01, 1e-12);

    // Exactly the dead zone to the right: out of the zone but not "right".
    view.ops.MoveOperationPointer(530, 250, FlyOperationKind);
    EXPECT_FALSE(fly->IsInDeadZone());
    EXPECT_FALSE(fly->IsPointerRight());
    EXPECT_EQ(fly->CursorForState(), 6);
}

TEST(MotionOperationsTest, WalkForwardAndTurnRatesFollowTheOffset)
{
    // A quarter view beyond the dead zone gives rate 1, half a view rate 2.
    for (const auto& c : {std::make_pair(30 + 125, 1.0), std::make_pair(30 + 250, 2.0)}) {
        MotionTestView view;
        view.ops.BeginOperation(FlyOperationKind, 500, 250);
        view.ops.MoveOperationPointer(500, 250 - c.first, FlyOperationKind); // above: forward
        view.Tick(0.5);
        EXPECT_NEAR(view.ops.applicationCamera.eye.z, 10.0 - 0.5 * c.second, 1e-12);
    }
    MotionTestView turning;
    turning.ops.BeginOperation(FlyOperationKind, 500, 250);
    turning.ops.MoveOperationPointer(500 + 30 + 250, 250, FlyOperationKind);
    EXPECT_EQ(turning.Op<FlyOperation>(FlyOperationKind)->CursorForState(), 17 - 8);
    turning.Tick(0.5);
    const Vector3 f = Unit(turning.ops.applicationCamera.target - turning.ops.applicationCamera.eye);
    EXPECT_NEAR(f.x, std::sin(0.5), 1e-9); // a quarter width beyond: rate 1 for 0.5 s, to the right
}

TEST(MotionOperationsTest, WalkFastCursorsAreSharedByLaterWalks)
{
    MotionTestView view;
    view.ops.BeginOperation(FlyOperationKind, 500, 250);
    view.Op<FlyOperation>(FlyOperationKind)->SetFast(true);
    view.ops.EndOperation(FlyOperationKind);
    view.ops.BeginOperation(FlyOperationKind, 500, 250);
    auto* fly = view.Op<FlyOperation>(FlyOperationKind);
    view.ops.MoveOperationPointer(600, 100, FlyOperationKind);
    EXPECT_EQ(fly->CursorForState(), 19);
    fly->SetFast(false);
    EXPECT_EQ(fly->CursorForState(), 11);
    view.ops.MoveOperationPointer(400, 400, FlyOperationKind);
    EXPECT_EQ(fly->CursorForState(), 14);
}

// Zoom

TEST(MotionOperationsTest, ZoomAtTheStartPointKeepsTheStartCamera)
{
    MotionTestView view;
    view.ops.BeginOperation(ZoomOperationKind, 300, 300);
    view.Tick();
    const CameraParameters start = frontCamera();
    EXPECT_TRUE(CamerasEqual(&view.ops.applicationCamera, &start));
    EXPECT_EQ(view.Op<ZoomOperation>(ZoomOperationKind)->GetProgress(), 0.0);
}

TEST(MotionOperationsTest, ZoomApproachStopsAtTheClosestFractionThenPushes)
{
    MotionTestView view;
    view.ops.BeginOperation(ZoomOperationKind, 0, 1000);
    auto* zoom = view.Op<ZoomOperation>(ZoomOperationKind);
    const int closest = int(std::ceil(std::fabs(std::log(0.05) / std::log(1.015))));
    view.ops.MoveOperationPointer(0, 1000 - closest - 40, ZoomOperationKind);
    view.Tick();
    EXPECT_EQ(zoom->GetProgress(), 1.0);
    const double stopped = view.ops.applicationCamera.eye.z;
    const double exact = std::fabs(std::log(0.05) / std::log(1.015));
    view.ops.MoveOperationPointer(0, 1000 - int(std::ceil(exact + 60)), ZoomOperationKind);
    view.Tick();
    const double x = std::ceil(exact + 60) - exact;
    const double g = std::trunc(x - 50) / 500.0;
    EXPECT_DOUBLE_EQ(zoom->GetProgress(), 1.0 + g);
    EXPECT_LT(view.ops.applicationCamera.eye.z, stopped);
    EXPECT_NEAR(view.ops.applicationCamera.eye.z, 10.0 * 0.05 - 10.0 * g, 1e-9);

    // Back at the start: the start camera again.
    view.ops.MoveOperationPointer(0, 1000, ZoomOperationKind);
    view.Tick();
    EXPECT_NEAR(view.ops.applicationCamera.eye.z, 10.0, 1e-12);
}

TEST(MotionOperationsTest, ZoomBackingAwayIsLimitedAndReportsItsShare)
{
    struct Case { double maxAdvance; int pixels; double eyeZ; double progress; };
    const Case cases[] = {
        {10.0, 400, 20.0, -1.0},  // far beyond the limit
        {0.0, 0, 10.0, 0.0},      // no limit, no backing: no NaN
        {0.0, 50, 10.0, 0.0},     // no advance allowed at all
    };
    for (const Case& c : cases) {
        MotionTestView view;
        view.ops.GetApplicationParameters().zoomMaxAdvance = c.maxAdvance;
        view.ops.BeginOperation(ZoomOperationKind, 0, 0);
        view.ops.MoveOperationPointer(0, c.pixels, ZoomOperationKind);
        view.Tick();
        auto* zoom = view.Op<ZoomOperation>(ZoomOperationKind);
        EXPECT_FALSE(std::isnan(zoom->GetProgress()));
        EXPECT_EQ(zoom->GetProgress(), c.progress) << c.maxAdvance << " " << c.pixels;
        EXPECT_NEAR(view.ops.applicationCamera.eye.z, c.eyeZ, 1e-9);
    }
    // Within the limit the progress is the share of it used.
    MotionTestView view;
    view.ops.GetApplicationParameters().zoomMaxAdvance = 100.0;
    view.ops.BeginOperation(ZoomOperationKind, 0, 0);
    view.ops.MoveOperationPointer(0, 20, ZoomOperationKind);
    view.Tick();
    const double backed = view.ops.applicationCamera.eye.z - 10.0;
    EXPECT_NEAR(backed, 10.0 * (std::pow(1.015, 20) - 1.0), 1e-9);
    EXPECT_NEAR(view.Op<ZoomOperation>(ZoomOperationKind)->GetProgress(), -backed / 100.0, 1e-12);
}

TEST(MotionOperationsTest, InvertZoomSwapsBothAxes)
{
    for (int axis = 0; axis < 2; ++axis) {
        MotionTestView view;
        view.ops.GetApplicationParameters().invertZoom = true;
        view.ops.BeginOperation(ZoomOperationKind, 100, 100);
        view.ops.MoveOperationPointer(axis ? 80 : 100, axis ? 100 : 120, ZoomOperationKind); // left / down
        view.Tick();
        EXPECT_LT(view.ops.applicationCamera.eye.z, 10.0) << axis; // now towards the pivot
    }
}

TEST(MotionOperationsTest, OrthographicZoomScalesTheExtentsWithTheDistance)
{
    CameraParameters c = frontCamera();
    c.projection = 1;
    c.orthoWidth = 4.0;
    c.orthoHeight = 2.0;
    MotionTestView view(c);
    view.ops.BeginOperation(ZoomOperationKind, 0, 100);
    view.ops.MoveOperationPointer(0, 54, ZoomOperationKind);
    view.Tick();
    const double d = std::pow(1.015, -46.0);
    EXPECT_NEAR(view.ops.applicationCamera.eye.z, 10.0 * d, 1e-9);
    EXPECT_NEAR(view.ops.applicationCamera.orthoWidth, 4.0 * d, 1e-9);
    EXPECT_NEAR(view.Op<ZoomOperation>(ZoomOperationKind)->GetProgress(), 1.0 - (d - 0.05) / 0.95, 1e-12);
}

// 3-D mouse, driven by synthetic axis readings

TEST(MotionOperationsTest, ThreeDMouseObjectModeDollyChangesOrthoSize)
{
    CameraParameters c = frontCamera();
    c.projection = 1;
    c.orthoWidth = 4.0;
    c.orthoHeight = 2.0;
    MotionTestView view(c);
    view.ops.BeginOperation(Cam3DControllerOperationKind, 0, 0);
    view.ops.MoveOperation3D(Vector3(0, 0, 0.5), Vector3(), Cam3DControllerOperationKind);
    view.Tick();
    const double s = (10.0 + 0.5 * 4.0) / 10.0;
    EXPECT_NEAR(view.ops.applicationCamera.orthoWidth, 4.0 * s, 1e-12);
    EXPECT_NEAR(view.ops.applicationCamera.orthoHeight, 2.0 * s, 1e-12);
    EXPECT_NEAR(view.ops.applicationCamera.eye.z, 10.0, 1e-12);
}

TEST(MotionOperationsTest, ThreeDMouseWalkLooksDownAndMovesAlongTheUp)
{
    CameraParameters c = frontCamera();
    c.eye = Vector3(0, 10, 0);
    c.up = Vector3(0, 0, -1);
    c.pivot = Vector3(0, 0, 0);
    MotionTestView view(c);
    view.ops.GetApplicationParameters().controllerMode = 1;
    view.ops.GetApplicationParameters().sceneRadius = 100.0;
    view.ops.BeginOperation(Cam3DControllerOperationKind, 0, 0);
    view.ops.MoveOperation3D(Vector3(0, 0.4, 0.8), Vector3(), Cam3DControllerOperationKind);
    view.Tick();
    // Forward (z) runs along the camera's up (-z), vertical along the world up.
    expectVectorNear(view.ops.applicationCamera.eye, Vector3(0, 10 + 0.5, -1.0), 1e-9);
}

TEST(MotionOperationsTest, ThreeDMouseMovesFasterFarOutsideTheScene)
{
    double moved[2];
    for (int far = 0; far < 2; ++far) {
        MotionTestView view;
        view.ops.GetApplicationParameters().controllerMode = 2;
        view.ops.GetApplicationParameters().sceneRadius = far ? 1.0 : 20.0;
        view.ops.BeginOperation(Cam3DControllerOperationKind, 0, 0);
        view.ops.MoveOperation3D(Vector3(0.2, 0, 0), Vector3(), Cam3DControllerOperationKind);
        view.Tick();
        moved[far] = view.ops.applicationCamera.eye.x;
    }
    EXPECT_NEAR(moved[0], 0.25, 1e-12);
    EXPECT_NEAR(moved[1], 10.0 * moved[0], 1e-12);
}

TEST(MotionOperationsTest, ThreeDMouseUprightRollTurnsOnlyByItsShareOfTheUp)
{
    for (int tilted = 0; tilted < 2; ++tilted) {
        CameraParameters c = frontCamera();
        if (tilted)
            c.eye = Vector3(0, 10, 10);
        MotionTestView view(c);
        view.ops.BeginOperation(Cam3DControllerOperationKind, 0, 0);
        view.ops.MoveOperation3D(Vector3(), Vector3(0, 0, 0.3), Cam3DControllerOperationKind);
        view.Tick();
        const double x = view.ops.applicationCamera.eye.x;
        if (tilted)
            EXPECT_GT(std::fabs(x), 0.1);
        else
            EXPECT_NEAR(x, 0.0, 1e-12); // horizontal view: no turn at all
    }
}
