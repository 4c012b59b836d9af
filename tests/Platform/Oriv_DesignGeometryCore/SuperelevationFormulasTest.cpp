// A curve's superelevation by AASHTO's formulas, worked by hand, and the
// same numbers as a road's superelevation gives them for its curves: the
// rate by method 5's distribution of e and f over 1/R (normal crown under
// 1.5 %, the adverse crown removed under the crown slope, emax from the
// minimum radius on), the run-off w n e / delta * b_w and the run-out
// e_NC / e times it. Speeds km/h, radii and lengths m, rates as fractions.

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/SuperelevationDesign.h>
#include <Oriv_DesignGeometryCore/SuperelevationFormulas.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

namespace sef = kvon::SuperelevationFormulas;
namespace se = kvon::ModelCore::Superelevation;
namespace dg = kvon::DesignGeom;

// Within 1 % of the hand-worked figure.
void sefExpectWithin(double actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, 0.01 * std::abs(expected)) << what;
}

TEST(SuperelevationFormulasTest, BookTablesAtTheirRowsAndBetween)
{
    struct Row {
        double speed, friction, gradient;
    };
    // Tables 3-7 and 3-15 at their rows; 85 km/h halfway between 80 and 90;
    // the ends beyond the tables.
    const Row rows[] = {{20, 0.35, 0.0080}, {50, 0.19, 0.0065}, {80, 0.14, 0.0050}, {85, 0.135, 0.00485},
                        {100, 0.12, 0.0044}, {130, 0.08, 0.0035}, {10, 0.40, 0.0080}, {150, 0.08, 0.0035}};
    for (const Row& r : rows) {
        EXPECT_NEAR(sef::MaxSideFriction(r.speed), r.friction, 1e-12) << r.speed << " km/h";
        EXPECT_NEAR(sef::MaxRelativeGradient(r.speed), r.gradient, 1e-12) << r.speed << " km/h";
    }
    // Table 3-16: one lane 1.00, two 0.75, three 0.67.
    EXPECT_DOUBLE_EQ(sef::LaneAdjustmentFactor(1), 1.0);
    EXPECT_DOUBLE_EQ(sef::LaneAdjustmentFactor(2), 0.75);
    EXPECT_NEAR(sef::LaneAdjustmentFactor(3), 0.667, 1e-3);
}

