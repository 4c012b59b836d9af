// The sight distance a vertical curve affords, against cases worked by hand
// from AASHTO's formulas (A Policy on Geometric Design of Highways and
// Streets, 2011, 3.4.6) with the metric heights: eye 1.08 m, object 0.60 m,
// passing object 1.08 m, headlights 0.60 m with a 1 degree beam. Its crest
// constants are then 658 (stopping) and 864 (passing), its sag terms
// 120 + 3.5 S; the policy's design controls pair K 11 with 85 m of stopping
// sight distance on a crest and K 17.3 (rounded to 18 in its table) with
// 85 m on a sag.

#include <Oriv_DesignStandards/VerticalSightDistance.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace sd = kvon::SightDistance;

constexpr double kEye = 1.08, kObject = 0.6, kHeadlight = 0.6, kBeam = 1.0;

TEST(VerticalSightDistance, CrestCurvesWithinAndBeyondTheCurve)
{
    const struct {
        const char* what;
        double length, change, object, distance;
    } cases[] = {
        // S < L: S = sqrt(658 L / A).
        {"K 11 for 85 m", 110.0, 10.0, kObject, 85.08},
        {"200 m, 6 %", 200.0, 6.0, kObject, 148.10},
        // S > L: S = (L + 658 / A) / 2 = (40 + 109.67) / 2.
        {"40 m, 6 %", 40.0, 6.0, kObject, 74.83},
        // Passing: S = (40 + 864 / 6) / 2.
        {"passing, 40 m, 6 %", 40.0, 6.0, kEye, 92.00},
        // Passing within: S = sqrt(864 * 600 / 2) = 509.1.
        {"passing, 600 m, 2 %", 600.0, 2.0, kEye, 509.12},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(sd::crest(c.length, c.change, kEye, c.object), c.distance, c.distance * 0.001) << c.what;
    // The two forms meet where S = L: 658 / A = L.
    EXPECT_NEAR(sd::crestWithinCurve(109.67, 6.0, kEye, kObject), 109.67, 0.02);
    EXPECT_NEAR(sd::crestBeyondCurve(109.67, 6.0, kEye, kObject), 109.67, 0.02);
    EXPECT_TRUE(std::isinf(sd::crest(40.0, 0.0, kEye, kObject))) << "no grade change limits nothing";
}

TEST(VerticalSightDistance, SagCurvesLitByHeadlights)
{
    const struct {
        const char* what;
        double length, change, distance;
    } cases[] = {
        // S < L: A S^2 = L (120 + 3.49 S).
        {"K 17.3 for 85 m", 138.4, 8.0, 85.0},
        {"100 m, 5 %", 100.0, 5.0, 95.07},
        // S > L: S = (A L + 120) / (2 A - 3.49) = 320 / 6.509.
        {"40 m, 5 %", 40.0, 5.0, 49.16},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(sd::sagHeadlight(c.length, c.change, kHeadlight, kBeam), c.distance, c.distance * 0.005) << c.what;
    // A gentle sag bends up slower than the beam rises: the lights reach no end.
    EXPECT_TRUE(std::isinf(sd::sagHeadlight(40.0, 1.5, kHeadlight, kBeam)));
    EXPECT_TRUE(std::isinf(sd::sagHeadlight(40.0, 0.0, kHeadlight, kBeam)));
}

} // namespace
