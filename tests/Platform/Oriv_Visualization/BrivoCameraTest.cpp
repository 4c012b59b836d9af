#include <Oriv_Visualization/BrivoCamera.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using kvon::BBox3d;
using kvon::BrivoCamera;
using kvon::Mat4d;
using kvon::Vec3d;
using kvon::ViewPoint;

namespace {

struct CameraCase {
    const char* name;
    ViewPoint viewPoint;
    int width;
    int height;
};

// Geocentric numbers are where precision is lost first.
const Vec3d cameraTestEcef(4'510'731.0, 712'386.0, 4'440'620.0);

std::vector<CameraCase> cameraCases()
{
    return {
        {"local, oblique", ViewPoint(Vec3d(10, -50, 30), Vec3d(0, 0, 0), Vec3d(0, 0, 1)), 800, 600},
        {"geocentric", ViewPoint(cameraTestEcef * 1.00005, cameraTestEcef, cameraTestEcef.normalized()), 1920, 1080},
        {"straight down, up along the view", ViewPoint(Vec3d(5, 5, 100), Vec3d(5, 5, 0), Vec3d(0, 0, 1)), 640, 480},
        {"portrait", ViewPoint(Vec3d(0, 0, 2), Vec3d(1, 1, 1.5), Vec3d(0, 0, 1)), 300, 900},
    };
}

// Pixel of a world point through the matrices the renderer hands to GL.
Vec3d cameraTestGlPixel(const BrivoCamera& camera, const Vec3d& world, const Vec3d& origin, int width, int height,
                        int x0, int y0, int subWidth, int subHeight)
{
    const Mat4d m = camera.projectionMatrix(width, height, x0, y0, subWidth, subHeight) * camera.viewMatrix(origin);
    const Vec3d local = world - origin;
    const kvon::Vec<4, double> clip = m * kvon::Vec<4, double>(local.x, local.y, local.z, 1.0);
    const double ndcX = clip.x / clip.w, ndcY = clip.y / clip.w;
    return Vec3d(x0 + (ndcX + 1.0) / 2.0 * subWidth, y0 + (1.0 - ndcY) / 2.0 * subHeight, clip.z / clip.w);
}

} // namespace

TEST(BrivoCamera, WorldToScreenAndBackAgree)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (const CameraCase& c : cameraCases()) {
        BrivoCamera camera;
        camera.setViewPoint(c.viewPoint);
        ASSERT_TRUE(camera.hasView()) << c.name;
        const double distance = (c.viewPoint.target - c.viewPoint.eye).length();
        for (int i = 0; i < 200; ++i) {
            const Vec3d world = c.viewPoint.target + Vec3d(unit(random), unit(random), unit(random)) * distance * 0.5;
            const Vec3d screen = camera.world2Screen(world, c.width, c.height);
            ASSERT_GT(screen.z, 0.0) << c.name;
            const Vec3d back = camera.screen2World(screen, c.width, c.height);
            EXPECT_LE((back - world).length(), 1e-9 * (world - c.viewPoint.eye).length()) << c.name;

            // The ray through that screen point passes through the world point.
            const kvon::Ray ray = camera.screen2WorldRay(screen.x, screen.y, c.width, c.height);
            EXPECT_NEAR(ray.direction.length(), 1.0, 1e-12);
            const Vec3d toPoint = world - ray.origin;
            EXPECT_LE(cross(toPoint, ray.direction).length(), 1e-9 * toPoint.length()) << c.name;
        }
    }
}

