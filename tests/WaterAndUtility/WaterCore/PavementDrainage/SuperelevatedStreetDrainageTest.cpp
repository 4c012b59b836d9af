// Drainage of a component road on a superelevated curve, drawn in the
// sample model (CurvedComponentStreet.h), with a material of its own on the
// right curb and a bridge on its first tangent.

#include <WaterAndUtility/WaterCore/PavementDrainage/ComponentRoad/ComponentRoadDrainageHelper.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/DrainageNetworkUtils.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/KeyPositions.h>
#include <WaterAndUtility/WaterCore/Rules/InletAnalysisRule.h>
#include <WaterAndUtility/WaterCore/Utils/RoadUtils.h>

#include "../SmallSample.h"
#include "../CurvedComponentStreet.h"
#include "../TestModelCoreServices.h"

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureUpdater/StructureFeatures.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Styles/ComponentRoadSectionSource.h>
#include <Styles/StyleManager.h>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

namespace se = kvon::ModelCore::Superelevation;
namespace Network = kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils;

constexpr double kRadius = water_test::CurvedStreetRadius;
constexpr double kBridgeStart = 60.0, kBridgeEnd = 100.0; // from the road's start
const wchar_t* const kGrass = L"Material/Land Cover/Manicured Grass";

class SuperelevatedStreetDrainageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        QString error;
        ASSERT_TRUE(water_test::copySmallSample(s_dir->path(), error)) << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    void SetUp() override
    {
        auto services = std::make_shared<water_test::ModelCoreServices>();
        services->resources = QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();
        water_test::ModelCoreServices::registerService(services);
        QString error;
        m_db = kvon::Database::Open(s_dir->filePath(QStringLiteral("Small.sqlite")).toStdWString(), &error);
        ASSERT_TRUE(m_db) << error.toStdString();
        m_ctx = kvon::ModelCore::CacheManager::GenerateContext(m_db.get());
        kvon::ModelCore::CacheManager::Instance()->registerSession(m_ctx, m_db.get());
        kvon::DesignRoadModel::RegisterRoadModelFactory();
        kvon::LogicLayer::StructureFeatures::RegisterFactories();
        ASSERT_NO_FATAL_FAILURE(drawStreet());
        m_helper = kvon::ComponentRoadDrainageHelper::create(
            m_street, kvon::ComponentRoadSectionSource::ForRoad(*m_street, m_styles, m_db.get()));
        ASSERT_TRUE(m_helper);
    }
    void TearDown() override
    {
        m_helper.reset();
        m_street.reset();
        kvon::LogicLayer::StructureFeatures::UnregisterFactories();
        kvon::DesignRoadModel::UnregisterRoadModelFactory();
        kvon::ModelCore::CacheManager::Instance()->unregisterSession(m_ctx);
        water_test::ModelCoreServices::unregisterService();
    }

    void drawStreet()
    {
        water_test::CurvedComponentStreet curved;
        ASSERT_NO_FATAL_FAILURE(water_test::drawCurvedComponentStreet(*m_db, m_ctx, curved));
        const kvon::ClassFeatureID definition = curved.definition;
        m_definition = definition.featureID;
        m_start = curved.start;
        auto* cache = kvon::ModelCore::CacheManager::Instance();
        auto road = cache->getFeatureAs<kvon::ModelCore::IRoadModel>(m_ctx, definition);
        ASSERT_TRUE(road);

        // The right curb's own material, as its properties panel stores it.
        kvon::ComponentModel::ComponentRoadModel components;
        ASSERT_TRUE(kvon::ComponentModel::ComponentRoadStore::loadKept(m_db.get(), definition.featureID, components));
        const kvon::Dom section = components.sectionAt(m_start + 1.0);
        ASSERT_EQ(section[4]["name"].asString(), "Curb");
        ASSERT_EQ(section[4]["side"].asString(), "right");
        ASSERT_TRUE(components.setComponentMaterial(section[4]["id"].asInt(), QString::fromWCharArray(kGrass).toStdString()));
        ASSERT_TRUE(kvon::ComponentModel::ComponentRoadStore::save(m_db.get(), definition.featureID, components));

        if (m_db->GetClassID(L"Bridge") < 0) {
            QString error;
            ASSERT_GE(m_db->AddClass(L"Bridge", kvon::ClassType_Bridge,
                                     kvon::LogicLayer::StructureFeatures::BridgeColumns(), &error),
                      0)
                << error.toStdString();
        }
        kvon::LogicLayer::UpdateManager::StartStateInfo state;
        ASSERT_TRUE(kvon::LogicLayer::UpdateManager::createBridgeAndSave(road, L"", L"", m_start + kBridgeStart,
                                                                       m_start + kBridgeEnd, state));
        m_street = cache->getFeatureAs<kvon::ModelCore::IRoadModel>(m_ctx, definition);
        ASSERT_TRUE(m_street);
        const auto kept = m_street->superelevation();
        ASSERT_TRUE(kept && kept->isApplied());
        m_curves = kept->getAllCurvesSuperElevData();
        m_critical = kept->criticalStations();
        ASSERT_EQ(m_curves.size(), 1u);
        ASSERT_FALSE(m_curves[0].clockwise);
        ASSERT_EQ(m_critical.size(), 8u);
    }

    double elevation(double station) const
    {
        kvon::Vec3d point;
        EXPECT_TRUE(m_street->centrelinePoint(station, point));
        return point.z;
    }

    static QTemporaryDir* s_dir;
    std::unique_ptr<kvon::Database> m_db;
    int64_t m_ctx = 0;
    kvon::StyleManager m_styles{QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY "/Styles").toStdWString()};
    double m_start = 0.0;
    int64_t m_definition = -1;
    std::shared_ptr<const kvon::ModelCore::IRoadModel> m_street;
    std::vector<se::CurveData> m_curves;
    std::vector<se::CriticalStation> m_critical;
    std::shared_ptr<kvon::ComponentRoadDrainageHelper> m_helper;
};

