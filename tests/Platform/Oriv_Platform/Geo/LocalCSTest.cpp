/*
 * Checks a local frame that maps earth-centred points and directions to axes at a chosen origin
 * and back. The expected positions come from a separate geodetic formula in this code, not from
 * the library's own conversion. A frame acts as the identity until initialize gives it an origin,
 * may be initialised again, and returns to the identity after uninitialize. The tests follow that
 * life cycle for east-north-up axes and for world axes, which only shift.
 */
#include <Oriv_Platform/Geo/LocalCS.h>

#include <gtest/gtest.h>

#include <cmath>

using kvon::LocalCS;
using kvon::Vec3d;

namespace {

constexpr double kLcsA = 6378137.0;
constexpr double kLcsF = 1.0 / 298.257223563;
// First eccentricity squared of the ellipsoid, e2 = f * (2 - f), about 0.00669.
constexpr double kLcsE2 = kLcsF * (2.0 - kLcsF);

double lcsRad(double degrees)
{
    return degrees * M_PI / 180.0;
}

// Earth-centred coordinates of a geodetic position (WGS 84; degrees, metres).
Vec3d lcsGeocentric(double latDeg, double lonDeg, double height)
{
    const double lat = lcsRad(latDeg);
    const double lon = lcsRad(lonDeg);
    // Distance from the surface to the earth's axis along the ellipsoid normal. It equals the
    // equatorial radius at latitude 0 and grows towards the poles; the factor (1 - e2) below
    // shortens it for z because of the flattening.
    const double n = kLcsA / std::sqrt(1.0 - kLcsE2 * std::sin(lat) * std::sin(lat));
    return Vec3d((n + height) * std::cos(lat) * std::cos(lon), (n + height) * std::cos(lat) * std::sin(lon),
                 (n * (1.0 - kLcsE2) + height) * std::sin(lat));
}

TEST(LocalCS, AFrameWithoutOriginIsTheWorld)
{
    const Vec3d p(4.5e6, 1.2e6, 4.3e6);
    // The choice of axes has no effect before there is an origin, so both kinds must return the
    // point exactly.
    for (LocalCS::Axes axes : {LocalCS::Axes::EastNorthUp, LocalCS::Axes::World}) {
        const LocalCS frame(axes);
        EXPECT_FALSE(frame.isInitialized());
        EXPECT_EQ(frame.world2LocalPoint(p), p);
    }
}

// Up is the ellipsoid normal (not the direction from the earth's centre,
// which is up to 0.19 degrees off), north follows the meridian, east the
// parallel, at places all over the earth.
TEST(LocalCS, EastNorthUpAxesAtTheOrigin)
{
    struct Place {
        double lat, lon, height;
    };
    const Place places[] = {{0.0, 0.0, 0.0},     {45.0, 90.0, 500.0},   {-33.9, 151.2, 20.0},
                            {52.5, -13.4, -30.0}, {89.99, 40.0, 2000.0}, {-89.99, -120.0, 0.0}};
    for (const Place& at : places) {
        SCOPED_TRACE(testing::Message() << "lat " << at.lat << " lon " << at.lon);
        LocalCS frame;
        const Vec3d origin = lcsGeocentric(at.lat, at.lon, at.height);
        frame.initialize(origin);
        ASSERT_TRUE(frame.isInitialized());

        // The origin itself maps to zero; the checks below rely on that when they read local
        // coordinates as offsets.
        const Vec3d atOrigin = frame.world2LocalPoint(origin);
        EXPECT_NEAR(atOrigin.length(), 0.0, 1e-9);

        // Raising only the height moves along the ellipsoid normal, so the whole 10 m must appear
        // in z.
        const Vec3d up = frame.world2LocalPoint(lcsGeocentric(at.lat, at.lon, at.height + 10.0));
        EXPECT_NEAR(up.x, 0.0, 1e-6);
        EXPECT_NEAR(up.y, 0.0, 1e-6);
        EXPECT_NEAR(up.z, 10.0, 1e-6);

        // About a metre along the meridian and along the parallel: the axes
        // are the tangents there (near the poles a parallel curves fast).
        const Vec3d north = frame.world2LocalPoint(lcsGeocentric(at.lat + 0.000009, at.lon, at.height));
        EXPECT_NEAR(north.x, 0.0, 1e-6);
        EXPECT_NEAR(north.y, 1.0, 0.01);
        EXPECT_NEAR(north.z, 0.0, 1e-3);

        // Meridians converge, so the step in longitude grows by 1 / cos(latitude) to stay about a
        // metre. At 89.99 degrees that is roughly 0.05 degrees, on a parallel of only about 1.1 km
        // radius, which bends some 0.5 mm over the metre; hence the tolerance of 1e-3 for y.
        const double eastDegrees = 0.000009 / std::cos(lcsRad(at.lat));
        const Vec3d east = frame.world2LocalPoint(lcsGeocentric(at.lat, at.lon + eastDegrees, at.height));
        EXPECT_NEAR(east.x, 1.0, 0.01);
        EXPECT_NEAR(east.y, 0.0, 1e-3);
        EXPECT_NEAR(east.z, 0.0, 1e-3);
    }
}

TEST(LocalCS, WorldAxesOnlyMoveTheOrigin)
{
    LocalCS frame(LocalCS::Axes::World);
    frame.initialize(Vec3d(1000.0, 2000.0, 30.0));
    // Plain subtraction without rotation, such as 1990 - 2000 = -10, so the result can be compared
    // exactly.
    EXPECT_EQ(frame.world2LocalPoint(Vec3d(1001.5, 1990.0, 35.0)), Vec3d(1.5, -10.0, 5.0));
}

TEST(LocalCS, InitialisingAgainMovesOriginAndAxes)
{
    LocalCS frame;
    frame.initialize(lcsGeocentric(10.0, 20.0, 0.0));
    const Vec3d second = lcsGeocentric(-40.0, 170.0, 100.0);
    // No uninitialize in between: the second origin must replace the first, and the axes must turn
    // with it. The check of up would fail if the axes of the first place were kept.
    frame.initialize(second);
    EXPECT_NEAR(frame.world2LocalPoint(second).length(), 0.0, 1e-9);
    const Vec3d up = frame.world2LocalPoint(lcsGeocentric(-40.0, 170.0, 105.0));
    EXPECT_NEAR(up.x, 0.0, 1e-6);
    EXPECT_NEAR(up.y, 0.0, 1e-6);
    EXPECT_NEAR(up.z, 5.0, 1e-6);
}

TEST(LocalCS, LocalToWorldIsTheInverse)
{
    const Vec3d local(12.5, -340.0, 7.25);
    const Vec3d world = lcsGeocentric(48.2, 16.4, 190.0);

    const LocalCS unset;
    // The inverse is also the identity while no origin is set.
    EXPECT_EQ(unset.local2WorldPoint(local), local);

    for (LocalCS::Axes axes : {LocalCS::Axes::EastNorthUp, LocalCS::Axes::World}) {
        LocalCS frame(axes);
        frame.initialize(world);
        // Both orders are tried, world to local to world and local to world to local, so each
        // method is checked as the inverse of the other. The tolerance leaves room for rounding at
        // coordinates of millions of metres.
        const Vec3d back = frame.local2WorldPoint(frame.world2LocalPoint(world + Vec3d(3.0, -4.0, 5.0)));
        EXPECT_NEAR((back - world - Vec3d(3.0, -4.0, 5.0)).length(), 0.0, 1e-8);
        const Vec3d again = frame.world2LocalPoint(frame.local2WorldPoint(local));
        EXPECT_NEAR((again - local).length(), 0.0, 1e-8);
    }
    // Local up is the height above the origin.
    LocalCS frame;
    frame.initialize(world);
    const Vec3d above = frame.local2WorldPoint(Vec3d(0.0, 0.0, 10.0));
    EXPECT_NEAR((above - lcsGeocentric(48.2, 16.4, 200.0)).length(), 0.0, 1e-6);
}

// Directions turn with the axes and ignore the origin; a frame that lost its
// origin is the world again, whatever its axes were.
TEST(LocalCS, DirectionsTurnAndUninitialisingForgetsTheFrame)
{
    const Vec3d origin = lcsGeocentric(48.2, 16.4, 190.0);
    LocalCS frame;
    frame.initialize(origin);
    // The difference of two points 10 m apart along the normal: a pure up direction. If the origin
    // were subtracted from it as from a point, the result would be millions of metres long.
    const Vec3d world = lcsGeocentric(48.2, 16.4, 200.0) - origin;
    const Vec3d local = frame.world2LocalVec(world);
    EXPECT_NEAR(local.x, 0.0, 1e-6);
    EXPECT_NEAR(local.y, 0.0, 1e-6);
    EXPECT_NEAR(local.z, 10.0, 1e-6);
    EXPECT_NEAR((frame.local2WorldVec(local) - world).length(), 0.0, 1e-9);

    frame.uninitialize();
    EXPECT_FALSE(frame.isInitialized());
    // Points and directions both pass through unchanged again, in either direction.
    EXPECT_EQ(frame.world2LocalPoint(origin), origin);
    EXPECT_EQ(frame.local2WorldPoint(local), local);
    EXPECT_EQ(frame.world2LocalVec(world), world);
    // The choice of axes outlives uninitialize: the frame is east-north-up again, so the same
    // direction gives z = 10.
    frame.initialize(origin);
    EXPECT_NEAR(frame.world2LocalVec(world).z, 10.0, 1e-6);
}

} // namespace
