// The sample's Harbour Avenue, a component road (two lanes between curbs
// and gutters) with a crest and a sag: its network stands at key positions
// read from its own cross section.

#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/DrainageNetworkUtils.h>

#include "../DividedComponentStreet.h"
#include "../TestModelCoreServices.h"

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelEvaluationEngine/RoadDataFactory.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Styles/StyleManager.h>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Network = kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils;

TEST(ComponentStreetNetworkTest, InletsSitOnTheGuttersAndManholesOnTheSectionsSurface)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess maker;
    maker.start(QStringLiteral(ORIV_SAMPLE_MAKER), QStringList{dir.path(), QStringLiteral("Small")});
    ASSERT_TRUE(maker.waitForFinished(120000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();
    QString error;
    std::unique_ptr<kvon::Database> db =
        kvon::Database::Open(dir.filePath(QStringLiteral("Small.sqlite")).toStdWString(), &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::ClassID roads = db->GetClassID(L"Road");
    int64_t avenue = -1;
    kvon::DatabaseTable table(db.get(), roads);
    for (int64_t id : table.queryIDs()) {
        kvon::CityObject row(db.get(), roads);
        if (row.queryID(id) && row.get(kvon::CityObject::_Name()).AsString() == L"Harbour Avenue")
            avenue = id;
    }
    ASSERT_GT(avenue, 0);

    const int64_t ctx = kvon::ModelCore::CacheManager::GenerateContext(db.get());
    auto* cache = kvon::ModelCore::CacheManager::Instance();
    cache->registerSession(ctx, db.get());
    kvon::DesignRoadModel::RegisterRoadModelFactory();
    const auto street = cache->getFeatureAs<kvon::ModelCore::IRoadModel>(
        ctx, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), kvon::ClassFeatureID(roads, avenue)));
    ASSERT_TRUE(street && street->isComponentRoad());
    kvon::StyleManager styles(QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY "/Styles").toStdWString());
    kvon::WaterCore::PavementDrainageRuleInfo rule(L"PavementDrainage_Metric",
                                                   QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString());
    rule.LoadClp();
    // The shipped standard, whose sag manholes stand on an inlet's flow line
    // (0.914 m along), so the inlet takes their place; manholes 5 m right of
    // the centre (behind the curb) and 3 m along, clear of the flow lines;
    // and 7 m right, beyond the sidewalk's edge at 5.9 m, so pulled 1 m
    // inside it. Their rims lie on the sidewalk: the curb's top 0.05 m above
    // the crown and the sidewalk's 2 % rise beyond 4.1 m.
    const struct {
        double across, along;
        int manholes;
        double offset, rim;
    } cases[] = {{-1.0, -1.0, 0, 0.0, 0.0}, {5.0, 3.0, 2, 5.0, 0.068}, {7.0, 3.0, 2, 4.9, 0.066}};
    std::vector<Network::NetworkLayout> layouts;
    std::vector<bool> laid;
    for (const auto& c : cases) {
        auto metric = Network::metricRuleInfo(rule);
        if (c.across >= 0.0) {
            metric.horizontalOffset = c.across;
            metric.longitudinalOffset = c.along;
        }
        layouts.emplace_back();
        laid.push_back(Network::layOutNetworkAlongRoad(street, db.get(), &styles, metric, {}, layouts.back()));
    }
    kvon::DesignRoadModel::UnregisterRoadModelFactory();
    cache->unregisterSession(ctx);
    for (size_t r = 0; r < layouts.size(); ++r) {
        SCOPED_TRACE("manholes " + std::to_string(cases[r].across) + " m across");
        ASSERT_TRUE(laid[r]);
        const Network::NetworkLayout& layout = layouts[r];
        // Inlets on the gutters' flow lines, 3.95 m out (a 3.5 m lane and
        // the gutter to the curb face), their rims 0.10 m below the crown
        // (the lane's fall and the gutter's drop); manhole rims on the
        // section's surface.
        int inlets = 0, manholes = 0;
        for (const Network::NetworkStructure& s : layout.structures) {
            kvon::Vec3d centre;
            ASSERT_TRUE(street->centrelinePoint(s.station, centre));
            const double offset = std::hypot(s.position.x - centre.x, s.position.y - centre.y);
            if (s.kind == 2) {
                ++manholes;
                EXPECT_NEAR(offset, cases[r].offset, 0.01) << s.station;
                EXPECT_NEAR(s.position.z - centre.z, cases[r].rim, 0.002) << s.station;
                // Its top falls as the sidewalk under it, rising 2 % away
                // from the road, also where it was pulled inside the edge.
                EXPECT_NEAR(s.crossSlope, -0.02, 1e-6) << s.station;
                double along = 1e9;
                for (const Network::NetworkStructure& inlet : layout.structures)
                    if (inlet.kind == 1)
                        along = std::min(along, std::abs(inlet.station - s.station));
                EXPECT_NEAR(along, 3.0, 1e-6) << "towards the water from its inlets";
                continue;
            }
            ++inlets;
            EXPECT_NEAR(offset, 3.95, 0.01) << s.station;
            EXPECT_NEAR(s.position.z - centre.z, -0.10, 0.005) << s.station;
        }
        // Both gutters at the low start and at the sag; the sag's water leaves
        // from its manhole, or, where the manhole stood on an inlet's flow
        // line, from that inlet.
        EXPECT_EQ(inlets, 4);
        EXPECT_EQ(manholes, cases[r].manholes);
        EXPECT_EQ(layout.outfalls.size(), 2u);
        for (const Network::NetworkPipe& p : layout.pipes)
            EXPECT_LT(p.end.z, p.start.z);
    }
}