QTemporaryDir* SuperelevatedStreetDrainageTest::s_dir = nullptr;

TEST_F(SuperelevatedStreetDrainageTest, TheSuperelevationsCriticalStationsAreTheHelpersStations)
{
    // Entering: normal crown, level crown, reverse crown, full; leaving the
    // same backwards.
    const double normalIn = m_critical[0].station, levelIn = m_critical[1].station,
                 reverseIn = m_critical[2].station, levelOut = m_critical[6].station;
    const double end = m_street->horizontalGeometry()->getEndStation();
    std::vector<std::pair<double, double>> crowns{{1.0, 2.0}};
    ASSERT_TRUE(m_helper->getLevelCrownElevations(m_start, end, crowns));
    ASSERT_EQ(crowns.size(), 2u);
    EXPECT_DOUBLE_EQ(crowns[0].first, levelIn);
    EXPECT_DOUBLE_EQ(crowns[1].first, levelOut);
    for (const auto& [station, z] : crowns)
        EXPECT_NEAR(z, elevation(station), 1e-9) << station;
    // Strictly between the stations asked for, in either order.
    ASSERT_TRUE(m_helper->getLevelCrownElevations(levelOut, levelIn - 1.0, crowns));
    EXPECT_EQ(crowns.size(), 1u);

    kvon::ComponentRoadDrainageHelper::SuperelevationStation first, second;
    ASSERT_TRUE(m_helper->getBracketingSuperelevationStations(0.5 * (levelIn + reverseIn), first, second));
    EXPECT_EQ(first, std::make_pair(levelIn, 3));
    EXPECT_EQ(second, std::make_pair(reverseIn, 4));
    EXPECT_FALSE(m_helper->getBracketingSuperelevationStations(normalIn - 1.0, first, second))
        << "before the first station";

    // Away from the level crown: towards the normal crown entering (the
    // next crown after it is the reverse crown), past it leaving.
    EXPECT_TRUE(m_helper->isAwayFromLevelCrown(levelIn - 5.0, levelIn));
    EXPECT_FALSE(m_helper->isAwayFromLevelCrown(levelIn + 5.0, levelIn));
    EXPECT_TRUE(m_helper->isAwayFromLevelCrown(levelOut + 5.0, levelOut));
    EXPECT_FALSE(m_helper->isAwayFromLevelCrown(levelOut - 5.0, levelOut));
    EXPECT_FALSE(m_helper->isAwayFromLevelCrown(levelIn - 5.0, reverseIn)) << "no level crown there";

    std::vector<double> stations{m_start, end};
    m_helper->addLevelCrownStations(m_start, end, stations);
    EXPECT_EQ(stations, (std::vector<double>{m_start, levelIn - 0.1, levelIn + 0.1, levelOut - 0.1, levelOut + 0.1, end}));

    EXPECT_EQ(kvon::ComponentRoadDrainageHelper::superelevationStationType(0x10003), 3);
    EXPECT_EQ(kvon::ComponentRoadDrainageHelper::superelevationStationType(0x20005), 5);
    EXPECT_EQ(kvon::ComponentRoadDrainageHelper::superelevationStationType(0x10006), 0);
    EXPECT_EQ(kvon::ComponentRoadDrainageHelper::superelevationStationType(3), 0);
}

