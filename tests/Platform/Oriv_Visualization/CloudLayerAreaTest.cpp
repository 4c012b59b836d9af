// The part of the screen the cloud layer is drawn over: every point whose
// ray rises enough for the layer to show lies in it, whatever the camera's
// tilt and roll, and a camera looking down (most of a model's views) gives
// none or little of the screen to the layer's noise. No GL.

#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/CloudLayer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace kvon;

namespace {

// The ray's rise through a point of the screen, as the layer's shader works
// it out (it draws where this is above 0.01).
double cloudTestRise(const Mat4d& clipToEye, const Vec3d& up, double x, double y)
{
    const Vec<4, double> n = clipToEye * Vec<4, double>(x, y, -1.0, 1.0);
    const Vec<4, double> f = clipToEye * Vec<4, double>(x, y, 1.0, 1.0);
    Vec3d d = Vec3d(f.x, f.y, f.z) / f.w - Vec3d(n.x, n.y, n.z) / n.w;
    d = d / d.length();
    return dot(d, up);
}

// Inside or on the edge of a convex fan wound either way.
bool cloudTestInside(const Vec2d* corners, int count, double x, double y)
{
    int sign = 0;
    for (int i = 0; i < count; ++i) {
        const Vec2d a = corners[i], b = corners[(i + 1) % count];
        const double side = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        if (std::abs(side) < 1e-9)
            continue;
        const int s = side > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

double cloudTestArea(const Vec2d* corners, int count)
{
    double twice = 0;
    for (int i = 0; i < count; ++i) {
        const Vec2d a = corners[i], b = corners[(i + 1) % count];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

} // namespace

TEST(CloudLayerArea, HoldsEveryRisingRayAndLeavesOutTheGroundBelowTheHorizon)
{
    struct Case {
        std::string what;
        ViewPoint view;
        Vec3d up;
        int corners;           // of the area
        double least, most;    // its share of the screen
    };
    const Vec3d z(0, 0, 1);
    const Case cases[] = {
        {"looking level: the upper half", ViewPoint(Vec3d(0, 0, 10), Vec3d(0, 100, 10), z), z, 4, 0.49, 0.51},
        {"looking down at a model: none", ViewPoint(Vec3d(-900, -1100, 650), Vec3d(0, 0, 0), z), z, 0, 0, 0},
        {"straight down: none", ViewPoint(Vec3d(0, 0, 500), Vec3d(0, 0, 0), Vec3d(0, 1, 0)), z, 0, 0, 0},
        {"looking up: all of it", ViewPoint(Vec3d(0, 0, 10), Vec3d(0, 50, 80), z), z, 4, 1, 1},
        {"a little down: a strip at the top", ViewPoint(Vec3d(0, 0, 100), Vec3d(0, 1000, 0), z), z, 4, 0.05, 0.45},
        // Rolled: the horizon crosses the screen aslant, cutting a corner
        // off or leaving one out.
        {"rolled, a little up", ViewPoint(Vec3d(0, 0, 10), Vec3d(0, 100, 30), Vec3d(0.5, 0, 1)), z, 5, 0.5, 0.95},
        {"rolled, down", ViewPoint(Vec3d(0, 0, 100), Vec3d(0, 1000, -100), Vec3d(0.8, 0, 1)), z, 3, 0.01, 0.3},
        // An earth-centred scene's up is the sphere's, not z.
        {"another up axis", ViewPoint(Vec3d(10, 0, 0), Vec3d(10, 100, 0), Vec3d(1, 0, 0)), Vec3d(1, 0, 0), 4, 0.49,
         0.51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrivoCamera camera;
        camera.setViewPoint(c.view);
        camera.setViewportSize(1920, 1080);
        const Mat4d clipToEye = (camera.projectionMatrix(1920, 1080) * camera.viewMatrix(c.view.eye)).inverted();
        Vec2d corners[5];
        const int count = CloudLayer::RisingArea(clipToEye, c.up, corners);
        EXPECT_EQ(count, c.corners);
        const double share = count ? cloudTestArea(corners, count) / 4 : 0;
        EXPECT_GE(share, c.least);
        EXPECT_LE(share, c.most);
        int rising = 0;
        for (int i = 0; i <= 60; ++i)
            for (int j = 0; j <= 60; ++j) {
                const double x = -1 + i / 30.0, y = -1 + j / 30.0;
                if (cloudTestRise(clipToEye, c.up, x, y) <= 0.01)
                    continue;
                ++rising;
                EXPECT_TRUE(count > 0 && cloudTestInside(corners, count, x, y)) << x << " " << y;
            }
        EXPECT_EQ(rising > 0, count > 0);
    }
}
