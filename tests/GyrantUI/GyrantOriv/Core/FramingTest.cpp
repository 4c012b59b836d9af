#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

#include "FakeCameraOperations.h"

#include <cmath>

using namespace Gyrant;
using gyranttest::expectVectorNear;
using gyranttest::FakeCameraOperations;
using gyranttest::frontCamera;

namespace {

OrientedBox framingTestUnitCube()
{
    OrientedBox box;
    box.halfExtents = Vector3(0.5, 0.5, 0.5);
    box.axisX = Vector3(1, 0, 0);
    box.axisY = Vector3(0, 1, 0);
    box.axisZ = Vector3(0, 0, 1);
    box.UpdateCorners();
    return box;
}

void framingTestRunShot(FakeCameraOperations& ops)
{
    double time = 0.0;
    for (int i = 0; i < 100 && ops.IsShotActive(); ++i) {
        ops.Update(time);
        time += 0.1;
    }
    ASSERT_FALSE(ops.IsShotActive());
}

} // namespace

TEST(FramingTest, FitBoxPutsTheNearFaceOnAllFourSides)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    ops.Update(0.0);
    ASSERT_TRUE(ops.FitBox(Vector3(), framingTestUnitCube()));
    ASSERT_TRUE(ops.IsShotActive());
    framingTestRunShot(ops);
    const CameraParameters& c = ops.applicationCamera;
    expectVectorNear(c.eye, Vector3(0, 0, 1), 1e-9);
    expectVectorNear(c.target, Vector3(0, 0, 0), 1e-9);
    expectVectorNear(c.pivot, Vector3(0, 0, 0), 1e-9);
    EXPECT_NEAR(c.orthoWidth, 1.0, 1e-9);
    EXPECT_NEAR(c.orthoHeight, 1.0, 1e-9);
}

TEST(FramingTest, AlignedAutomaticOrthographicCentresTheBox)
{
    FakeCameraOperations ops;
    CameraParameters c = frontCamera();
    c.eye = Vector3(10, 0.3, 0.2);
    c.target = Vector3(0, 0.3, 0.2);
    c.autoOrthographic = true;
    OrientedBox box = framingTestUnitCube();
    ASSERT_TRUE(ops.FitFrustumToBox(Vector3(), box, c.target - c.eye, c.up, c));
    // Centred on the box instead of solving the sides: the view axis goes
    // through the centre.
    EXPECT_NEAR(c.eye.y, 0.0, 1e-9);
    EXPECT_NEAR(c.eye.z, 0.0, 1e-9);
    expectVectorNear(c.target, Vector3(), 1e-9);
}

TEST(FramingTest, SphereFitWithAZeroRadiusStillRunsAShotToTheSameCamera)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    ops.Update(0.0);
    EXPECT_TRUE(ops.FitSphere(Vector3(5, 5, 5), 0.0));
    EXPECT_TRUE(ops.IsShotActive());
    framingTestRunShot(ops);
    expectVectorNear(ops.applicationCamera.eye, Vector3(0, 0, 10), 1e-9);
}

TEST(FramingTest, SphereFitTouchesTheConeOfTheFrustum)
{
    FakeCameraOperations ops;
    CameraParameters c = frontCamera();
    ASSERT_TRUE(ops.FitFrustumToSphere(Vector3(1, 0, 0), 1.0, c.target - c.eye, c.up, c));
    const double d = 1.0 / std::sin(45.0 * DegreesToRadians);
    expectVectorNear(c.eye, Vector3(1, 0, d), 1e-9);
    expectVectorNear(c.target, Vector3(1, 0, 0), 1e-9);
    expectVectorNear(c.pivot, c.target);
    EXPECT_NEAR(c.orthoWidth, 2.0, 1e-12);
}

TEST(FramingTest, FrameAlignmentAndPerpendiculars)
{
    FakeCameraOperations ops;
    const Vector3 fiveDegrees(std::sin(5 * DegreesToRadians), std::cos(5 * DegreesToRadians), 0);
    EXPECT_TRUE(ops.IsFrameAligned(fiveDegrees, 0.01));
    EXPECT_FALSE(ops.IsFrameAligned(fiveDegrees, -LengthTolerance));
    EXPECT_FALSE(ops.IsFrameAligned(Vector3(0, 1, 0), -LengthTolerance));
    EXPECT_FALSE(ops.IsFrameAligned(Vector3(), 0.5));

    expectVectorNear(CameraOperations::FirstPerpendicularCandidate(Vector3(1, 1, 1)), Vector3());
    expectVectorNear(CameraOperations::FirstPerpendicularCandidate(Vector3(0, 1, 0)), Vector3(1, 0, 0));
    // An up hint along the view falls back to a candidate.
    expectVectorNear(CameraOperations::PerpendicularDirection(Vector3(0, 2, 0), Vector3(0, 1, 0)), Vector3(1, 0, 0));
    expectVectorNear(CameraOperations::PerpendicularDirection(Vector3(0, 1, 1), Vector3(0, 0, 1)), Vector3(0, 1, 0));
}

TEST(FramingTest, LevelCameraRefusesAHorizontalViewAndLevelsATiltedOne)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    EXPECT_FALSE(ops.LevelCamera(0.5));
    CameraParameters tilted = frontCamera();
    tilted.eye = Vector3(0, 10, 10);
    tilted.up = Vector3(0.4, 1, -1);
    ops.applicationCamera = tilted;
    ASSERT_TRUE(ops.LevelCamera(0.5));
    framingTestRunShot(ops);
    EXPECT_NEAR(Unit(ops.applicationCamera.up).x, 0.0, 1e-9);
}

TEST(FramingTest, PivotBehindTheEyeIsBroughtOntoTheViewAxis)
{
    FakeCameraOperations ops;
    CameraParameters c = frontCamera();
    c.pivot = Vector3(0, 0, 12);
    ops.applicationCamera = c;
    ops.GetApplicationParameters().sceneCentre = Vector3(0, 0, 0);
    ASSERT_TRUE(ops.BringPivotIntoView());
    expectVectorNear(ops.applicationCamera.pivot, Vector3(0, 0, 8));
    expectVectorNear(ops.GetCurrentCamera().pivot, Vector3(0, 0, 8));

    c.pivot = Vector3(1, 1, 0);
    ops.applicationCamera = c;
    EXPECT_FALSE(ops.BringPivotIntoView());
}

TEST(FramingTest, SceneOutsideTheView)
{
    FakeCameraOperations ops;
    ApplicationParameters& p = ops.GetApplicationParameters();
    p.sceneRadius = 1.0;
    p.sceneCentre = Vector3(0, 0, 20); // behind the eye
    EXPECT_TRUE(ops.IsSceneOutsideView(frontCamera()));
    p.sceneCentre = Vector3(0, 0, -5);
    EXPECT_FALSE(ops.IsSceneOutsideView(frontCamera()));
    p.sceneCentre = Vector3(100, 0, 5); // far off to the side
    EXPECT_TRUE(ops.IsSceneOutsideView(frontCamera()));
}