TEST_F(SuperelevatedStreetDrainageTest, GutterLowPointsAndCrossFallFollowTheTilt)
{
    const se::CurveData& curve = m_curves[0];
    // 80 km/h on 200 m takes the largest rate, 8 %, from the 2 % crown.
    ASSERT_DOUBLE_EQ(curve.rate, 0.08);
    ASSERT_DOUBLE_EQ(curve.nominalSlope, 0.02);
    const double levelIn = m_critical[1].station;
    const double full = 0.5 * (curve.ranges[se::Full].start + curve.ranges[se::Full].end);
    // By hand: a side turns about the crown from -2 % to its slope s over
    // its 3.5 m lane, so its gutter's low point, 0.10 m below the crown at
    // the normal crown, rises by (s + 0.02) * 3.5; the curb and sidewalk
    // beyond go with it. The road turns left: its right side is the
    // outside. At the level crown the outside lane lies level (-0.10 +
    // 0.02 * 3.5 = -0.03) and the inside keeps its crown; at full
    // superelevation the outside rises at 8 % (-0.10 + 0.10 * 3.5 = 0.25)
    // and the inside falls at 8 % (-0.10 - 0.06 * 3.5 = -0.31).
    const struct {
        const char* where;
        double station;
        double left, right;         // the gutters' heights
        double fallLeft, fallRight; // the lanes' fall towards positive offsets
        double crossSlope;          // the left gutter's SX
    } cases[] = {
        // While neither middle lane rises away from the centre, a structure
        // on them stands level across.
        {"normal crown", m_start + 20.0, -0.10, -0.10, 0.0, 0.0, 0.02},
        {"level crown", levelIn, -0.10, -0.03, 0.0, 0.0, 0.02},
        {"full superelevation", full, -0.31, 0.25, -0.08, -0.08, 0.08},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        std::vector<kvon::GutterKeyPoint> gutters;
        ASSERT_TRUE(m_helper->getKeyPointsAtStation(c.station, gutters));
        ASSERT_EQ(gutters.size(), 2u);
        EXPECT_NEAR(gutters[0].point.x, -3.95, 1e-9);
        EXPECT_NEAR(gutters[0].point.y, c.left, 1e-9);
        EXPECT_NEAR(gutters[1].point.x, 3.95, 1e-9);
        EXPECT_NEAR(gutters[1].point.y, c.right, 1e-9);
        kvon::Vec2d direction;
        ASSERT_TRUE(m_helper->getCrossDirAtStation(c.station, -2.0, direction));
        EXPECT_NEAR(direction.y, c.fallLeft, 1e-9);
        ASSERT_TRUE(m_helper->getCrossDirAtStation(c.station, 2.0, direction));
        EXPECT_NEAR(direction.y, c.fallRight, 1e-9);
        // The gutter's cross slope is its lane's.
        kvon::GutterAtStation gutter;
        ASSERT_TRUE(m_helper->getGutterInfoAtStation(c.station, -3.95, 0.0, gutter));
        EXPECT_NEAR(gutter.gutter.SX, c.crossSlope, 1e-9);
        // The sidewalk behind the curb is carried along with the lane's edge:
        // its 2 % rise stays.
        ASSERT_TRUE(m_helper->getCrossDirAtStation(c.station, 5.0, direction));
        EXPECT_NEAR(direction.y, -0.02, 1e-9);
    }

    // At full superelevation the right lane's edge is the section's crest:
    // all from there to the left sidewalk's outer edge (3.5 + 5.9 m) drains
    // to the inside gutter, 0.31 m below the profile.
    kvon::GutterAtStation gutter;
    ASSERT_TRUE(m_helper->getGutterInfoAtStation(full, -3.95, 0.0, gutter));
    double from = full - 10.0, to = full + 10.0;
    kvon::GeometryBuffer strip;
    std::vector<std::pair<double, kvon::Vec3d>> flow;
    ASSERT_TRUE(m_helper->sampleSectionsBetweenStations(from, to, gutter, strip, flow));
    ASSERT_EQ(flow.size(), 21u);
    // On the curve the strip's middle (1.2 m left of the centre) runs on a
    // radius 1.2 m shorter.
    EXPECT_NEAR(strip.PolygonArea(0), 20.0 * 9.4 * (kRadius - 1.2) / kRadius, 0.5);
    for (const auto& [station, point] : flow)
        EXPECT_NEAR(point.z - elevation(station), -0.31, 1e-6) << station;
}

