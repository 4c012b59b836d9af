#include <WaterAndUtility/WaterCore/Utils/RoadUtils.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include <QTemporaryDir>

#include "common/DrawnDesignRoad.h"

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

// A street style with the given track kinds on its left and right sides.
kvon::StreetStyle roadUtilsStyle(std::vector<const wchar_t*> left, std::vector<const wchar_t*> right)
{
    kvon::StreetStyle style;
    style.materialGroup = L"MaterialGroup/Roads";
    style.isSymmetric = right.empty();
    const auto tracks = [](const std::vector<const wchar_t*>& kinds) {
        std::vector<kvon::StreetStyle::Track> out;
        for (const wchar_t* kind : kinds) {
            kvon::StreetStyle::Track track;
            track.classification = kind;
            track.width = 3.0;
            out.push_back(track);
        }
        return out;
    };
    style.buckets[0].tracks = tracks(left);
    style.buckets[2].tracks = tracks(right);
    return style;
}

} // namespace

TEST(RoadUtils, AZoneIsCurbedOnTheSidesWhereItsStyleHasACurbTrack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    kvon::StyleManager styles(dir.path().toStdWString());
    ASSERT_TRUE(styles.isValid());
    ASSERT_TRUE(styles.addStyle(L"Street/Test/Urban", roadUtilsStyle({L"Roadway", L"Curb", L"Sidewalk"}, {})));
    ASSERT_TRUE(styles.addStyle(L"Street/Test/Right curb",
                                roadUtilsStyle({L"Roadway", L"Shoulder"}, {L"Roadway", L"Curb"})));
    ASSERT_TRUE(styles.addStyle(L"Street/Test/Rural", roadUtilsStyle({L"Roadway", L"Shoulder"}, {})));
    // Symmetric with its right side given, as the shipped streets are.
    kvon::StreetStyle shipped = roadUtilsStyle({}, {L"Roadway", L"Curb", L"Sidewalk"});
    shipped.isSymmetric = true;
    ASSERT_TRUE(styles.addStyle(L"Street/Test/Right side given", shipped));
    const struct {
        const wchar_t* style;
        RoadUtils::RoadZoneType type;
        int bits;
    } cases[] = {
        {L"Street/Test/Urban", RoadUtils::CurbZone, RoadUtils::CurbLeft | RoadUtils::CurbRight},
        {L"Street/Test/Right curb", RoadUtils::CurbZone, RoadUtils::CurbRight},
        {L"Street/Test/Rural", RoadUtils::NoCurbZone, 0},
        {L"Street/Test/Right side given", RoadUtils::CurbZone, RoadUtils::CurbLeft | RoadUtils::CurbRight},
        {L"Street/Test/Nowhere", RoadUtils::NoCurbZone, 0},
    };
    // A street of the model, 400 m long, drawn with the road tool.
    oriv::test::DrawnDesignRoad drawn(dir, 400.0);
    ASSERT_TRUE(drawn.row.isValid()) << drawn.error.toStdString();
    const auto& db = drawn.db;
    const kvon::ClassFeatureID row = drawn.row;
    const int64_t ctx = kvon::ModelCore::CacheManager::GenerateContext(db.get());
    auto* cache = kvon::ModelCore::CacheManager::Instance();
    cache->registerSession(ctx, db.get());
    kvon::DesignRoadModel::RegisterRoadModelFactory();
    const std::shared_ptr<const kvon::ModelCore::IRoadModel> street = cache->getFeatureAs<kvon::ModelCore::IRoadModel>(
        ctx, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), row));
    kvon::DesignRoadModel::UnregisterRoadModelFactory();
    ASSERT_TRUE(street);
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.style).toStdString());
        const std::vector<RoadUtils::RoadZone> zones = RoadUtils::GetZoneInfo(nullptr, street, &styles, c.style);
        ASSERT_EQ(zones.size(), 1u);
        EXPECT_NEAR(std::get<0>(zones[0]), 0.0, 1e-9);
        EXPECT_NEAR(std::get<1>(zones[0]), 400.0, 1e-6);
        EXPECT_EQ(std::get<2>(zones[0]), c.type);
        EXPECT_EQ(std::get<3>(zones[0]), c.bits);
    }
    EXPECT_TRUE(RoadUtils::GetZoneInfo(nullptr, street, nullptr, L"Street/Test/Urban").empty());
    EXPECT_TRUE(RoadUtils::GetZoneInfo(nullptr, nullptr, &styles, L"Street/Test/Urban").empty());
    cache->unregisterSession(ctx);
}

TEST(RoadUtils, TheRoadwayWidthIsTheLastCurbedRoadwayTrackTimesTheLanes)
{
    using Track = kvon::StreetStyle::Track;
    auto track = [](const wchar_t* classification, double width) {
        Track t;
        t.classification = classification;
        t.width = width;
        return t;
    };
    struct Case {
        std::vector<Track> right;
        bool found;
        double backward, forward;
    } cases[] = {
        {{track(L"Roadway", 3.5), track(L"Curb Top", 0.3)}, true, 7.0, 10.5},
        {{track(L"Roadway", 3.0), track(L"Curb", 0.2), track(L"Roadway", 3.6), track(L"Curb", 0.2)}, true, 7.2, 10.8},
        {{track(L"Curb", 0.2), track(L"Roadway", 3.5)}, false, 0.0, 0.0},
        {{track(L"Roadway", 3.5), track(L"Sidewalk", 2.0)}, false, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        kvon::StreetStyle style;
        style.countBackward = 2;
        style.countForward = 3;
        style.buckets[2].tracks = c.right;
        double backward = -1.0, forward = -1.0;
        EXPECT_EQ(RoadUtils::getRoadWidth(&style, backward, forward), c.found);
        EXPECT_DOUBLE_EQ(backward, c.backward);
        EXPECT_DOUBLE_EQ(forward, c.forward);
    }
    double backward = -1.0, forward = -1.0;
    EXPECT_FALSE(RoadUtils::getRoadWidth(nullptr, backward, forward));
    EXPECT_EQ(backward, -1.0);
    EXPECT_EQ(forward, -1.0);
}

TEST(RoadUtils, BridgesCutTheZonesTheyCross)
{
    using RoadUtils::BridgeZone;
    using RoadUtils::CurbZone;
    using RoadUtils::NoCurbZone;
    using Zones = std::vector<RoadUtils::RoadZone>;
    const Zones zones = {{0, 100, CurbZone, 3}, {100, 400, NoCurbZone, 0}};
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> bridges;
        Zones expected;
    } cases[] = {
        {"across a zone end", {{50, 150}},
         {{0, 50, CurbZone, 3}, {50, 100, BridgeZone, 0}, {100, 150, BridgeZone, 0}, {150, 400, NoCurbZone, 0}}},
        {"over a whole zone", {{0, 100}}, {{0, 100, BridgeZone, 3}, {100, 400, NoCurbZone, 0}}},
        {"inside a zone", {{200, 300}},
         {{0, 100, CurbZone, 3}, {100, 200, NoCurbZone, 0}, {200, 300, BridgeZone, 0}, {300, 400, NoCurbZone, 0}}},
        {"beyond the road", {{500, 600}}, zones},
        {"none", {}, zones},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Zones merged = zones;
        RoadUtils::AddBridgeZonesIntoZoneInfo(c.bridges, merged);
        EXPECT_EQ(merged, c.expected);
    }
}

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
