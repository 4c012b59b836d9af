// A curve's superelevation by AASHTO's formulas, worked by hand, and the
// same numbers as a road's superelevation gives them for its curves: the
// rate e = V^2 / (127 R) - f held to emax (normal crown where it needs
// none, the adverse crown removed where it needs less than the crown
// slope), the run-off w n e / delta * b_w and the run-out e_NC / e times it.

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/SuperelevationDesign.h>
#include <Oriv_DesignGeometryCore/SuperelevationFormulas.h>

#include <gtest/gtest.h>

#include <memory>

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

TEST(SuperelevationFormulasTest, RateAndTransitionLengthsWorkedByHand)
{
    struct Case {
        const char* what;
        double speed, radius, maxRate;
        bool normalCrown;
        double rate;
        int lanes;
        double runoff, runout; // 3.6 m lanes, 2 % crown
    };
    const Case cases[] = {
        // 6400 / (127 * 300) = 0.16798 - 0.14 = 0.0280; 3.6 * 0.0280 / 0.005 = 20.15 m;
        // 0.02 / 0.0280 * 20.15 = 14.40 m.
        {"80 km/h, R 300 m", 80, 300, 0.08, false, 0.027979, 1, 20.145, 14.40},
        // Two lanes rotated: 3.6 * 2 * 0.0280 / 0.005 * 0.75 = 30.22 m; run-out 21.60 m.
        {"80 km/h, R 300 m, two lanes", 80, 300, 0.08, false, 0.027979, 2, 30.218, 21.60},
        // 0.25197 - 0.14 = 0.112, held to 8 %: 3.6 * 0.08 / 0.005 = 57.60 m, run-out 14.40 m.
        {"80 km/h, R 200 m, capped", 80, 200, 0.08, false, 0.08, 1, 57.60, 14.40},
        // Held to 6 %: 3.6 * 0.06 / 0.005 = 43.20 m.
        {"80 km/h, R 200 m, emax 6 %", 80, 200, 0.06, false, 0.06, 1, 43.20, 14.40},
        // 10000 / (127 * 300) = 0.26247 - 0.12 = 0.1425 capped: 3.6 * 0.08 / 0.0044 = 65.45 m.
        {"100 km/h, R 300 m", 100, 300, 0.08, false, 0.08, 1, 65.455, 16.364},
        // 2500 / (127 * 60) = 0.32808 - 0.19 = 0.1381 capped: 3.6 * 0.08 / 0.0065 = 44.31 m.
        {"50 km/h, R 60 m", 50, 60, 0.08, false, 0.08, 1, 44.308, 11.077},
        // 0.14398 - 0.14 = 0.004: less than the crown, the adverse crown removed at 2 %:
        // 3.6 * 0.02 / 0.005 = 14.40 m and a run-out as long.
        {"80 km/h, R 350 m, reverse crown", 80, 350, 0.08, false, 0.02, 1, 14.40, 14.40},
        // 0.0504 - 0.14 < 0: side friction holds it, normal crown.
        {"80 km/h, R 1000 m, normal crown", 80, 1000, 0.08, true, 0.0, 1, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const sef::CurveRate design = sef::DesignRate(c.speed, c.radius, c.maxRate, 0.02);
        EXPECT_EQ(design.normalCrown, c.normalCrown) << c.what;
        if (c.normalCrown)
            continue;
        sefExpectWithin(design.rate, c.rate, c.what);
        const double runoff = sef::RunoffLength(3.6, c.lanes, design.rate, c.speed);
        sefExpectWithin(runoff, c.runoff, c.what);
        sefExpectWithin(sef::TangentRunoutLength(runoff, 0.02, design.rate), c.runout, c.what);
    }
    // The book's minimum radius at 80 km/h and emax 8 %, 229 m, is where the
    // cap begins.
    EXPECT_NEAR(sef::RequiredRate(80, 229.1), 0.08, 1e-4);
}

// A road's curves take the same numbers: an 80 km/h road with a 300 m curve
// and a 1000 m one; only the first is superelevated, its ranges laid out
// about its arc by the road's tangent share.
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
    kvon::SuperelevationDesign design(manager, kvon::SuperelevationDesign::Inputs());
    se::Settings settings;
    settings.applied = true;
    ASSERT_TRUE(design.setSettings(settings));

    const auto curves = design.getAllCurvesSuperElevData();
    ASSERT_EQ(curves.size(), 1u) << "the 1000 m curve keeps its normal crown";
    const se::CurveData& c = curves.front();
    sefExpectWithin(c.rate, 0.027979, "rate");
    sefExpectWithin(c.runoffIn, 20.145, "run-off");
    EXPECT_DOUBLE_EQ(c.runoffOut, c.runoffIn);
    const double runout = c.ranges[se::RunoutIn].end - c.ranges[se::RunoutIn].start;
    sefExpectWithin(runout, 14.40, "run-out");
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

    // At 30 km/h side friction holds both curves (0.0236 - 0.28 on the
    // 300 m one): nothing to superelevate, so it cannot be switched on.
    manager->designSpeeds().setSpeed(0, 30);
    EXPECT_TRUE(design.getAllCurvesSuperElevData().empty());
    design.remove();
    EXPECT_FALSE(design.apply());
    EXPECT_FALSE(design.isApplied());
}

} // namespace