TEST_F(SuperelevatedStreetDrainageTest, TheStripRunsAsFarAsItsGutterDoes)
{
    // The right curb only from 10.5 to 40.5 m along the road.
    kvon::ComponentModel::ComponentRoadModel components;
    ASSERT_TRUE(kvon::ComponentModel::ComponentRoadStore::loadKept(m_db.get(), m_definition, components));
    const int64_t curb = components.sectionAt(m_start + 1.0)[4]["id"].asInt();
    ASSERT_TRUE(components.setComponentStart(curb, m_start + 10.5));
    ASSERT_TRUE(components.setComponentEnd(curb, m_start + 40.5));
    ASSERT_TRUE(kvon::ComponentModel::ComponentRoadStore::save(m_db.get(), m_definition, components));
    const auto helper = kvon::ComponentRoadDrainageHelper::create(
        m_street, kvon::ComponentRoadSectionSource::ForRoad(*m_street, m_styles, m_db.get()));
    ASSERT_TRUE(helper);

    kvon::GutterAtStation gutter;
    ASSERT_TRUE(helper->getGutterInfoAtStation(m_start + 20.0, 3.95, 0.0, gutter));
    // Examined every metre from 5 m: the stations before the curb are left
    // out, and the strip ends at the last one that has it.
    double from = m_start + 5.0, to = m_start + 60.0;
    kvon::GeometryBuffer strip;
    std::vector<std::pair<double, kvon::Vec3d>> flow;
    ASSERT_TRUE(helper->sampleSectionsBetweenStations(from, to, gutter, strip, flow));
    EXPECT_DOUBLE_EQ(from, m_start + 11.0);
    EXPECT_DOUBLE_EQ(to, m_start + 40.0);
    ASSERT_EQ(flow.size(), 30u);
    EXPECT_DOUBLE_EQ(flow.front().first, m_start + 11.0);
    EXPECT_DOUBLE_EQ(flow.back().first, m_start + 40.0);
    // The gutter's own station in an interval whose first section has no
    // gutter: no strip.
    ASSERT_TRUE(helper->getGutterInfoAtStation(m_start + 10.7, 3.95, 0.0, gutter));
    from = m_start + 10.0;
    to = m_start + 30.0;
    EXPECT_FALSE(helper->sampleSectionsBetweenStations(from, to, gutter, strip, flow));
}

