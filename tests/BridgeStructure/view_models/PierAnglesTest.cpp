#include <BridgeStructure/view_models/PierAngles.h>

#include <gtest/gtest.h>

namespace pieranglestest {

using namespace kvon::BridgeViewModels;

TEST(PierAngles, AzimuthAndSkewAreOneAngleSeenFromTwoSides)
{
    struct Case {
        double roadBearing, skew, azimuth;
    };
    const Case cases[] = {
        {90.0, 15.0, 345.0},  // road to the east: a pier skewed 15° points a little west of north
        {90.0, -30.0, 30.0},
        {90.0, 0.0, 0.0},
        {0.0, 0.0, 270.0},    // road to the north: its left is west
        {270.0, 45.0, 135.0},
        {10.0, -100.0, 20.0},
        {359.0, 89.0, 180.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(pierAzimuthFromSkew(c.roadBearing, c.skew), c.azimuth, 1e-9) << c.roadBearing << " " << c.skew;
        EXPECT_NEAR(pierSkewFromAzimuth(c.roadBearing, c.azimuth), c.skew, 1e-9) << c.roadBearing << " " << c.azimuth;
    }
    // The results stay in their ranges whatever the inputs.
    EXPECT_NEAR(pierAzimuthFromSkew(90.0, 360.0 + 15.0), 345.0, 1e-9);
    EXPECT_NEAR(pierAzimuthFromSkew(90.0, -1e-15), 0.0, 1e-9);
    EXPECT_LT(pierAzimuthFromSkew(90.0, -1e-15), 360.0);
    EXPECT_DOUBLE_EQ(pierSkewFromAzimuth(90.0, 180.0), 180.0);
    EXPECT_DOUBLE_EQ(pierSkewFromAzimuth(90.0, 0.0), 0.0);
}

} // namespace pieranglestest
