// A road's geometry against the standards of its design speed, with the
// shipped sets' tables (our defaults): at 60 km/h the metric set asks a
// radius of at least 135 m and grades of at most 9 %; an imperial set tables
// mph and feet (64 km/h is 39.8 mph, the 40 mph row: at least 420 ft = 128.016 m).

#include "ShippedRoadStandards.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignStandards/RoadDesignStandards.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadDesignChecks.h>


#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kvon::RoadDesignStandards;
namespace dg = kvon::DesignGeom;
namespace rvm = kvon::RoadViewModels;

// A road of two tangents 300 m long turning at PI 2 on a curve of
// `radius`, designed for 60 km/h, over the profile `pvis`.
kvon::ConstraintManager rdctRoad(double radius, const std::vector<dg::PVI>& pvis)
{
    kvon::ConstraintManager road;
    road.horizontal() = dg::HAlignment({kvon::Vec2d(0, 0), kvon::Vec2d(300, 0), kvon::Vec2d(300, 300)});
    dg::CurveValues curve;
    curve.radius = radius;
    EXPECT_EQ(road.horizontal().setPICurveValues(1, curve), dg::StatusCode::Ok);
    road.designSpeeds().setSpeed(0.0, 60.0);
    road.vertical() = dg::VProfile(pvis);
    return road;
}

} // namespace

TEST(RoadDesignChecks, TheStandardsGiveTheMinimumRadiusAndMaximumGradeOfASpeed)
{
    const auto metric = shippedRoadStandards(L"AASHTO_Metric_2011");
    const auto imperial = shippedRoadStandards(L"AASHTO_Imperial_2011");
    // A speed between rows takes the row above it (the safer curve); one
    // above the table its last row.
    const struct {
        const RoadDesignStandards* set;
        double kmh, radius, grade;
    } cases[] = {
        {metric.get(), 60.0, 135.0, 0.09},       {metric.get(), 65.0, 195.0, 0.08},
        {metric.get(), 30.0, 35.0, 0.12},        {metric.get(), 200.0, 755.0, 0.05},
        {imperial.get(), 64.0, 128.016, 0.09}, {imperial.get(), 50.0, 91.44, 0.10},
        {nullptr, 60.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(rvm::MinimumRadiusOf(c.set, c.kmh), c.radius, 0.01 * c.radius) << c.kmh;
        EXPECT_NEAR(rvm::MaximumGradeOf(c.set, c.kmh), c.grade, 1e-12) << c.kmh;
    }
}

TEST(RoadDesignChecks, ACurveBelowTheMinimumAndGradesBeyondTheMaximumAreSaidUntilMended)
{
    const auto metric = shippedRoadStandards(L"AASHTO_Metric_2011");
    // 42 m up over 100 m, 31 m down over the next 100 m, then nearly level.
    const std::vector<dg::PVI> steep = {{0.0, 100.0, 0.0}, {100.0, 142.0, 0.0}, {200.0, 111.0, 0.0}, {600.0, 113.0, 0.0}};
    const kvon::JunctionSurface::TieIn tieIn{{}, {}, 150.0, 0.42};
    const kvon::JunctionSurface::TieIn gentle{{}, {}, 450.0, -0.05};
    EXPECT_EQ(rvm::CheckRoadDesign(rdctRoad(62.0, steep), metric.get(), {tieIn, gentle}),
              (std::vector<std::string>{
                  "The curve at PI 2 has a radius of 62.0 m, below the 135.0 m minimum for 60 km/h.",
                  "The profile's grade of 42.0 % from station 0.0 to 100.0 is beyond the 9.0 % maximum for 60 km/h.",
                  "The profile's grade of -31.0 % from station 100.0 to 200.0 is beyond the 9.0 % maximum for 60 km/h.",
                  "The tie-in of a crossing road at station 150.0 has a grade of 42.0 %, beyond the 9.0 % maximum for "
                  "60 km/h.",
              }));
    // Mended: the minimum itself and grades of 9 % pass; just under still warns.
    const std::vector<dg::PVI> nine = {{0.0, 100.0, 0.0}, {100.0, 109.0, 0.0}, {600.0, 64.0, 0.0}};
    EXPECT_TRUE(rvm::CheckRoadDesign(rdctRoad(135.0, nine), metric.get(), {gentle}).empty());
    EXPECT_EQ(rvm::CheckRoadDesign(rdctRoad(134.9, nine), metric.get(), {}).size(), 1u);
    // Without standards, or a speed, nothing is checked.
    EXPECT_TRUE(rvm::CheckRoadDesign(rdctRoad(62.0, steep), nullptr, {tieIn}).empty());
    kvon::ConstraintManager unspeeded = rdctRoad(62.0, steep);
    unspeeded.designSpeeds() = dg::DesignSpeeds();
    EXPECT_TRUE(rvm::CheckRoadDesign(unspeeded, metric.get(), {tieIn}).empty());
}