TEST_F(SuperelevatedStreetDrainageTest, TheGuttersRoughnessIsTheMaterialSetOnItsComponent)
{
    kvon::InletAnalysisRule rule;
    ASSERT_TRUE(rule.initialize(QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString()));
    const double station = m_start + 20.0;
    // The right curb is grass of its own, the left one its definition's
    // concrete.
    const struct {
        double offset;
        const wchar_t* surface;
    } cases[] = {{3.95, L"GRASS"}, {-3.95, L"CONCRETE"}};
    for (const auto& c : cases) {
        kvon::GutterAtStation gutter;
        ASSERT_TRUE(m_helper->getGutterInfoAtStation(station, c.offset, 0.0, gutter)) << c.offset;
        EXPECT_DOUBLE_EQ(gutter.gutter.Manning, rule.manningCoefficient(c.surface)) << c.offset;
    }
    EXPECT_DOUBLE_EQ(rule.manningCoefficient(L"GRASS"), 0.03);
    EXPECT_DOUBLE_EQ(rule.manningCoefficient(L"CONCRETE"), 0.016);
}

TEST_F(SuperelevatedStreetDrainageTest, NoInletOrPipeStandsOnTheBridgeDeckAndInletsFollowTheTilt)
{
    const double bridgeStart = m_start + kBridgeStart, bridgeEnd = m_start + kBridgeEnd;
    kvon::WaterCore::PavementDrainageRuleInfo rule(L"PavementDrainage_Metric",
                                                   QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString());
    rule.LoadClp();
    Network::NetworkLayout layout;
    ASSERT_TRUE(Network::layOutNetworkAlongRoad(m_street, m_db.get(), &m_styles, Network::metricRuleInfo(rule), {},
                                                layout));
    const auto alignment = m_street->horizontalGeometry();
    const auto stationOf = [&](const kvon::Vec3d& point) {
        kvon::ModelCore::HorizLocation location;
        EXPECT_TRUE(alignment->getGeomDataNearPoint(point, location));
        return location.station;
    };
    bool before = false, after = false;
    for (const Network::NetworkStructure& s : layout.structures) {
        EXPECT_FALSE(s.station > bridgeStart + 1e-6 && s.station < bridgeEnd - 1e-6) << s.station;
        before = before || s.station <= bridgeStart;
        after = after || s.station >= bridgeEnd;
    }
    EXPECT_TRUE(before && after) << "the stretches either side drain";
    // Inlets on full superelevation stand in their gutters as tilted: the
    // inside one 0.31 m below the profile, the outside one 0.25 m above.
    const se::CurveData& curve = m_curves[0];
    int tilted = 0;
    for (const Network::NetworkStructure& s : layout.structures) {
        if (s.kind != 1 || s.station < curve.ranges[se::Full].start || s.station > curve.ranges[se::Full].end)
            continue;
        kvon::ModelCore::HorizLocation location;
        ASSERT_TRUE(alignment->getGeomDataNearPoint(s.position, location));
        EXPECT_NEAR(std::abs(location.offset), 3.95, 1e-3) << s.station;
        EXPECT_NEAR(s.position.z - elevation(s.station), location.offset < 0.0 ? -0.31 : 0.25, 1e-3) << s.station;
        ++tilted;
    }
    EXPECT_GE(tilted, 2) << "the sag's two inlets at least";
    ASSERT_FALSE(layout.pipes.empty());
    for (const Network::NetworkPipe& p : layout.pipes) {
        const double a = stationOf(p.start), b = stationOf(p.end);
        EXPECT_TRUE((a <= bridgeStart + 0.01 && b <= bridgeStart + 0.01) || (a >= bridgeEnd - 0.01 && b >= bridgeEnd - 0.01))
            << "a pipe from " << a << " to " << b;
    }
}