TEST(BrivoCamera, SeesSixtyDegreesAcrossTheWidth)
{
    BrivoCamera camera;
    camera.setViewPoint(ViewPoint(Vec3d(0, 0, 0), Vec3d(0, 10, 0), Vec3d(0, 0, 1)));
    camera.setViewportSize(800, 600);
    const double edge = 10.0 * std::tan(M_PI / 6.0);
    const Vec3d centre = camera.world2Screen(Vec3d(0, 10, 0), 800, 600);
    EXPECT_DOUBLE_EQ(centre.x, 400.0);
    EXPECT_DOUBLE_EQ(centre.y, 300.0);
    EXPECT_DOUBLE_EQ(centre.z, 10.0);
    const Vec3d rightEdge = camera.world2Screen(Vec3d(edge, 10, 0), 800, 600);
    EXPECT_NEAR(rightEdge.x, 800.0, 1e-9);
    const Vec3d above = camera.world2Screen(Vec3d(0, 10, 1), 800, 600);
    EXPECT_LT(above.y, 300.0) << "screen y grows downwards";
    EXPECT_EQ(camera.world2Screen(Vec3d(0, -1, 0), 800, 600).z, -1.0) << "behind the eye";
    EXPECT_NEAR(camera.verticalFieldOfView(), 2.0 * std::atan(std::tan(M_PI / 6.0) * 0.75), 1e-12);

    EXPECT_TRUE(camera.isInView(Vec3d(0, 10, 0)));
    EXPECT_FALSE(camera.isInView(Vec3d(edge * 1.01, 10, 0)));
    EXPECT_FALSE(camera.isInView(Vec3d(0, -10, 0)));
    EXPECT_TRUE(camera.isInView(BBox3d(Vec3d(edge * 0.9, 10, -1), Vec3d(edge * 2, 11, 1)))) << "straddles the edge";
    EXPECT_FALSE(camera.isInView(BBox3d(Vec3d(-1, -5, -1), Vec3d(1, -2, 1)))) << "behind";
    EXPECT_FALSE(camera.isInView(BBox3d()));
}

TEST(BrivoCamera, GlMatricesPlacePointsOnTheSamePixels)
{
    // Whole view and a sub-rectangle (a screenshot tile or an id image)
    // must give each point the pixel world2Screen gives it.
    for (const CameraCase& c : cameraCases()) {
        BrivoCamera camera;
        camera.setViewPoint(c.viewPoint);
        camera.setClipRange(0.5, 1e6);
        const Vec3d origin = c.viewPoint.target + Vec3d(3.0, -2.0, 1.0);
        for (const Vec3d offset : {Vec3d(0, 0, 0), Vec3d(1, 2, 0.5), Vec3d(-2, 1, -1)}) {
            const Vec3d world = c.viewPoint.target + offset;
            const Vec3d expected = camera.world2Screen(world, c.width, c.height);
            for (const auto& r : {std::array<int, 4>{0, 0, c.width, c.height},
                                  std::array<int, 4>{c.width / 3, c.height / 4, 97, 61}}) {
                const Vec3d gl = cameraTestGlPixel(camera, world, origin, c.width, c.height, r[0], r[1], r[2], r[3]);
                EXPECT_NEAR(gl.x, expected.x, 1e-6) << c.name;
                EXPECT_NEAR(gl.y, expected.y, 1e-6) << c.name;
                EXPECT_GT(gl.z, -1.0);
                EXPECT_LT(gl.z, 1.0);
            }
        }
    }
}

TEST(BrivoCamera, ZeroSizeViewportsStayFinite)
{
    BrivoCamera camera;
    camera.setViewPoint(ViewPoint(Vec3d(0, 0, 10), Vec3d(0, 1, 0), Vec3d(0, 0, 1)));
    const auto finite = [](const Vec3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (const auto& size : {std::pair<int, int>{0, 0}, {0, 600}, {800, 0}, {-4, -4}}) {
        camera.setViewportSize(size.first, size.second);
        EXPECT_TRUE(finite(camera.world2Screen(Vec3d(1, 5, 2), size.first, size.second)));
        EXPECT_TRUE(finite(camera.screen2World(Vec3d(3, 4, 5), size.first, size.second)));
        const kvon::Ray ray = camera.screen2WorldRay(3, 4, size.first, size.second);
        EXPECT_TRUE(finite(ray.direction));
        EXPECT_NEAR(ray.direction.length(), 1.0, 1e-12);
        EXPECT_TRUE(std::isfinite(camera.verticalFieldOfView()));
        EXPECT_FALSE(camera.isInView(Vec3d(0, 1, 0))) << "nothing is in view of an empty viewport";
        const Mat4d p = camera.projectionMatrix(size.first, size.second, 0, 0, 0, 0);
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(std::isfinite(p[i]));
    }
}

TEST(BrivoCamera, WithoutAViewNothingIsSeen)
{
    BrivoCamera camera;
    camera.setViewportSize(800, 600);
    camera.setViewPoint(ViewPoint(Vec3d(1, 2, 3), Vec3d(1, 2, 3), Vec3d(0, 0, 1)));
    EXPECT_FALSE(camera.hasView());
    EXPECT_EQ(camera.world2Screen(Vec3d(0, 0, 0), 800, 600).z, -1.0);
    EXPECT_FALSE(camera.screen2WorldRay(400, 300, 800, 600).isValid());
    EXPECT_FALSE(camera.isInView(Vec3d(0, 0, 0)));
}
