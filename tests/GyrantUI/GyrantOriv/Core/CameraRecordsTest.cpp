#include <GyrantUI/GyrantOriv/Core/CameraHook.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/OrientedBox.h>
#include <GyrantUI/GyrantOriv/Core/Quaternion.h>

#include "FakeCameraOperations.h"

using namespace Gyrant;
using gyranttest::expectVectorNear;
using gyranttest::frontCamera;

TEST(CameraRecordsTest, NormalizeZeroesVectorsNotLongerThanTheTolerance)
{
    struct Case { Vector3 v; double length; };
    const Case cases[] = {{Vector3(0, 0, 0), 0.0}, {Vector3(1e-8, 0, 0), 0.0}, {Vector3(0, 2e-7, 0), 1.0}};
    for (const Case& c : cases) {
        Vector3 v = c.v;
        v.Normalize();
        EXPECT_DOUBLE_EQ(v.Length(), c.length);
    }
}

TEST(CameraRecordsTest, CamerasEqualUsesOneToleranceButComparesTheBlendExactly)
{
    const CameraParameters a = frontCamera();
    CameraParameters b = a;
    b.eye.x += 3e-4;
    EXPECT_TRUE(CamerasEqual(&a, &b));
    b.eye.x = a.eye.x + 4e-4;
    EXPECT_FALSE(CamerasEqual(&a, &b));

    b = a;
    b.projectionBlend += 1e-12;
    EXPECT_FALSE(CamerasEqual(&a, &b));
    b = a;
    b.autoOrthographic = true;
    EXPECT_TRUE(CamerasEqual(&a, &b));
    b = a;
    b.aux3 = 1e-3;
    EXPECT_FALSE(CamerasEqual(&a, &b));

    EXPECT_FALSE(CamerasEqual(&a, nullptr));
    EXPECT_FALSE(CamerasEqual(nullptr, nullptr));
}

TEST(CameraRecordsTest, LevelUpStraightensARolledCameraAndRefusesDegenerateViews)
{
    const Vector3 worldUp(0, 1, 0);
    // Looking down at 45 degrees, rolled.
    CameraParameters c;
    c.eye = Vector3(0, 10, 10);
    c.up = Vector3(0.3, 1, -1);
    ASSERT_TRUE(c.LevelUp(worldUp));
    EXPECT_NEAR(Unit(c.up).Dot(Vector3(1, 0, 0)), 0.0, 1e-12); // no roll left
    EXPECT_GT(c.up.y, 0.0);

    CameraParameters upsideDown = c;
    upsideDown.up = Vector3(0.3, -1, 1);
    ASSERT_TRUE(upsideDown.LevelUp(worldUp));
    EXPECT_LT(upsideDown.up.y, 0.0);

    // Horizontal view, even rolled; and an up perpendicular to the world up.
    CameraParameters horizontal = frontCamera();
    horizontal.up = Vector3(0.5, 1, 0);
    EXPECT_FALSE(horizontal.LevelUp(worldUp));
    expectVectorNear(horizontal.up, Vector3(0.5, 1, 0), 0.0);
    CameraParameters sideways = c;
    sideways.up = Vector3(1, 0, 0);
    EXPECT_FALSE(sideways.LevelUp(worldUp));
}

TEST(CameraRecordsTest, PickRayThroughTheBottomLeftCorner)
{
    CameraParameters c = frontCamera();
    Vector3 origin, direction;
    ComputePickRay(0, 0, 100, 100, c, origin, direction);
    expectVectorNear(origin, Vector3(0, 0, 10));
    expectVectorNear(direction, Vector3(-10, -10, -10), 1e-12);

    c.projection = 1;
    ComputePickRay(0, 0, 100, 100, c, origin, direction);
    expectVectorNear(origin, Vector3(-10, -10, 10), 1e-12);
    expectVectorNear(direction, Vector3(0, 0, -10));
}

namespace {
class CameraRecordsTestHook : public CameraHook {
public:
    int AdjustExtents(const CameraParameters&, int w, int h, double& horizontal, double& vertical) override
    {
        horizontal = w;
        vertical = h;
        return 7;
    }
};
} // namespace

TEST(CameraRecordsTest, CameraHookRewritesExtentsOnlyWhenRegistered)
{
    const CameraParameters c = frontCamera();
    double h = 1.5, v = 2.5;
    EXPECT_EQ(InvokeCameraHook(c, 640, 480, &h, &v), 0);
    EXPECT_EQ(h, 1.5);
    EXPECT_EQ(v, 2.5);
    CameraRecordsTestHook hook;
    SetCameraHook(&hook);
    EXPECT_EQ(InvokeCameraHook(c, 640, 480, &h, &v), 7);
    SetCameraHook(nullptr);
    EXPECT_EQ(h, 640.0);
    EXPECT_EQ(v, 480.0);
}

TEST(CameraRecordsTest, UpdateCornersMakesTheAxesUnitFirst)
{
    OrientedBox box;
    box.centre = Vector3(1, 2, 3);
    box.halfExtents = Vector3(1, 1, 1);
    box.axisX = Vector3(2, 0, 0);
    box.axisY = Vector3(0, 3, 0);
    box.axisZ = Vector3(0, 0, 4);
    box.UpdateCorners();
    expectVectorNear(box.axisZ, Vector3(0, 0, 1));
    expectVectorNear(box.corners[0], Vector3(0, 1, 2));
    expectVectorNear(box.corners[1], Vector3(0, 1, 4));
    expectVectorNear(box.corners[2], Vector3(0, 3, 2));
    expectVectorNear(box.corners[7], Vector3(2, 3, 4));
    EXPECT_TRUE(OrientedBox().IsEmpty());
    EXPECT_FALSE(box.IsEmpty());
}

TEST(CameraRecordsTest, RotationArcTurnsOneUnitVectorOntoAnother)
{
    const Quaternion half = RotationArc(Vector3(1, 0, 0), Vector3(-1, 0, 0));
    EXPECT_DOUBLE_EQ(half.w, 0.0);
    EXPECT_DOUBLE_EQ(half.z, 1.0);
    expectVectorNear(Rotate(half, Vector3(1, 0, 0)), Vector3(-1, 0, 0), 1e-12);

    const Vector3 pairs[][2] = {{Vector3(0, 1, 0), Vector3(1, 0, 0)},
                                {Vector3(0, 0, 1), Unit(Vector3(1, 1, 1))},
                                {Vector3(0, 1, 0), Vector3(0, -1, 0)}};
    for (const auto& pair : pairs)
        expectVectorNear(Rotate(RotationArc(pair[0], pair[1]), pair[0]), pair[1], 1e-12);
}
