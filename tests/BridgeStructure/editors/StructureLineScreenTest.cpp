// A grip that walks a structure's line takes the place whose pixel is
// nearest the pointer. Seen by a pinhole camera from eight headings, looking
// down steeply, almost level and from straight above, the place found under
// a pixel is the place drawn there, so a drag follows the mouse from every
// side of the bridge.

#include <BridgeStructure/editors/StructureLine.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kvon::Vec2d;
using kvon::Vec3d;

// A deck 100 m long, curving 20 m off its chord, 10 m above the ground.
Vec3d lineScreenDeckAt(double t)
{
    return Vec3d(t, 20.0 * std::sin(M_PI * t / 100.0), 10.0);
}

// A pinhole camera 1920 x 1080, 60 degrees across, at `eye` looking at
// `target` (z up); false behind it.
struct LineScreenCamera {
    Vec3d eye, forward, right, up;
    LineScreenCamera(const Vec3d& from, const Vec3d& target) : eye(from)
    {
        forward = normalised(target - from);
        right = normalised(cross(forward, std::abs(forward.z) > 0.999 ? Vec3d(0, 1, 0) : Vec3d(0, 0, 1)));
        up = cross(right, forward);
    }
    static Vec3d cross(const Vec3d& a, const Vec3d& b)
    {
        return Vec3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    static Vec3d normalised(const Vec3d& v)
    {
        const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return Vec3d(v.x / n, v.y / n, v.z / n);
    }
    bool pixel(const Vec3d& p, Vec2d& out) const
    {
        const Vec3d d = p - eye;
        const double depth = d.x * forward.x + d.y * forward.y + d.z * forward.z;
        if (!(depth > 0.1))
            return false;
        const double focal = 960.0 / std::tan(M_PI / 6.0);
        out = Vec2d(960.0 + focal * (d.x * right.x + d.y * right.y + d.z * right.z) / depth,
                    540.0 - focal * (d.x * up.x + d.y * up.y + d.z * up.z) / depth);
        return true;
    }
};

TEST(StructureLineScreen, ThePlaceUnderThePixelIsThePlaceDrawnThere)
{
    const Vec3d middle(50.0, 10.0, 10.0);
    struct View {
        const char* name;
        double headingDegrees, pitchDegrees, distance;
    };
    const View views[] = {
        {"from the south", 0, 30, 120},   {"from the south-east", 45, 30, 120}, {"from the east, along", 90, 30, 120},
        {"from the north-east", 135, 30, 120}, {"from the north", 180, 30, 120}, {"from the north-west", 225, 30, 120},
        {"from the west, along", 270, 30, 120}, {"from the south-west", 315, 30, 120},
        {"almost level", 20, 2, 150},    {"from above", 0, 89.9, 150},
    };
    for (const View& v : views) {
        const double h = v.headingDegrees * M_PI / 180.0, p = v.pitchDegrees * M_PI / 180.0;
        // Heading 0 stands south of the deck, looking north.
        const Vec3d eye(middle.x + v.distance * std::cos(p) * std::sin(h),
                        middle.y - v.distance * std::cos(p) * std::cos(h), middle.z + v.distance * std::sin(p));
        const LineScreenCamera camera(eye, middle);
        const auto screenAt = [&](double t, Vec2d& pixel) { return camera.pixel(lineScreenDeckAt(t), pixel); };
        for (const double target : {3.0, 35.0, 50.0, 64.5, 97.0}) {
            Vec2d pixel;
            ASSERT_TRUE(screenAt(target, pixel)) << v.name;
            double found = -1.0;
            ASSERT_TRUE(kvon::NearestOnScreen(0.0, 100.0, screenAt, pixel, found)) << v.name;
            Vec2d back;
            ASSERT_TRUE(screenAt(found, back));
            // The same pixel; along the line, within a centimetre unless the
            // line runs away from the eye, where a pixel spans more.
            EXPECT_LT(std::hypot(back.x - pixel.x, back.y - pixel.y), 0.05) << v.name << " at " << target;
            if (std::string(v.name).find("along") == std::string::npos) {
                EXPECT_NEAR(found, target, 0.01) << v.name << " at " << target;
            }
        }
    }
}

TEST(StructureLineScreen, APartHiddenBehindTheEyeAndEmptyRangesAreNoAnswer)
{
    // The eye stands over the deck at 30 m, looking along it to its end: the
    // first 30 m lie behind it and are never taken.
    const LineScreenCamera camera(Vec3d(30.0, 15.0, 12.0), lineScreenDeckAt(100.0));
    const auto screenAt = [&](double t, Vec2d& pixel) { return camera.pixel(lineScreenDeckAt(t), pixel); };
    Vec2d pixel;
    ASSERT_TRUE(screenAt(80.0, pixel));
    double found = -1.0;
    ASSERT_TRUE(kvon::NearestOnScreen(0.0, 100.0, screenAt, pixel, found));
    EXPECT_NEAR(found, 80.0, 0.05);

    const auto nothing = [](double, Vec2d&) { return false; };
    found = -1.0;
    EXPECT_FALSE(kvon::NearestOnScreen(0.0, 100.0, nothing, pixel, found));
    EXPECT_FALSE(kvon::NearestOnScreen(10.0, 5.0, screenAt, pixel, found));
    EXPECT_EQ(found, -1.0);
}

} // namespace