// Method 5 at 80 km/h, emax 8 %: f max 0.14, V_R 70 km/h;
// R_min = 6400 / (127 * 0.22) = 229.06 m, R_PI = 4900 / (127 * 0.08) = 482.28 m;
// h = 6400 / (127 * 482.28) - 0.08 = 0.02449; S1 = h R_PI = 11.811;
// S2 = (0.14 - h) / (1/229.06 - 1/482.28) = 50.394;
// M0 = (1/482.28)(1/229.06 - 1/482.28)(S2 - S1) / (2/229.06) = 0.021002.
TEST(SuperelevationFormulasTest, Method5RateAndTransitionLengthsWorkedByHand)
{
    EXPECT_NEAR(sef::RunningSpeed(80), 70, 1e-12);
    EXPECT_NEAR(sef::RunningSpeed(50), 47, 1e-12);
    sefExpectWithin(sef::MinimumRadius(80, 0.08), 229.06, "R min 80 km/h, 8 %");
    // The book's minimum radius at 100 km/h and 8 %: 394 m.
    sefExpectWithin(sef::MinimumRadius(100, 0.08), 393.7, "R min 100 km/h, 8 %");

    struct Case {
        const char* what;
        double speed, radius, maxRate;
        bool normalCrown;
        double rate;
        double laneWidth;
        int lanes;
        double crown, runoff, runout;
    };
    const Case cases[] = {
        // Beyond 1/R_PI: f = M0 ((1/229.06 - 1/300) / (1/229.06 - 1/482.28))^2 + h + S2 (1/300 - 1/482.28)
        //   = 0.021002 * 0.1755 + 0.02449 + 0.06376 = 0.09224; e = 0.16798 - 0.09224 = 0.07574.
        // Run-off 3.6 * 0.07574 / 0.005 = 54.53 m; run-out 0.02 / 0.07574 * 54.53 = 14.40 m.
        {"80 km/h, R 300 m", 80, 300, 0.08, false, 0.07574, 3.6, 1, 0.02, 54.533, 14.40},
        // Before 1/R_PI: f = M0 (482.28 / 1000)^2 + S1 / 1000 = 0.004885 + 0.011811 = 0.016696;
        // e = 0.050394 - 0.016696 = 0.03370. Two 3.3 m lanes, 2.5 % crown:
        // 3.3 * 2 * 0.0337 / 0.005 * 0.75 = 33.36 m; 0.025 / 0.0337 * 33.36 = 24.75 m.
        {"80 km/h, R 1000 m, two lanes", 80, 1000, 0.08, false, 0.03370, 3.3, 2, 0.025, 33.361, 24.75},
        // At and inside the minimum radius the rate is emax: 3.6 * 0.08 / 0.005 = 57.60 m.
        {"80 km/h, R 229 m", 80, 229.06, 0.08, false, 0.08, 3.6, 1, 0.02, 57.60, 14.40},
        {"80 km/h, R 150 m", 80, 150, 0.08, false, 0.08, 3.6, 1, 0.02, 57.60, 14.40},
        // 100 km/h, 6 %: R_min 437.45 m, R_PI 948.16 m, e 0.05591; 3.6 * 0.05591 / 0.0044 = 45.75 m.
        {"100 km/h, R 600 m, emax 6 %", 100, 600, 0.06, false, 0.05591, 3.6, 1, 0.02, 45.746, 16.364},
        // 50 km/h, 4 %: V_R 47, R_min 85.59 m, R_PI 434.84 m, e 0.03185; 3.6 * 0.03185 / 0.0065 = 17.64 m.
        {"50 km/h, R 200 m, emax 4 %", 50, 200, 0.04, false, 0.03185, 3.6, 1, 0.02, 17.641, 11.077},
        // 30 km/h runs at its design speed: h = 0, S1 = 0, M0 = 0.031111, R_PI 88.58 m;
        // 1/R = 0.01 < 1/R_PI: f = 0.031111 (88.58 / 100)^2 = 0.024413;
        // e = 0.070866 - 0.024413 = 0.04645.
        {"30 km/h, R 100 m", 30, 100, 0.08, false, 0.04645, 3.6, 1, 0.02, 22.298, 9.60},
        // e 0.01807: under the 2 % crown, the adverse crown removed: 3.6 * 0.02 / 0.005 = 14.40 m.
        {"80 km/h, R 2000 m, reverse crown", 80, 2000, 0.08, false, 0.02, 3.6, 1, 0.02, 14.40, 14.40},
        // e 0.01232: under 1.5 %, normal crown.
        {"80 km/h, R 3000 m, normal crown", 80, 3000, 0.08, true, 0.0, 3.6, 1, 0.02, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const sef::CurveRate design = sef::DesignRate(c.speed, c.radius, c.maxRate, c.crown);
        EXPECT_EQ(design.normalCrown, c.normalCrown) << c.what;
        if (c.normalCrown)
            continue;
        sefExpectWithin(design.rate, c.rate, c.what);
        const double runoff = sef::RunoffLength(c.laneWidth, c.lanes, design.rate, c.speed);
        sefExpectWithin(runoff, c.runoff, c.what);
        sefExpectWithin(sef::TangentRunoutLength(runoff, c.crown, design.rate), c.runout, c.what);
    }
    // The distribution's ends: no rate on a tangent, emax with f max at R_min.
    EXPECT_NEAR(sef::DistributedRate(80, 1e9, 0.08), 0.0, 1e-6);
    EXPECT_NEAR(sef::DistributedFriction(80, sef::MinimumRadius(80, 0.08), 0.08), 0.14, 1e-9);
}

// A road's curves take the same numbers: an 80 km/h road with a 300 m curve
// and a 1000 m one, its ranges laid out about its arc by the road's tangent
// share; its lanes as its inputs give them.
TEST(SuperelevationFormulasTest, RoadCurvesUseTheFormulasAndFlatCurvesKeepTheirCrown)
{
    auto manager = std::make_shared<kvon::ConstraintManager>();
    manager->horizontal() = dg::HAlignment({kvon::Vec2d(0, 0), kvon::Vec2d(400, 0), kvon::Vec2d(800, 400),
                                            kvon::Vec2d(1400, 400)});
    for (const auto& [vertex, radius] : {std::pair<uint32_t, double>{1, 300.0}, {2, 1000.0}}) {
        dg::CurveValues curve = manager->horizontal().curveValues(vertex);
        curve.radius = radius;
        ASSERT_EQ(manager->horizontal().setPICurveValues(vertex, curve), dg::StatusCode::Ok) << radius;
    }
    manager->designSpeeds().setSpeed(0, 80);
    kvon::SuperelevationDesign::Inputs inputs;
    inputs.laneWidth = 3.3;
    inputs.lanesPerSide = 2;
    inputs.nominalSlope = 0.025;
    kvon::SuperelevationDesign design(manager, inputs);
    se::Settings settings;
    settings.applied = true;
    ASSERT_TRUE(design.setSettings(settings));

    const auto curves = design.getAllCurvesSuperElevData();
    ASSERT_EQ(curves.size(), 2u);
    sefExpectWithin(curves[1].rate, 0.03370, "1000 m rate");
    sefExpectWithin(curves[1].runoffIn, 33.361, "1000 m run-off");
    const se::CurveData& c = curves.front();
    sefExpectWithin(c.rate, 0.07574, "rate");
    EXPECT_DOUBLE_EQ(c.laneWidth, 3.3);
    EXPECT_EQ(c.laneCount, 2);
    EXPECT_DOUBLE_EQ(c.nominalSlope, 0.025);
    // 3.3 * 2 * 0.07574 / 0.005 * 0.75 = 74.98 m; 0.025 / 0.07574 of it 24.75 m.
    sefExpectWithin(c.runoffIn, 74.98, "run-off");
    EXPECT_DOUBLE_EQ(c.runoffOut, c.runoffIn);
    const double runout = c.ranges[se::RunoutIn].end - c.ranges[se::RunoutIn].start;
    sefExpectWithin(runout, 24.75, "run-out");
    // 70 % of the run-off on the tangent before the arc.
    const double arcStart = c.ranges[se::Full].start - 0.3 * c.runoffIn;
    EXPECT_NEAR(c.ranges[se::RunoffIn].start, arcStart - 0.7 * c.runoffIn, 1e-9);

    // On full superelevation the sides slope at the rate: the outside (the
    // curve turns left, so the right side) up, the inside down.
    double left = 0.0, right = 0.0;
    const double middle = (c.ranges[se::Full].start + c.ranges[se::Full].end) / 2.0;
    ASSERT_TRUE(se::ISuperelevation::SideSlopesAt(curves, middle, left, right));
    EXPECT_NEAR(right, c.rate, 1e-12);
    EXPECT_NEAR(left, -c.rate, 1e-12);

    // At 20 km/h both curves keep their crown (0.0099 on the 300 m one):
    // nothing to superelevate, so it cannot be switched on.
    manager->designSpeeds().setSpeed(0, 20);
    EXPECT_TRUE(design.getAllCurvesSuperElevData().empty());
    design.remove();
    EXPECT_FALSE(design.apply());
    EXPECT_FALSE(design.isApplied());
}

// Where the lanes change along the road, each curve turns the lanes its
// stations have: the 300 m curve (stations about 276 to 512) in a stretch of
// one 3.3 m lane a side runs off over 3.3 * 1 * 0.07574 / 0.005 * 1.0 =
// 49.99 m; the 1000 m one, where none is given, keeps the road's two lanes.
TEST(SuperelevationFormulasTest, ACurveTurnsTheLanesDetectedOverItsStations)
{
    auto manager = std::make_shared<kvon::ConstraintManager>();
    manager->horizontal() = dg::HAlignment({kvon::Vec2d(0, 0), kvon::Vec2d(400, 0), kvon::Vec2d(800, 400),
                                            kvon::Vec2d(1400, 400)});
    for (const auto& [vertex, radius] : {std::pair<uint32_t, double>{1, 300.0}, {2, 1000.0}}) {
        dg::CurveValues curve = manager->horizontal().curveValues(vertex);
        curve.radius = radius;
        ASSERT_EQ(manager->horizontal().setPICurveValues(vertex, curve), dg::StatusCode::Ok) << radius;
    }
    manager->designSpeeds().setSpeed(0, 80);
    kvon::SuperelevationDesign::Inputs inputs;
    inputs.laneWidth = 3.3;
    inputs.lanesPerSide = 2;
    inputs.nominalSlope = 0.025;
    std::vector<std::pair<double, double>> asked;
    inputs.lanesOver = [&asked](double from, double to, double& width, int& lanes) {
        asked.emplace_back(from, to);
        if (to > 520.0)
            return false;
        width = 3.3;
        lanes = 1;
        return true;
    };
    kvon::SuperelevationDesign design(manager, inputs);
    se::Settings settings;
    settings.applied = true;
    ASSERT_TRUE(design.setSettings(settings));

    const auto curves = design.getAllCurvesSuperElevData();
    ASSERT_EQ(curves.size(), 2u);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NEAR(asked[0].first, 275.7, 0.5);
    EXPECT_NEAR(asked[0].second, 511.3, 0.5);
    EXPECT_EQ(curves[0].laneCount, 1);
    sefExpectWithin(curves[0].runoffIn, 49.99, "one lane's run-off");
    EXPECT_EQ(curves[1].laneCount, 2);
    sefExpectWithin(curves[1].runoffIn, 33.361, "the road's two lanes on the 1000 m curve");
}

} // namespace
