#include <WaterAndUtility/WaterCore/Utils/RoadUtils.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>

#include <gtest/gtest.h>

#include <limits>

namespace RoadUtils = kvon::WaterCore::RoadUtils;
using RoadUtils::RoadLocation;

namespace {

// A straight street 400 m long: up at 2 % to a crest at 100 (a 60 m curve),
// down at 2 % to a sag at 250 (60 m), up at 2 % to its end.
std::shared_ptr<const kvon::ModelCore::IRoadModel>
roadUtilsStreet(std::vector<kvon::DesignGeom::PVI> pvis = {{0, 10, 0}, {100, 12, 60}, {250, 9, 60}, {400, 12, 0}})
{
    auto geometry = std::make_shared<kvon::DesignGeometryDef>();
    geometry->getConstraintManager()->horizontal() = kvon::DesignGeom::HAlignment({{0.0, 0.0}, {400.0, 0.0}});
    geometry->getConstraintManager()->vertical() = kvon::DesignGeom::VProfile(std::move(pvis));
    return std::make_shared<kvon::DesignRoadModel>(nullptr, kvon::ClassFeatureID(1, 1), 52, L"{street}",
                                                   kvon::BBox2d(), 0, geometry);
}

} // namespace

TEST(RoadUtils, HighAndLowPointsOfAStreetWithACrestAndASag)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    using RoadUtils::EndLowPoint;
    using RoadUtils::HighPoint;
    using RoadUtils::LowPoint;
    using RoadUtils::StartLowPoint;
    // The crest's high point: PVC (70, 11.4), 11.4 + 0.02 * 30 - 0.04 * 30^2 / 120 = 11.7 at 100;
    // the sag's low point: PVC (220, 9.6), 9.6 - 0.6 + 0.3 = 9.3 at 250.
    const struct {
        const char* name;
        double from, to;
        std::vector<RoadLocation> expected;
    } cases[] = {
        {"whole street", -inf, inf,
         {{StartLowPoint, {0, 10}}, {HighPoint, {100, 11.7}}, {LowPoint, {250, 9.3}}, {HighPoint, {400, 12}}}},
        // On the tangents at 50 (11.0) and 200 (10.0).
        {"over the crest", 50, 200, {{StartLowPoint, {50, 11}}, {HighPoint, {100, 11.7}}, {EndLowPoint, {200, 10}}}},
        {"down into the sag and up", 150, inf, {{HighPoint, {150, 11}}, {LowPoint, {250, 9.3}}, {HighPoint, {400, 12}}}},
        {"down the grade only", 150, 200, {{HighPoint, {150, 11}}, {EndLowPoint, {200, 10}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RoadLocation> found;
        ASSERT_TRUE(RoadUtils::getHighAndLowPointsFromConstrainedRoad(c.from, c.to, roadUtilsStreet(), found));
        ASSERT_EQ(found.size(), c.expected.size());
        for (size_t i = 0; i < found.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(found[i].first, c.expected[i].first);
            EXPECT_NEAR(found[i].second.x, c.expected[i].second.x, 1e-6);
            EXPECT_NEAR(found[i].second.y, c.expected[i].second.y, 1e-6);
        }
    }
}

TEST(RoadUtils, AFlatStreetIsLowAtBothEndsAndNoRoadHasNoPoints)
{
    std::vector<RoadLocation> found;
    ASSERT_TRUE(RoadUtils::getHighAndLowPointsFromConstrainedRoad(
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
        roadUtilsStreet({{0, 10, 0}, {400, 10, 0}}), found));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, RoadUtils::StartLowPoint);
    EXPECT_EQ(found[1].first, RoadUtils::EndLowPoint);

    found.clear();
    EXPECT_FALSE(RoadUtils::getHighAndLowPointsFromConstrainedRoad(0, 100, nullptr, found));
    // A stretch beyond the street's end.
    EXPECT_FALSE(RoadUtils::getHighAndLowPointsFromConstrainedRoad(500, 600, roadUtilsStreet(), found));
    EXPECT_TRUE(found.empty());
}
