/*
 * Checks the array transform from earth-centred coordinates to longitude, latitude and height
 * against the GlobeMath function for single points, then its handling of missing z and of NaN.
 */
#include <Oriv_Platform/Geo/Geocentric2LLTf.h>
#include <Oriv_Platform/Geo/GlobeMath.h>

#include <gtest/gtest.h>

#include <cmath>

using kvon::Vec2d;
using kvon::Vec3d;

namespace {

TEST(Geocentric2LLTf, ConvertsAsGlobeMathDoes)
{
    const kvon::Geocentric2LLTf toLL;
    Vec3d expected(16.37, 48.21, 180.0);
    kvon::GlobeMath::LL2Geocentric(expected);
    // Taken while expected still holds earth-centred metres; the next line turns that into the
    // reference answer. Both start from identical input, so exact equality is required.
    Vec3d p = expected;
    kvon::GlobeMath::Geocentric2LL(expected);
    ASSERT_TRUE(toLL.Transform(p));
    EXPECT_EQ(p, expected);

    // Without z the point is taken at z = 0, in the plane of the equator.
    Vec2d onEquator(0.0, 6378137.0);
    ASSERT_TRUE(toLL.Transform(onEquator));
    EXPECT_NEAR(onEquator.x, 90.0, 1e-12);
    EXPECT_NEAR(onEquator.y, 0.0, 1e-12);
}

TEST(Geocentric2LLTf, PointsThatAreNotFiniteFail)
{
    const kvon::Geocentric2LLTf toLL;
    // The first point lies on the equator at longitude 0 and converts; the second must fail and
    // keep its values, its z still 1.0.
    double x[] = {6378137.0, std::nan("")};
    double y[] = {0.0, 0.0};
    double z[] = {0.0, 1.0};
    EXPECT_FALSE(toLL.TransformPoints(x, y, z, 2));
    EXPECT_NEAR(x[0], 0.0, 1e-12);
    EXPECT_TRUE(std::isnan(x[1]));
    EXPECT_EQ(z[1], 1.0);
}

} // namespace