// Every gutter of a divided street drains: at the sag an inlet stands on
// each of the median's two gutters as well as on the two outer ones, each
// facing the lanes it drains, each piped to the network.
TEST(ComponentStreetNetworkTest, ADividedStreetsMedianGuttersGetInletsOfTheirOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess maker;
    maker.start(QStringLiteral(ORIV_SAMPLE_MAKER), QStringList{dir.path(), QStringLiteral("Small")});
    ASSERT_TRUE(maker.waitForFinished(120000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();
    QString error;
    std::unique_ptr<kvon::Database> db =
        kvon::Database::Open(dir.filePath(QStringLiteral("Small.sqlite")).toStdWString(), &error);
    ASSERT_TRUE(db) << error.toStdString();
    const int64_t ctx = kvon::ModelCore::CacheManager::GenerateContext(db.get());
    auto* cache = kvon::ModelCore::CacheManager::Instance();
    cache->registerSession(ctx, db.get());
    kvon::DesignRoadModel::RegisterRoadModelFactory();
    double start = 0.0, length = 0.0;
    const auto street = water_test::drawDividedStreet(*db, ctx, start, length);
    kvon::StyleManager styles(QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY "/Styles").toStdWString());
    kvon::WaterCore::PavementDrainageRuleInfo rule(L"PavementDrainage_Metric",
                                                   QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString());
    rule.LoadClp();
    Network::NetworkLayout layout;
    kvon::Analytics::ClearRecorded();
    const bool laid = street && street->isComponentRoad()
                      && Network::layOutNetworkAlongRoad(street, db.get(), &styles, Network::metricRuleInfo(rule), {},
                                                         layout);
    const std::vector<kvon::Analytics::Waypoint> recorded = kvon::Analytics::RecordedWaypoints();
    kvon::DesignRoadModel::UnregisterRoadModelFactory();
    cache->unregisterSession(ctx);
    ASSERT_TRUE(street && street->isComponentRoad());
    ASSERT_TRUE(laid);

    // The inlets at the sag, by their signed offset (positive to the right,
    // which lies south on a street due east): on the curb faces, the
    // median's 0.03 m below its lips, the outer ones below the lanes' 2 %
    // fall and the gutter's drop. Each faces back across its gutter to its
    // lanes: the median's the other way from the outer ones of their side.
    const double sag = start + 0.5 * length;
    struct Found {
        double offset, rim, rotation;
        bool piped;
    };
    std::vector<Found> found;
    for (const Network::NetworkStructure& s : layout.structures) {
        if (s.kind != 1 || std::abs(s.station - sag) > 0.5)
            continue;
        kvon::Vec3d centre;
        ASSERT_TRUE(street->centrelinePoint(s.station, centre));
        const bool piped = std::any_of(layout.pipes.begin(), layout.pipes.end(), [&](const Network::NetworkPipe& p) {
            return std::hypot(p.start.x - s.position.x, p.start.y - s.position.y) < 1e-6
                   || std::hypot(p.end.x - s.position.x, p.end.y - s.position.y) < 1e-6;
        });
        found.push_back({centre.y - s.position.y, s.position.z - centre.z, s.rotation, piped});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.offset < b.offset; });
    ASSERT_EQ(found.size(), 4u) << "an inlet on each of the four gutters";
    const struct {
        double offset, rim;
    } expected[] = {{-5.55, -0.10}, {-1.15, -0.03}, {1.15, -0.03}, {5.55, -0.10}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("inlet " + std::to_string(i));
        EXPECT_NEAR(found[i].offset, expected[i].offset, 0.01);
        EXPECT_NEAR(found[i].rim, expected[i].rim, 0.005);
        EXPECT_TRUE(found[i].piped);
    }
    const auto turn = [](double a, double b) { return std::abs(std::remainder(a - b, 360.0)); };
    EXPECT_NEAR(turn(found[0].rotation, found[1].rotation), 180.0, 1.0) << "left: median against outer";
    EXPECT_NEAR(turn(found[2].rotation, found[3].rotation), 180.0, 1.0) << "right: median against outer";
    EXPECT_NEAR(turn(found[1].rotation, found[2].rotation), 180.0, 1.0) << "the median's two face apart";

    // The usage record reports the most inlets one section got.
    ASSERT_FALSE(recorded.empty());
    const kvon::Analytics::Waypoint::Value* most =
        recorded.back().attribute(L"Pravo.AddDrainageNetwork_MaxInletsOnXSection");
    ASSERT_TRUE(most && std::holds_alternative<int64_t>(*most));
    EXPECT_EQ(std::get<int64_t>(*most), 4);
}
