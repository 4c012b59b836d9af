/*
 * Checks the conversions between longitude, latitude, height and earth-centred metres on the WGS
 * 84 ellipsoid. Points on the axes have results known from the two radii alone, a round trip
 * covers ordinary places, and the poles and the centre cover the positions where longitude or
 * latitude is not defined.
 */
#include <Oriv_Platform/Geo/GlobeMath.h>

#include <gtest/gtest.h>

#include <cmath>

using kvon::Vec3d;
namespace GlobeMath = kvon::GlobeMath;

namespace {

// WGS 84 equatorial radius in metres.
constexpr double kGmA = 6378137.0;
constexpr double kGmB = 6356752.314245179; // WGS 84 polar radius

TEST(GlobeMath, KnownEarthCentredPoints)
{
    struct Case {
        Vec3d ll;
        Vec3d world;
    };
    // On the axes a height simply adds to the radius: at longitude 180 and height -50, x is
    // -(6378137 - 50). At a pole the longitude must not matter, hence the -45 in the last case.
    const Case cases[] = {
        {{0.0, 0.0, 0.0}, {kGmA, 0.0, 0.0}},
        {{90.0, 0.0, 100.0}, {0.0, kGmA + 100.0, 0.0}},
        {{180.0, 0.0, -50.0}, {-kGmA + 50.0, 0.0, 0.0}},
        {{0.0, 90.0, 10.0}, {0.0, 0.0, kGmB + 10.0}},
        {{-45.0, -90.0, 0.0}, {0.0, 0.0, -kGmB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ll.x << " " << c.ll.y << " " << c.ll.z);
        Vec3d p = c.ll;
        GlobeMath::LL2Geocentric(p);
        EXPECT_NEAR(p.x, c.world.x, 1e-6);
        EXPECT_NEAR(p.y, c.world.y, 1e-6);
        EXPECT_NEAR(p.z, c.world.z, 1e-6);
    }
}

// Places all over the earth, from below sea level to orbit.
TEST(GlobeMath, RoundTripKeepsLongitudeLatitudeAndHeight)
{
    const Vec3d places[] = {{15.0, 50.0, 250.0},   {-73.9, 40.7, 10.0},      {151.2, -33.9, -30.0},
                            {179.999, 0.0, 0.0},   {-179.999, 12.0, 8848.0}, {40.0, 89.9999, 2000.0},
                            {-120.0, -89.99, 0.0}, {0.0, 0.0, -400.0},       {100.0, 45.0, 20200000.0}};
    for (const Vec3d& ll : places) {
        SCOPED_TRACE(testing::Message() << ll.x << " " << ll.y << " " << ll.z);
        Vec3d p = ll;
        GlobeMath::LL2Geocentric(p);
        GlobeMath::Geocentric2LL(p);
        // Degrees here, metres for the height: 1e-9 degree is about 0.1 mm on the ground.
        EXPECT_NEAR(p.x, ll.x, 1e-9);
        EXPECT_NEAR(p.y, ll.y, 1e-9);
        EXPECT_NEAR(p.z, ll.z, 1e-6);
    }
}

TEST(GlobeMath, PolesAndTheEarthsCentre)
{
    Vec3d pole(0.0, 0.0, kGmB + 25.0);
    GlobeMath::Geocentric2LL(pole);
    // Longitude is left unchecked, since every meridian meets at the pole.
    EXPECT_NEAR(pole.y, 90.0, 1e-12);
    EXPECT_NEAR(pole.z, 25.0, 1e-6);

    Vec3d centre(0.0, 0.0, 0.0);
    GlobeMath::Geocentric2LL(centre);
    // The centre has no direction, so one fixed answer is expected: longitude and latitude 0, one
    // equatorial radius below the surface.
    EXPECT_EQ(centre, Vec3d(0.0, 0.0, -kGmA));
}

} // namespace
