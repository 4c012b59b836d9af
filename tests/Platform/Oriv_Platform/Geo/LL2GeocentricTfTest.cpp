/*
 * Checks the array transform from longitude, latitude and height to earth-centred metres: it must
 * equal the GlobeMath function for a good point and leave points it cannot convert untouched.
 */
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/Geo/LL2GeocentricTf.h>

#include <gtest/gtest.h>

#include <cmath>

using kvon::Vec3d;

namespace {

TEST(LL2GeocentricTf, ConvertsAsGlobeMathDoes)
{
    const kvon::LL2GeocentricTf toWorld;
    Vec3d expected(-73.9, 40.7, 10.0);
    Vec3d p = expected;
    kvon::GlobeMath::LL2Geocentric(expected);
    ASSERT_TRUE(toWorld.Transform(p));
    EXPECT_EQ(p, expected);
}

TEST(LL2GeocentricTf, ImpossibleLatitudesFailAndKeepTheirValues)
{
    const kvon::LL2GeocentricTf toWorld;
    // In order: projected metres mistaken for degrees, the south pole as the last valid latitude,
    // an ordinary place, and a longitude that is NaN.
    double x[] = {500000.0, 15.0, 15.0, std::nan("")};
    double y[] = {5500000.0, -90.0, 52.0, 0.0};
    double z[] = {1.0, 2.0, 3.0, 4.0};
    EXPECT_FALSE(toWorld.TransformPoints(x, y, z, 4));
    EXPECT_EQ(x[0], 500000.0);
    EXPECT_EQ(y[0], 5500000.0);
    EXPECT_EQ(z[0], 1.0);
    // Height points away from the earth, so 2 m at the south pole makes z more negative.
    EXPECT_NEAR(z[1], -6356752.314245179 - 2.0, 1e-6) << "the south pole is fine";
    EXPECT_GT(x[2], 3.0e6);
    EXPECT_EQ(z[3], 4.0);
}

} // namespace