TEST_F(SuperelevatedStreetDrainageTest, ALayoutReportsASagInASuperelevationTransition)
{
    namespace Roads = kvon::WaterCore::RoadUtils;
    namespace Analytics = kvon::Analytics;
    kvon::WaterCore::PavementDrainageRuleInfo rule(L"PavementDrainage_Metric",
                                                   QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString());
    rule.LoadClp();
    const double levelIn = m_critical[1].station, reverseIn = m_critical[2].station;
    const double full = 0.5 * (m_curves[0].ranges[se::Full].start + m_curves[0].ranges[se::Full].end);
    const struct {
        const char* what;
        std::vector<Roads::RoadLocation> points;
        const wchar_t *sag, *start, *end; // null: no such attribute
    } cases[] = {
        {"a sag between the level and the reverse crown",
         {{Roads::StartLowPoint, {0.5 * (levelIn + reverseIn), 0.0}}, {Roads::HighPoint, {reverseIn + 20.0, 0.0}}},
         L"Yes", L"Level Crown", L"Reverse Crown"},
        {"a sag on full superelevation", {{Roads::LowPoint, {full, 0.0}}}, L"No", nullptr, nullptr},
        {"a sag before the curve's transitions",
         {{Roads::HighPoint, {m_start + 10.0, 0.0}}, {Roads::EndLowPoint, {m_start + 40.0, 0.0}}}, L"No", nullptr,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Analytics::ClearRecorded();
        double negative = 0.0, positive = 0.0;
        std::vector<Network::KeyPosInfo> keys;
        ASSERT_TRUE(Network::createKeyPositionsInfo(rule, m_street, nullptr, nullptr, negative, positive, false,
                                                    false, c.points, keys, nullptr, m_helper.get()));
        ASSERT_EQ(keys.size(), c.points.size());
        const std::vector<Analytics::Waypoint> recorded = Analytics::RecordedWaypoints();
        ASSERT_EQ(recorded.size(), 1u);
        const Analytics::Waypoint& waypoint = recorded.front();
        EXPECT_EQ(waypoint.name(), L"Pravo.AddDrainageNetwork");
        EXPECT_EQ(waypoint.state(), L"Pravo.AddDrainageNetwork_FromRoadMenu");
        const auto text = [&](const wchar_t* key) -> const wchar_t* {
            const Analytics::Waypoint::Value* value = waypoint.attribute(key);
            return value && std::holds_alternative<std::wstring>(*value) ? std::get<std::wstring>(*value).c_str()
                                                                         : nullptr;
        };
        ASSERT_TRUE(text(L"Pravo.AddDrainageNetwork_SagPointInSuperelevation"));
        EXPECT_STREQ(text(L"Pravo.AddDrainageNetwork_SagPointInSuperelevation"), c.sag);
        const wchar_t* start = text(L"Pravo.AddDrainageNetwork_StartStationTypeForSag");
        const wchar_t* end = text(L"Pravo.AddDrainageNetwork_EndStationTypeForSag");
        EXPECT_EQ(start == nullptr, c.start == nullptr);
        EXPECT_EQ(end == nullptr, c.end == nullptr);
        if (start && c.start) {
            EXPECT_STREQ(start, c.start);
        }
        if (end && c.end) {
            EXPECT_STREQ(end, c.end);
        }
        const Analytics::Waypoint::Value* most = waypoint.attribute(L"Pravo.AddDrainageNetwork_MaxInletsOnXSection");
        ASSERT_TRUE(most && std::holds_alternative<int64_t>(*most));
        EXPECT_EQ(std::get<int64_t>(*most), 2) << "a gutter on each side";
    }
}

} // namespace
