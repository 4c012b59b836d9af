// The road side of an inlet analysis on a model made here: a 400 m design
// street drawn with a crest at 100 and a sag at 250 (2 % grades), 8 m wide,
// curbed on both sides, and grate inlets on its curb lines as pipe-connector
// rows of the model.

#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>
#include <WaterAndUtility/WaterCore/Rules/InletAnalysisRule.h>
#include <WaterAndUtility/WaterCore/Workflow/CompositeInletCatchmentProvider.h>
#include <WaterAndUtility/WaterCore/Workflow/InletAnalysisHelper.h>
#include <WaterAndUtility/WaterCore/Workflow/InletAnalysisWorkflow.h>
#include <WaterAndUtility/WaterCore/Workflow/InletDataHelper.h>
#include <WaterAndUtility/WaterCore/Workflow/PavementInletSpacingWorkflow.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/PavementDrainageRuleInfo.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/DrainageNetworkUtils.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/KeyPositions.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/ManholesAndPipeRuns.h>
#include <WaterAndUtility/WaterCore/Analysis/CatchmentAnalysis.h>
#include <WaterAndUtility/WaterCore/Analysis/InletAnalysis.h>

#include "../CurbedStreet.h"
#include "../SmallSample.h"
#include "common/DrawnDesignRoad.h"
#include "common/LogCapture.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_StormSeries/Rainfall.h>
#include <Oriv_ModelEvaluationEngine/RoadData.h>
#include <Oriv_ModelEvaluationEngine/RoadDataFactory.h>
#include <Oriv_ModelEvaluationEngine/RoadLineProvider.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include <Oriv_Data/ModelSettings.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QElapsedTimer>

#include <algorithm>
#include <iostream>
#include <limits>

using kvon::ClassFeatureID;
using kvon::InletAnalysisRoadHelper;
namespace RoadUtils = kvon::WaterCore::RoadUtils;

namespace {

const wchar_t kStreetStyle[] = L"Street/Test/Curbed";

} // namespace

// Not in an anonymous namespace: the tests derive from it in the unity build.
class InletAnalysisRoadHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        {
            oriv::test::DrawnDesignRoad drawn(dir, streetLength, streetProfile, kStreetStyle);
            ASSERT_TRUE(drawn.row.isValid()) << drawn.error.toStdString();
            roadRow = drawn.row;
        }
        model = water_test::openWithShippedParts(dir.filePath(QStringLiteral("R.sqlite")), models, journal,
                                                 previousTop);
        ASSERT_TRUE(model);
        styles = std::make_unique<kvon::StyleManager>(dir.filePath(QStringLiteral("styles")).toStdWString());
        ASSERT_TRUE(styles->addStyle(kStreetStyle, water_test::curbedStreet()));
        services->styles = styles.get();
        services->resources = QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();
        water_test::ModelCoreServices::registerService(services);
        ctx = kvon::ModelCore::CacheManager::GenerateContext(model->Db());
        kvon::ModelCore::CacheManager::Instance()->registerSession(ctx, model->Db());
        kvon::DesignRoadModel::RegisterRoadModelFactory();
        kvon::RoadDataFactory::instance()->setWidthProvider(
            [width = roadWidth](const std::shared_ptr<const kvon::ModelCore::IRoadModel>& road) {
                return std::make_shared<kvon::RoadWidthSolver>(road, width);
            });
        QString error;
        connectors = model->Db()->AddClass(L"Inlets", kvon::ClassType_PipeConnector,
                                           {{kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                                            {L"PartSizeId", fdo::DataType_String},
                                            {L"ModelRotateZ", fdo::DataType_Double},
                                            {L"Kind", fdo::DataType_Int32}},
                                           &error);
        ASSERT_GE(connectors, 0) << error.toStdString();
    }
    void TearDown() override
    {
        kvon::InletDataHelper::clearCache(nullptr);
        kvon::RoadDataFactory::instance()->setWidthProvider(nullptr);
        kvon::RoadDataFactory::instance()->setLaneProvider(nullptr);
        kvon::DesignRoadModel::UnregisterRoadModelFactory();
        kvon::ModelCore::CacheManager::Instance()->unregisterSession(ctx);
        water_test::ModelCoreServices::unregisterService();
        ContentManagement::ContentManager::Instance().setTop(previousTop);
    }

    // A GI-600 grate (its gutter point 0.3 m outside its insertion point) on
    // the curb line at the station: turned 180 degrees on the right side, 0
    // on the left.
    ClassFeatureID addGrate(double station, bool left, double z = 11.0)
    {
        kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(kvon::GeometryBuffer::GT_Point);
        g.MoveTo(500100.0 + station, 5500200.0 + (left ? 3.7 : -3.7), z);
        kvon::CityObject row(model->Db(), connectors);
        row.setGeometryBuffer(g);
        row.set(kvon::CityFeature::_ManualStyle(), std::wstring(L"GrateInlet"));
        row.set(L"PartSizeId", std::wstring(L"GI-600"));
        row.set(L"ModelRotateZ", left ? 0.0 : 180.0);
        row.set(L"Kind", 1);
        const int64_t fid = row.insert();
        EXPECT_GE(fid, 0);
        return ClassFeatureID(connectors, fid);
    }

    // The analyses read a copy of the shipped drainage standards in which
    // each pattern of the inlet analysis rule is replaced.
    void useInletRule(const QString& name, const std::vector<std::pair<QString, QString>>& replacements)
    {
        const QString shipped = QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards/Drainage");
        const QString folder = dir.filePath(QStringLiteral("resources-") + name);
        QDir().mkpath(folder + QStringLiteral("/Standards/Drainage"));
        for (const QString& file : QDir(shipped).entryList(QDir::Files)) {
            QFile in(shipped + QLatin1Char('/') + file);
            EXPECT_TRUE(in.open(QIODevice::ReadOnly));
            QString text = QString::fromUtf8(in.readAll());
            if (file == QLatin1String("InletAnalysis.template"))
                for (const auto& [pattern, value] : replacements)
                    text.replace(QRegularExpression(pattern), value);
            QFile out(folder + QStringLiteral("/Standards/Drainage/") + file);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(text.toUtf8());
        }
        services->resources = folder.toStdWString();
    }

    std::shared_ptr<const kvon::ModelCore::IRoadModel> designRoad()
    {
        return kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
            ctx, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(model->Db(), roadRow));
    }

    static kvon::WaterCore::PavementDrainageRuleInfo metricRule()
    {
        kvon::WaterCore::PavementDrainageRuleInfo rule(L"PavementDrainage_Metric",
                                                       QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString());
        rule.LoadClp();
        return kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::metricRuleInfo(rule);
    }

    std::unique_ptr<InletAnalysisRoadHelper> helper()
    {
        return std::make_unique<InletAnalysisRoadHelper>(model.get(), nullptr, nullptr, nullptr, nullptr,
                                                         std::vector<RoadUtils::RoadLocation>());
    }

    double streetLength = 400.0;
    double roadWidth = 8.0;
    std::vector<kvon::DesignGeom::PVI> streetProfile = {{0, 10, 0}, {100, 12, 60}, {250, 9, 60}, {400, 12, 0}};
    QTemporaryDir dir;
    ClassFeatureID roadRow;
    kvon::api::CoreModelManager models;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::api::CoreModel> model;
    std::shared_ptr<ContentManagement::ContentLibrary> previousTop;
    std::unique_ptr<kvon::StyleManager> styles;
    std::shared_ptr<water_test::StreetServices> services = std::make_shared<water_test::StreetServices>();
    int64_t ctx = 0;
    kvon::ClassID connectors = -1;
};

TEST_F(InletAnalysisRoadHelperTest, AnInletFindsItsRoadOnlyWithinReach)
{
    std::shared_ptr<const kvon::ModelCore::IRoadModel> road;
    ASSERT_TRUE(InletAnalysisRoadHelper::FindRoadByFeature(model.get(), addGrate(160, false), road));
    ASSERT_TRUE(road);
    EXPECT_EQ(road->id(), kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(model->Db(), roadRow));
    // 1.5 m beyond the edge: within the 2 m buffer; 30 m away: no road.
    road.reset();
    EXPECT_TRUE(InletAnalysisRoadHelper::FindRoadByPoint(model.get(), kvon::Vec3d(500300, 5500194.5, 10), road));
    road.reset();
    oriv::test::LogCapture log;
    EXPECT_FALSE(InletAnalysisRoadHelper::FindRoadByPoint(model.get(), kvon::Vec3d(500300, 5500170, 10), road));
    EXPECT_FALSE(road);
    EXPECT_TRUE(log.contains(L"Cannot find a road according to the specified point"));
    EXPECT_FALSE(InletAnalysisRoadHelper::FindRoadByFeature(model.get(), ClassFeatureID(connectors, -1), road));

    // Road data without lanes: the lane width stays as it was, said once
    // for the road as a warning naming it, however often it is asked.
    ASSERT_TRUE(InletAnalysisRoadHelper::FindRoadByPoint(model.get(), kvon::Vec3d(500300, 5500200, 11), road));
    std::shared_ptr<kvon::RoadData> data;
    std::shared_ptr<kvon::RoadLineProvider> lines;
    double laneWidth = 3.5;
    for (int i = 0; i < 3; ++i)
        InletAnalysisRoadHelper::initRoadLineData(model.get(), road->id(), data, lines, laneWidth);
    EXPECT_TRUE(data && lines);
    EXPECT_EQ(laneWidth, 3.5);
    EXPECT_EQ(log.count(kvon::Log::Warning, L"lists no lanes in its cross section"), 1u);
    EXPECT_TRUE(log.contains(L"The road \"Road " + std::to_wstring(road->id().featureID) + L"\" lists no lanes"));
    EXPECT_EQ(log.count(kvon::Log::Error, L"lane width"), 0u);

    // A road with lanes gives its first lane's width: the right side's, else the left's.
    struct LaneCase {
        const char* name;
        kvon::RoadLanes lanes;
        double width;
    };
    const LaneCase cases[] = {
        {"both sides", {{{-0.2, -3.45}}, {{0.1, 3.35}, {3.35, 6.0}}}, 3.25},
        {"left only", {{{-0.5, -3.5}}, {}}, 3.0},
        {"a lane of no width", {{}, {{1.0, 1.0}}}, 3.5},
    };
    for (const LaneCase& c : cases) {
        kvon::RoadDataFactory::instance()->setLaneProvider(
            [&c](const kvon::Database*, const ClassFeatureID&, const std::shared_ptr<const kvon::ModelCore::IRoadModel>&,
                 kvon::RoadLanes& lanes) {
                lanes = c.lanes;
                return true;
            });
        std::shared_ptr<kvon::RoadData> laned;
        std::shared_ptr<kvon::RoadLineProvider> laneLines;
        double width = 3.5;
        oriv::test::LogCapture quiet;
        InletAnalysisRoadHelper::initRoadLineData(model.get(), road->id(), laned, laneLines, width);
        EXPECT_NEAR(width, c.width, 1e-9) << c.name;
        EXPECT_FALSE(quiet.contains(L"lists no lanes")) << c.name;
    }
    kvon::RoadDataFactory::instance()->setLaneProvider(nullptr);

    // The street is one zone from 0 to 400: a zone start on a station is not between.
    InletAnalysisRoadHelper h(model.get(), nullptr, road, data, lines, {});
    std::vector<kvon::Vec2d> starts;
    ASSERT_TRUE(h.zoneStartsBetweenStations(0, 400, starts));
    EXPECT_TRUE(starts.empty());
    ASSERT_TRUE(h.zoneStartsBetweenStations(50, -10, starts));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(starts[0].x, 0.0, 1e-9);
    EXPECT_NEAR(starts[0].y, 10.0, 1e-6);
}

TEST_F(InletAnalysisRoadHelperTest, WhereAnOverpassCrossesTheRoadNearestInHeightIsTaken)
{
    // A level road at 20 m crossing the street at its station 150, due north.
    kvon::DesignGeometry::DrawToolController controller(std::make_unique<oriv::test::DrawnRoadFeaturizer>(
        model->Db(), std::vector<kvon::DesignGeom::PVI>{{0, 20, 0}, {200, 20, 0}}, std::wstring(kStreetStyle)));
    ASSERT_TRUE(controller.initialize({kvon::Vec3d(500250, 5500100, 0), kvon::Vec3d()}, model->Db()->GetClassID(L"Road")));
    ASSERT_TRUE(controller.addPoint(kvon::Vec3d(0, 200, 0)));
    ASSERT_TRUE(controller.commitDesignGeometry().isValid());
    const ClassFeatureID street = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(model->Db(), roadRow);
    const struct {
        double z;
        bool street;
    } cases[] = {{11.5, true}, {18.0, false}, {15.5, true}}; // the street is at 11.0 there; level: the first found
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        std::shared_ptr<const kvon::ModelCore::IRoadModel> road;
        ASSERT_TRUE(InletAnalysisRoadHelper::FindRoadByPoint(model.get(), kvon::Vec3d(500250, 5500200, c.z), road));
        EXPECT_EQ(road->id() == street, c.street);
    }
}

TEST_F(InletAnalysisRoadHelperTest, InletsOnTheGradesAndInTheSagDrainTheStretchesUpToTheirNeighbours)
{
    const ClassFeatureID a = addGrate(160, false);
    const ClassFeatureID b = addGrate(200, false);
    const ClassFeatureID sag = addGrate(250, false, 9.3);
    const ClassFeatureID d = addGrate(300, false);
    const ClassFeatureID across = addGrate(200, true); // the other gutter
    const ClassFeatureID acrossSag = addGrate(250, true, 9.3);
    const struct {
        const char* name;
        ClassFeatureID inlet;
        RoadUtils::RoadLocationType type;
        std::vector<double> governing;
        std::vector<ClassFeatureID> upstream; // in gutter order
        double start, end;
        int location;
    } cases[] = {
        // Down from the crest: the crest governs.
        {"first below the crest", a, RoadUtils::OnGrade, {100}, {a}, 100, 160, 2},
        {"second below the crest", b, RoadUtils::OnGrade, {100}, {a, b}, 160, 200, 2},
        // The sag drains both grades, up to the crests either side.
        {"in the sag", sag, RoadUtils::LowPoint, {100, 400}, {a, b, sag, d}, 200, 300, 1},
        {"up from the sag", d, RoadUtils::OnGrade, {400}, {d}, 300, 400, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto h = helper();
        kvon::InletCatchment catchment;
        ASSERT_TRUE(h->calculateCatchment(c.inlet, catchment));
        EXPECT_EQ(h->locationType(), c.type);
        EXPECT_EQ(h->stationRange(), c.governing);
        std::vector<ClassFeatureID> upstream;
        for (const auto& u : h->upstreamInlets())
            upstream.push_back(u.inlet);
        EXPECT_EQ(upstream, c.upstream);
        EXPECT_NEAR(catchment.StartStation, c.start, 1e-6);
        EXPECT_NEAR(catchment.EndStation, c.end, 1e-6);
        EXPECT_EQ(catchment.InletLocation, c.location);
        // The right half of the street between the stations, in hectares.
        EXPECT_NEAR(catchment.Area, (c.end - c.start) * 4.0 / 10000.0, 1e-6);
        EXPECT_FALSE(catchment.Gutter.LeftSide);
        // The gutter point on the curb line, the grate 0.3 m inside it.
        const auto location = h->inletLocation();
        EXPECT_FALSE(location.leftSide);
        EXPECT_NEAR(location.gutterOffset, 4.0, 1e-6);
        EXPECT_NEAR(location.insertionOffset, 3.7, 1e-6);
    }
    auto h = helper();
    kvon::InletCatchment catchment;
    ASSERT_TRUE(h->calculateCatchment(across, catchment));
    EXPECT_TRUE(h->isLeftSide());
    EXPECT_NEAR(h->inletLocation().gutterOffset, -4.0, 1e-6);
    ASSERT_EQ(h->upstreamInlets().size(), 1u);
    EXPECT_EQ(h->upstreamInlets()[0].inlet, across);
    EXPECT_NEAR(catchment.StartStation, 100, 1e-6);
    EXPECT_NEAR(catchment.EndStation, 200, 1e-6);
    // A sag inlet last on its gutter drains up to the crest beyond it.
    ASSERT_TRUE(h->calculateCatchment(acrossSag, catchment));
    EXPECT_EQ(h->upstreamInlets().size(), 2u);
    EXPECT_NEAR(catchment.StartStation, 200, 1e-6);
    EXPECT_NEAR(catchment.EndStation, 400, 1e-6);
    EXPECT_EQ(catchment.InletLocation, 1);

    // From a chosen station to the inlet, on the road already found; an
    // inlet without valid data gets no catchment.
    ASSERT_TRUE(h->calculateCatchment(b, 120.0, RoadUtils::OnGrade, catchment));
    EXPECT_NEAR(catchment.StartStation, 120, 1e-6);
    EXPECT_NEAR(catchment.EndStation, 200, 1e-6);
    EXPECT_NEAR(catchment.Area, 80 * 4.0 / 10000.0, 1e-6);
    EXPECT_EQ(catchment.InletLocation, 2);
    oriv::test::LogCapture log;
    auto road = h->roadModel();
    EXPECT_FALSE(h->calculateCatchment(road, h->roadLineProvider(), 0, 50, kvon::InletData(), catchment));
    EXPECT_TRUE(log.contains(L"Failed to call PavementInletAnalysisWorkflow::update..."));
}

TEST_F(InletAnalysisRoadHelperTest, TheProfilesPointsDecideTheRangeAndAnInletOffTheRoadHasNone)
{
    using RoadUtils::HighPoint;
    using RoadUtils::LowPoint;
    const auto range = [this](std::vector<RoadUtils::RoadLocation> points, double x, double& start, double& end) {
        InletAnalysisRoadHelper h(model.get(), nullptr, nullptr, nullptr, nullptr, points);
        const bool ok = h.calculateLocationTypeAndRange(x, nullptr, start, end);
        return std::make_tuple(ok, h.locationType(), h.stationRange());
    };
    double start = 0, end = 0;
    // High, high, low with the second high lower: it is dropped, the first governs.
    auto [ok, type, governing] = range({{HighPoint, {0, 12}}, {HighPoint, {50, 11}}, {LowPoint, {200, 9}}}, 80, start, end);
    EXPECT_TRUE(ok);
    EXPECT_EQ(governing, std::vector<double>{0});
    EXPECT_DOUBLE_EQ(start, 0);
    EXPECT_DOUBLE_EQ(end, 80);
    // A low point before and a high point after: up to the high point.
    std::tie(ok, type, governing) = range({{LowPoint, {0, 9}}, {HighPoint, {200, 12}}}, 80, start, end);
    EXPECT_TRUE(ok);
    EXPECT_EQ(governing, std::vector<double>{200});
    EXPECT_DOUBLE_EQ(start, 80);
    EXPECT_DOUBLE_EQ(end, 200);
    // At a high point: that type and no range.
    std::tie(ok, type, governing) = range({{LowPoint, {0, 9}}, {HighPoint, {200, 12}}, {LowPoint, {300, 9}}}, 200,
                                          start, end);
    EXPECT_FALSE(ok);
    EXPECT_EQ(type, HighPoint);

    oriv::test::LogCapture log;
    const ClassFeatureID off = addGrate(200, false);
    kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(kvon::GeometryBuffer::GT_Point);
    g.MoveTo(500300.0, 5500200.0 - 7.0, 11.0); // 3 m beyond the curb: reached by the search, not by the lanes
    kvon::CityObject row(model->Db(), connectors);
    ASSERT_TRUE(row.queryID(off.featureID));
    row.setGeometryBuffer(g);
    ASSERT_TRUE(row.update());
    // The road given: the inlet is outside both of its buffered halves.
    std::shared_ptr<const kvon::ModelCore::IRoadModel> road;
    ASSERT_TRUE(InletAnalysisRoadHelper::FindRoadByPoint(model.get(), kvon::Vec3d(500300, 5500200, 11), road));
    std::shared_ptr<kvon::RoadData> data;
    std::shared_ptr<kvon::RoadLineProvider> lines;
    double laneWidth = 0.0;
    InletAnalysisRoadHelper::initRoadLineData(model.get(), road->id(), data, lines, laneWidth);
    ASSERT_TRUE(lines);
    InletAnalysisRoadHelper h(model.get(), nullptr, road, data, lines, {});
    kvon::InletCatchment catchment;
    catchment.Area = 7.0;
    EXPECT_FALSE(h.calculateCatchment(off, catchment));
    EXPECT_EQ(catchment.Area, 7.0);
    EXPECT_TRUE(log.contains(L"The inlet is not on road"));
}

TEST_F(InletAnalysisRoadHelperTest, AnOnGradeInletsCatchmentCarriesTheShippedRulesDesignValues)
{
    const ClassFeatureID a = addGrate(160, false);
    const ClassFeatureID b = addGrate(200, false);
    (void)a;
    auto h = helper();
    kvon::InletCatchment catchment;
    catchment.IsDefault = true;
    ASSERT_TRUE(h->calculateCatchment(b, catchment));
    EXPECT_NEAR(catchment.StartStation, 160, 1e-6);
    EXPECT_NEAR(catchment.EndStation, 200, 1e-6);
    EXPECT_NEAR(catchment.Area, 40 * 4.0 / 10000.0, 1e-6);
    EXPECT_EQ(catchment.InletLocation, 2);
    EXPECT_FALSE(catchment.IsDefault);
    EXPECT_DOUBLE_EQ(catchment.RunoffCoefficient, 0.9); // "DEFAULT"
    EXPECT_DOUBLE_EQ(catchment.TimeOfConcentration, 600.0); // 10 minutes
    const auto& gutter = catchment.Gutter.Gutter;
    EXPECT_DOUBLE_EQ(gutter.Manning, 0.016);
    EXPECT_DOUBLE_EQ(gutter.SX, 0.02);
    EXPECT_DOUBLE_EQ(gutter.SW, 0.08);
    EXPECT_DOUBLE_EQ(gutter.Width, 2.0);
    // 160 to 200 lies on the 2 % grade between the two vertical curves.
    EXPECT_NEAR(gutter.LongtitudeSlope, 0.02, 1e-9);

    // Spreads (ft) of the rule's rows for any road, by lane width: the
    // street's 4 m (13.1 ft) lanes, or a lane width given in metres.
    const struct {
        double laneWidth;
        RoadUtils::RoadLocationType type;
        double spread;
    } spreads[] = {
        {0.0, RoadUtils::OnGrade, 6.0},
        {0.0, RoadUtils::LowPoint, 6.0},
        {2.9, RoadUtils::OnGrade, 4.5},
        {2.5, RoadUtils::EndLowPoint, 4.0},
    };
    for (const auto& c : spreads) {
        SCOPED_TRACE(c.laneWidth);
        EXPECT_DOUBLE_EQ(h->allowableSpread(200, c.type, c.laneWidth, false), c.spread);
        EXPECT_DOUBLE_EQ(h->allowableSpreadBothSides(200, c.type, c.laneWidth), c.spread);
    }
    EXPECT_NEAR(h->averageLaneWidth(200), 4.0, 1e-9);

    // Road data whose lane zones take its right lane (2.9 m) away from
    // station 150 on: the lane an inlet's spread reads is the right one
    // before (4.5 ft), the left one (4 m, 6.0 ft) after.
    auto* factory = kvon::RoadDataFactory::instance();
    factory->setLaneProvider([](const kvon::Database*, const ClassFeatureID&,
                                const std::shared_ptr<const kvon::ModelCore::IRoadModel>&, kvon::RoadLanes& lanes) {
        lanes = kvon::RoadLanes{{{-0.1, -4.1}}, {{0.1, 3.0}}};
        return true;
    });
    factory->setLaneZoneProvider([](const kvon::Database&, const ClassFeatureID&, double,
                                    std::function<void(double, double&, double&)>& extra) {
        extra = [](double station, double& left, double& right) {
            left = 0.0;
            right = station < 150.0 ? 0.0 : -2.9;
        };
        return true;
    });
    auto zoned = helper();
    kvon::InletCatchment zonedCatchment;
    const bool found = zoned->calculateCatchment(b, zonedCatchment);
    factory->setLaneZoneProvider(nullptr);
    factory->setLaneProvider(nullptr);
    ASSERT_TRUE(found);
    EXPECT_NEAR(zoned->laneWidthAt(100, 0.0), 2.9, 1e-9);
    EXPECT_NEAR(zoned->laneWidthAt(200, 0.0), 4.0, 1e-9);
    EXPECT_DOUBLE_EQ(zoned->allowableSpread(100, RoadUtils::OnGrade, zoned->laneWidthAt(100, 0.0), false), 4.5);
    EXPECT_DOUBLE_EQ(zoned->allowableSpread(200, RoadUtils::OnGrade, zoned->laneWidthAt(200, 0.0), false), 6.0);

    // The rainfall of its catchment analysis: the rule's period and the
    // model's default curve.
    kvon::analysis::CatchmentConfig config;
    config.ARI = 0.0;
    ASSERT_TRUE(h->getCatchmentConfig(b, config));
    EXPECT_DOUBLE_EQ(config.ARI, 10.0);
    // The test model chose no curve: the one the rules name stands in.
    EXPECT_TRUE(model->getDefaultRainfallID().empty());
    EXPECT_EQ(config.RainfallID, std::wstring(kvon::ModelSettings::DefaultRainfallID));
}

TEST_F(InletAnalysisRoadHelperTest, TheCompositeProviderTakesTheRoadOrMarksTheOffRoadDefault)
{
    const ClassFeatureID onRoad = addGrate(200, false);
    const ClassFeatureID offRoad = addGrate(200, false);
    kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(kvon::GeometryBuffer::GT_Point);
    g.MoveTo(500300.0, 5500200.0 - 80.0, 11.0); // far from the street
    kvon::CityObject row(model->Db(), connectors);
    ASSERT_TRUE(row.queryID(offRoad.featureID));
    row.setGeometryBuffer(g);
    ASSERT_TRUE(row.update());

    kvon::CompositeInletCatchmentProvider provider(model.get(), nullptr);
    ASSERT_TRUE(provider.rule());
    kvon::InletCatchment catchment;
    ASSERT_TRUE(provider.calculateCatchment(onRoad, catchment));
    EXPECT_NEAR(catchment.StartStation, 100, 1e-6); // the crest
    EXPECT_NEAR(catchment.EndStation, 200, 1e-6);
    EXPECT_DOUBLE_EQ(catchment.RunoffCoefficient, 0.9);
    EXPECT_FALSE(catchment.IsDefault);

    kvon::InletCatchment fallback;
    ASSERT_TRUE(provider.calculateCatchment(offRoad, fallback));
    EXPECT_NEAR(fallback.Area, 0.05, 1e-12); // 500 m² in hectares
    EXPECT_DOUBLE_EQ(fallback.RunoffCoefficient, 0.95);
    EXPECT_DOUBLE_EQ(fallback.TimeOfConcentration, 900.0);
    EXPECT_EQ(fallback.InletLocation, 1);
    EXPECT_TRUE(fallback.IsDefault);
    kvon::CatchmentSummary summary;
    ASSERT_TRUE(provider.getCatchmentSummary(offRoad, summary));
    EXPECT_NEAR(summary.AreaM2, 500.0, 1e-9);

    kvon::analysis::CatchmentConfig config;
    config.ARI = 0.0;
    ASSERT_TRUE(provider.getCatchmentConfig(ClassFeatureID(), config));
    EXPECT_DOUBLE_EQ(config.ARI, 10.0);
    // The test model chose no curve: the one the rules name stands in.
    EXPECT_TRUE(model->getDefaultRainfallID().empty());
    EXPECT_EQ(config.RainfallID, std::wstring(kvon::ModelSettings::DefaultRainfallID));

    // Without a model: no catchment and no configuration, the defaults
    // still given from records.
    kvon::CompositeInletCatchmentProvider none(nullptr, provider.rule());
    kvon::InletCatchment untouched;
    untouched.Area = 7.0;
    EXPECT_FALSE(none.calculateCatchment(onRoad, untouched));
    EXPECT_EQ(untouched.Area, 7.0);
    EXPECT_FALSE(none.getCatchmentConfig(onRoad, config));
    EXPECT_TRUE(none.catchmentFromRecords(onRoad, untouched));
    EXPECT_TRUE(untouched.IsDefault);
}

// An inlet on no road takes the catchment and rainfall configuration of its
// last stored analysis; a configuration of another curve is not taken.
TEST_F(InletAnalysisRoadHelperTest, AStoredAnalysisGivesAnOffRoadInletItsCatchmentAndConfiguration)
{
    const ClassFeatureID offRoad = addGrate(200, false);
    kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(kvon::GeometryBuffer::GT_Point);
    g.MoveTo(500300.0, 5500200.0 - 80.0, 11.0);
    kvon::CityObject row(model->Db(), connectors);
    ASSERT_TRUE(row.queryID(offRoad.featureID));
    row.setGeometryBuffer(g);
    ASSERT_TRUE(row.update());
    const std::wstring curve = kvon::ModelSettings::DefaultRainfallID;
    ASSERT_TRUE(kvon::RainfallManager::Instance().init(model.get())); // the curve's 25-year row

    const auto analyse = [&](const std::wstring& rainfall, double ari, bool chosen) {
        kvon::analysis::InletAnalysisManager inlets(model.get());
        kvon::analysis::InletConfig config;
        config.InletLocation = 1;
        config.Catchment.Area = 0.08;
        config.Catchment.RunoffC = 0.8;
        config.Catchment.TOC = 1200.0;
        config.CatchmentConfiguration.Method = L"Rational";
        config.CatchmentConfiguration.RainfallID = rainfall;
        config.CatchmentConfiguration.ARI = ari;
        config.CatchmentConfiguration.ARIChosen = chosen;
        const auto record = inlets.analyze(offRoad, config);
        return record && record->getResult();
    };
    // A period chosen for the inlet stays; the standard's (10) is not taken.
    ASSERT_TRUE(analyse(curve, 25.0, true));

    kvon::CompositeInletCatchmentProvider provider(model.get(), nullptr);
    kvon::InletCatchment stored;
    ASSERT_TRUE(provider.calculateCatchment(offRoad, stored));
    EXPECT_DOUBLE_EQ(stored.Area, 0.08);
    EXPECT_DOUBLE_EQ(stored.RunoffCoefficient, 0.8);
    EXPECT_DOUBLE_EQ(stored.TimeOfConcentration, 1200.0);
    EXPECT_EQ(stored.InletLocation, 1); // the last analysis's: at a sag
    EXPECT_TRUE(stored.IsDefault); // still no road catchment
    kvon::analysis::CatchmentConfig config;
    ASSERT_TRUE(provider.getCatchmentConfig(offRoad, config));
    EXPECT_DOUBLE_EQ(config.ARI, 25.0);
    EXPECT_EQ(config.RainfallID, curve);
    // The inlet's id -1 asks for no stored configuration.
    EXPECT_TRUE(config.ARIChosen);
    ASSERT_TRUE(provider.getCatchmentConfig(ClassFeatureID(-1, -1), config));
    EXPECT_DOUBLE_EQ(config.ARI, 10.0);
    EXPECT_FALSE(config.ARIChosen);

    // A period that was the standard's when the inlet was analysed (25
    // then) follows the standard as it reads now (10).
    ASSERT_TRUE(analyse(curve, 25.0, false));
    kvon::analysis::CatchmentConfig followed;
    ASSERT_TRUE(kvon::CompositeInletCatchmentProvider(model.get(), nullptr).getCatchmentConfig(offRoad, followed));
    EXPECT_DOUBLE_EQ(followed.ARI, 10.0);
    EXPECT_EQ(followed.RainfallID, curve);
    EXPECT_FALSE(followed.ARIChosen);

    // Analysed last with a curve that is not the model's: the model's stands.
    ASSERT_TRUE(kvon::RainfallManager::Instance().copyRainfall(curve, L"IDF/Other"));
    ASSERT_TRUE(analyse(L"IDF/Other", 25.0, true));
    kvon::analysis::CatchmentConfig fallback;
    ASSERT_TRUE(kvon::CompositeInletCatchmentProvider(model.get(), nullptr).getCatchmentConfig(offRoad, fallback));
    EXPECT_DOUBLE_EQ(fallback.ARI, 10.0);
    EXPECT_EQ(fallback.RainfallID, curve);
}

TEST_F(InletAnalysisRoadHelperTest, TheSpreadLinesRunAlongTheGutterAndCrossTheAllowableSpreadOnce)
{
    const double ft = 0.3048;
    const ClassFeatureID a = addGrate(160, false);
    const ClassFeatureID b = addGrate(200, false);
    const ClassFeatureID sag = addGrate(250, false, 9.3);
    const ClassFeatureID d = addGrate(300, false);
    (void)a;
    (void)d;
    // The right curb line lies 4 m right of the alignment (y 5500200, x
    // 500100 at station 0); the profile falls 2 % from 12 at 100 to 9 at 250.
    const auto onCurb = [](const kvon::SpreadRecord& r, double station, double spread) {
        EXPECT_NEAR(r.FlowLine.x, 500100.0 + station, 1e-3);
        EXPECT_NEAR(r.FlowLine.y, 5500196.0, 1e-3);
        EXPECT_NEAR(r.SpreadEdge.x, 500100.0 + station, 1e-3);
        EXPECT_NEAR(r.SpreadEdge.y, 5500196.0 + spread, 1e-3);
        EXPECT_NEAR(r.Spread, spread, 1e-9);
        EXPECT_DOUBLE_EQ(r.FlowLine.z, r.SpreadEdge.z);
    };

    auto h = helper();
    kvon::InletCatchment catchment;
    ASSERT_TRUE(h->calculateCatchment(b, catchment));
    const double half = h->inletData().grateLength * ft / 2.0;
    ASSERT_GT(half, 0.0);
    kvon::WaterSpreadInput analysed;
    analysed.MaxSpread = 8.0;
    analysed.UpstreamSpread = 2.0;
    analysed.DownstreamSpread = 3.0;
    analysed.MaxDepth = 0.1;
    kvon::WaterSpread spread;
    ASSERT_TRUE(h->generateWaterSpread(catchment, analysed, RoadUtils::OnGrade, spread));
    EXPECT_NEAR(spread.AllowableSpread, 6.0 * ft, 1e-12); // 4 m lanes: 6 ft
    EXPECT_NEAR(spread.MaxDepth, 0.1 * ft, 1e-12);
    ASSERT_GT(spread.Records.size(), 20u);
    onCurb(spread.Records.front(), 160.0, 2.0 * ft);
    EXPECT_NEAR(spread.Records.front().FlowLine.z, 10.8 + 0.1, 1e-6);
    onCurb(spread.InletRecord, 200.0 - half, 8.0 * ft);
    // Half an inlet length past its downstream edge, at the downstream spread.
    onCurb(spread.Records.back(), 200.0 + 2.0 * half, 3.0 * ft);
    // Rising to the inlet, the spread passes the allowable spread once, with
    // a record at exactly that width.
    int crossings = 0, atAllowed = 0;
    for (size_t i = 1; i < spread.Records.size(); ++i) {
        const auto& r = spread.Records[i];
        EXPECT_GE(r.FlowLine.x, spread.Records[i - 1].FlowLine.x - 1e-6);
        crossings += (r.Spread > spread.AllowableSpread) != (spread.Records[i - 1].Spread > spread.AllowableSpread);
        atAllowed += std::abs(r.Spread - spread.AllowableSpread) < 1e-12;
    }
    EXPECT_EQ(atAllowed, 2); // on the way up and on the way down
    EXPECT_EQ(crossings, 2);

    // In the sag: up to the inlet from one end, and on to the other end at
    // the second upstream spread.
    ASSERT_TRUE(h->calculateCatchment(sag, catchment));
    analysed.UpstreamSpread2 = 1.0;
    kvon::WaterSpread sagSpread;
    ASSERT_TRUE(h->generateWaterSpread(catchment, analysed, RoadUtils::LowPoint, sagSpread));
    onCurb(sagSpread.Records.front(), 200.0, 2.0 * ft);
    onCurb(sagSpread.InletRecord, 250.0, 8.0 * ft);
    onCurb(sagSpread.Records.back(), 300.0, 1.0 * ft);

    // A stretch of no length gives one record, the larger spread.
    kvon::WaterSpread point;
    point.AllowableSpread = 10.0;
    ASSERT_TRUE(h->spreadBetween(point, 220.0, 220.0, 0.3, 0.5));
    ASSERT_EQ(point.Records.size(), 1u);
    onCurb(point.Records[0], 220.0, 0.5);
    // No spread without a catchment boundary, or at a crest.
    kvon::InletCatchment bare;
    EXPECT_FALSE(h->generateWaterSpread(bare, analysed, RoadUtils::OnGrade, point));
    EXPECT_FALSE(h->generateWaterSpread(catchment, analysed, RoadUtils::HighPoint, point));
    EXPECT_EQ(point.Records.size(), 1u);
}

// The workflow over the same street: bypass chains along the right gutter
// below the crest, a lone sag inlet on the left one.
TEST_F(InletAnalysisRoadHelperTest, TheWorkflowCarriesEachInletsBypassDownTheGutter)
{
    // A drains 120 m of the grade: more than its grate takes.
    const ClassFeatureID a = addGrate(220, false);
    const ClassFeatureID b = addGrate(232, false);
    const ClassFeatureID c = addGrate(242, false);
    const ClassFeatureID sag = addGrate(250, true, 9.3);

    // The street lists no lanes (no lane provider here): each catchment of
    // the chains asks, the road is named once.
    oriv::test::LogCapture log(kvon::Log::Warning);
    kvon::PavementInletAnalysisWorkflow wa(model.get()), wb(model.get()), wc(model.get());
    ASSERT_TRUE(wa.update(a));
    ASSERT_TRUE(wb.update(b));
    ASSERT_TRUE(wc.update(c));
    EXPECT_EQ(log.count(kvon::Log::Warning, L"lists no lanes in its cross section"), 1u);
    EXPECT_EQ(log.count(kvon::Log::Error, L"lane width"), 0u);

    // The first inlet below the crest takes only its own catchment's flow.
    EXPECT_EQ(wa.bypassFlowFromUpstream(), 0.0);
    EXPECT_GT(wa.totalFlow(), 0.0);
    EXPECT_GT(wa.interceptedFlow(), 0.0);
    ASSERT_GT(wa.bypassFlow(), 0.0);
    EXPECT_DOUBLE_EQ(wa.bypassFlow(), wa.totalFlow() - wa.interceptedFlow());

    // B's design flow is its own catchment's plus A's bypass.
    EXPECT_NEAR(wb.bypassFlowFromUpstream(), wa.bypassFlow(), 1e-9);
    kvon::analysis::CatchmentAnalysisManager catchments(model.get());
    kvon::analysis::CatchmentInfo own;
    own.Area = wb.catchmentArea();
    own.RunoffC = wb.runoffCoefficient();
    own.TOC = wb.catchment().TimeOfConcentration;
    kvon::analysis::CatchmentConfig config;
    config.ARI = wb.ari();
    config.RainfallID = wb.rainfallID();
    const auto ownRecord = catchments.process(own, config);
    ASSERT_TRUE(ownRecord && ownRecord->getResult());
    EXPECT_NEAR(wb.totalFlow(), ownRecord->getResult()->Q + wa.bypassFlow(), 1e-9);
    EXPECT_NEAR(wb.catchmentArea(), 12 * 4.0 / 10000.0, 1e-6);

    // C gets B's design flow minus what B intercepts.
    EXPECT_NEAR(wc.bypassFlowFromUpstream(), wb.totalFlow() - wb.interceptedFlow(), 1e-9);
    EXPECT_GT(wc.totalFlow(), wc.bypassFlowFromUpstream());
    EXPECT_EQ(wc.inletLocationType(), RoadUtils::OnGrade);
    EXPECT_NEAR(wc.inletCatchmentToC(), wc.catchment().TimeOfConcentration / 60.0, 1e-12);

    // Where the spread crosses the allowable spread, a record stands at
    // exactly that width.
    kvon::WaterSpread spread;
    ASSERT_TRUE(wc.generateWaterSpread(spread));
    ASSERT_GT(spread.Records.size(), 2u);
    EXPECT_GT(spread.AllowableSpread, 0.0);
    for (size_t i = 1; i < spread.Records.size(); ++i) {
        const double s0 = spread.Records[i - 1].Spread, s1 = spread.Records[i].Spread;
        if ((s0 - spread.AllowableSpread) * (s1 - spread.AllowableSpread) < 0.0)
            ADD_FAILURE() << "the spread crosses the allowable spread between records " << i - 1 << " and " << i;
    }

    // A sag inlet alone on its gutter takes no bypass and succeeds.
    kvon::PavementInletAnalysisWorkflow ws(model.get());
    ASSERT_TRUE(ws.update(sag));
    EXPECT_TRUE(ws.inletLocationType() == RoadUtils::LowPoint || ws.inletLocationType() == RoadUtils::StartLowPoint
                || ws.inletLocationType() == RoadUtils::EndLowPoint);
    EXPECT_EQ(ws.bypassFlowFromUpstream(), 0.0);
    EXPECT_GT(ws.totalFlow(), 0.0);
    EXPECT_NEAR(ws.interceptedFlow(), ws.totalFlow(), 1e-9); // a sag takes all
}

// A sag inlet between inlets of both sides takes the bypass of each, with
// the spread from each side.
TEST_F(InletAnalysisRoadHelperTest, TheWorkflowGivesASagInletTheBypassOfBothSides)
{
    const ClassFeatureID down = addGrate(220, false);
    const ClassFeatureID sag = addGrate(250, false, 9.3);
    const ClassFeatureID up = addGrate(280, false);
    kvon::PavementInletAnalysisWorkflow wd(model.get()), ws(model.get()), wu(model.get());
    ASSERT_TRUE(wd.update(down));
    ASSERT_TRUE(wu.update(up));
    ASSERT_TRUE(ws.update(sag));
    ASSERT_GT(wd.bypassFlow(), 0.0);
    ASSERT_GT(wu.bypassFlow(), 0.0);
    EXPECT_NEAR(ws.bypassFlowFromUpstream(), wd.bypassFlow() + wu.bypassFlow(), 1e-9);
    EXPECT_NEAR(ws.result().UpstreamSpread, wd.result().DownstreamSpread, 1e-9);
    EXPECT_NEAR(ws.result().UpstreamSpread2, wu.result().DownstreamSpread, 1e-9);
    EXPECT_NEAR(ws.interceptedFlow(), ws.totalFlow(), 1e-9);
}

// A component road made of the design road (its row in a component-road
// class, the road row gone) gives the inlet the same road and catchment.
TEST_F(InletAnalysisRoadHelperTest, AnInletOnAComponentRoadFindsItsDesignRoad)
{
    const ClassFeatureID inlet = addGrate(160, false);
    kvon::InletCatchment before;
    ASSERT_TRUE(helper()->calculateCatchment(inlet, before));

    kvon::CityObject source(model->Db(), roadRow.classID);
    ASSERT_TRUE(source.queryID(roadRow.featureID));
    kvon::GeometryBuffer line;
    ASSERT_TRUE(source.getGeometryBuffer(line));
    const std::wstring parentGuid = source.getParentGuid();
    const fdo::Value parentTable = source.get(kvon::CityObject::_ParentTable());
    source.endQuery();
    QString error;
    const kvon::ClassID components = model->Db()->AddClass(
        L"ComponentRoads", kvon::ClassType_ComponentRoad,
        {{kvon::CityObject::_ParentGuid(), fdo::DataType_String}, {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
        &error);
    ASSERT_GE(components, 0) << error.toStdString();
    kvon::CityObject component(model->Db(), components);
    component.setGeometryBuffer(line);
    component.setParentGuid(parentGuid);
    component.set(kvon::CityObject::_ParentTable(), parentTable);
    ASSERT_GE(component.insert(), 0);
    kvon::CityObject roads(model->Db(), roadRow.classID);
    ASSERT_TRUE(roads.removeID(roadRow.featureID));

    std::shared_ptr<const kvon::ModelCore::IRoadModel> road;
    ASSERT_TRUE(InletAnalysisRoadHelper::FindRoadByFeature(model.get(), inlet, road));
    ASSERT_TRUE(road);
    kvon::InletCatchment after;
    ASSERT_TRUE(helper()->calculateCatchment(inlet, after));
    EXPECT_FALSE(after.IsDefault);
    EXPECT_NEAR(after.Area, before.Area, 1e-9);
    EXPECT_NEAR(after.RunoffCoefficient, before.RunoffCoefficient, 1e-9);
}

TEST_F(InletAnalysisRoadHelperTest, TheWorkflowRefusesAnInletWithoutIdOrANegativeBypass)
{
    const ClassFeatureID a = addGrate(160, false);
    kvon::PavementInletAnalysisWorkflow w(model.get());
    ASSERT_TRUE(w.update(a));
    const double total = w.totalFlow();
    oriv::test::LogCapture log;
    EXPECT_FALSE(w.update(ClassFeatureID(-1, 5)));
    EXPECT_TRUE(log.contains(L"Failed to call PavementInletAnalysisWorkflow::update..."));
    EXPECT_EQ(w.totalFlow(), total); // the last result stands

    auto road = w.helper()->roadModel();
    auto lines = w.helper()->roadLineProvider();
    const kvon::InletData data = w.helper()->inletData();
    for (double bypass : {-0.001, std::nan("")})
        EXPECT_FALSE(w.update(road, lines, 120.0, 160.0, bypass, data, kvon::analysis::CatchmentConfig()));
    EXPECT_EQ(w.totalFlow(), total);
}

// A 5 km street, crests and sags 500 m apart (2 % grades), for the
// figure in docs/benchmarks.md.
class InletAnalysisWorkflowBenchmark : public InletAnalysisRoadHelperTest {
protected:
    InletAnalysisWorkflowBenchmark()
    {
        streetLength = 5000.0;
        streetProfile = {{0, 10, 0}};
        for (int i = 1; i < 10; ++i)
            streetProfile.push_back({500.0 * i, i % 2 ? 20.0 : 10.0, 60});
        streetProfile.push_back({5000, 10, 0});
    }
};

// Run by hand with --gtest_also_run_disabled_tests: 200 grates, one every
// 50 m on each curb line, each analysed as after an edit of the street
// (catchment, bypass chain from the crest, engine) in one run that finds the
// road, its data, lines and turning points once: first with nothing stored,
// then again; last, each inlet finding its road again as a lone analysis does.
TEST_F(InletAnalysisWorkflowBenchmark, DISABLED_TwoHundredInletsOfAFiveKilometreStreet)
{
    // Bound as the panel binds it, so the catchments name the model's curve.
    ASSERT_TRUE(kvon::RainfallManager::Instance().init(model.get()));
    std::vector<ClassFeatureID> inlets;
    for (int i = 0; i < 100; ++i)
        for (bool left : {false, true})
            inlets.push_back(addGrate(25.0 + 50.0 * i, left, 15.0));
    // The first pass stores every analysis; the later ones are the re-analysis
    // after an edit, whose median is the figure.
    std::vector<qint64> again;
    for (int pass = 0; pass < 6; ++pass) {
        QElapsedTimer timer;
        timer.start();
        int analysed = 0;
        std::shared_ptr<const kvon::ModelCore::IRoadModel> road;
        std::shared_ptr<kvon::RoadData> roadData;
        std::shared_ptr<kvon::RoadLineProvider> roadLines;
        std::vector<RoadUtils::RoadLocation> highLow;
        for (const auto& inlet : inlets) {
            kvon::PavementInletAnalysisWorkflow w(model.get());
            analysed += w.update(inlet, road, roadData, roadLines, highLow);
            if (highLow.empty() && road)
                RoadUtils::getHighAndLowPointsFromConstrainedRoad(-std::numeric_limits<double>::infinity(),
                                                                  std::numeric_limits<double>::infinity(), road,
                                                                  highLow);
        }
        const qint64 ms = timer.elapsed();
        if (pass > 0)
            again.push_back(ms);
        std::cout << "200 inlets " << (pass == 0 ? "analysed and stored" : "analysed again") << ": " << ms
                  << " ms, " << analysed << " analysed" << std::endl;
    }
    std::sort(again.begin(), again.end());
    std::cout << "200 inlets analysed again, median of " << again.size() << ": " << again[again.size() / 2] << " ms"
              << std::endl;
    QElapsedTimer timer;
    timer.start();
    int analysed = 0;
    for (const auto& inlet : inlets) {
        kvon::PavementInletAnalysisWorkflow w(model.get());
        analysed += w.update(inlet);
    }
    std::cout << "200 inlets, each finding its road: " << timer.elapsed() << " ms, " << analysed << " analysed"
              << std::endl;
}

// Inlets spaced by analysis down the street's grades under the shipped
// metric standard: the crest at 100 drains to the sag at 250 and the end at
// 400 falls to it too.
TEST_F(InletAnalysisRoadHelperTest, InletsSpacedByAnalysisKeepTheSpreadDownEachGrade)
{
    using Spacing = kvon::PavementInletSpacingWorkflow;
    auto road = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
        ctx, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(model->Db(), roadRow));
    ASSERT_TRUE(road);
    kvon::WaterCore::PavementDrainageRuleInfo rule(L"PavementDrainage_Metric",
                                                   QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString());
    rule.LoadClp();
    rule = kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::metricRuleInfo(rule);
    ASSERT_GT(rule.maxInletSpacing, 0.0);
    Spacing spacing(model.get(), road, rule);
    EXPECT_EQ(spacing.minimumStep(), 5.0);

    const RoadUtils::RoadLocation crest{RoadUtils::HighPoint, {100.0, 12.0}}, sag{RoadUtils::LowPoint, {250.0, 9.0}},
        end{RoadUtils::HighPoint, {400.0, 12.0}};
    struct Case {
        const char* name;
        RoadUtils::RoadLocation from, to;
        double high, low;
    };
    for (const Case& c : {Case{"falling", crest, sag, 100.0, 250.0}, Case{"rising", sag, end, 400.0, 250.0}}) {
        SCOPED_TRACE(c.name);
        std::vector<RoadUtils::RoadLocation> positions;
        std::vector<kvon::DefectiveDrainageRegion> defects;
        std::vector<Spacing::BypassInformation> bypass;
        ASSERT_TRUE(spacing.calculateInletPositionsBetweenStations(c.from, c.to, positions, defects, bypass));
        ASSERT_FALSE(positions.empty());
        EXPECT_TRUE(defects.empty());
        ASSERT_EQ(bypass.size(), 1u) << "the flow leaving the last inlet";
        double previous = c.high < c.low ? c.high : c.low;
        for (const auto& p : positions) {
            EXPECT_EQ(p.first, RoadUtils::OnGrade);
            EXPECT_GT(p.second.x, previous) << "ascending stations";
            previous = p.second.x;
        }
        // The street's spread never governs: the first inlet stands the
        // rule's spacing below the high point.
        const double first = c.high < c.low ? positions.front().second.x : positions.back().second.x;
        EXPECT_NEAR(std::abs(first - c.high), rule.maxInletSpacing, 1e-9);
        // No inlet stands in the sag's clearance.
        for (const auto& p : positions)
            EXPECT_GT(std::abs(p.second.x - c.low), 2.0 * rule.getLongitudinalOffset());
    }

    // Nothing to space, or no spacing.
    std::vector<RoadUtils::RoadLocation> none;
    std::vector<kvon::DefectiveDrainageRegion> defects;
    std::vector<Spacing::BypassInformation> bypass;
    EXPECT_FALSE(spacing.calculateInletPositionsBetweenStations(crest, crest, none, defects, bypass));
    rule.maxInletSpacing = 0.0;
    EXPECT_FALSE(Spacing(model.get(), road, rule).calculateInletPositionsBetweenStations(crest, sag, none, defects,
                                                                                       bypass));
    EXPECT_TRUE(none.empty());
}

// The same street under an inlet rule whose allowable spread is the one
// given: a copy of the shipped drainage standards with every spread set.
TEST_F(InletAnalysisRoadHelperTest, WhereTheSpreadGovernsInletsCloseUpOrTheStretchIsDefective)
{
    using Spacing = kvon::PavementInletSpacingWorkflow;
    auto road = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
        ctx, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(model->Db(), roadRow));
    ASSERT_TRUE(road);
    kvon::WaterCore::PavementDrainageRuleInfo rule(L"PavementDrainage_Metric",
                                                   QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString());
    rule.LoadClp();
    rule = kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::metricRuleInfo(rule);
    const auto withSpread = [&](const QString& spread) {
        useInletRule(spread, {{QStringLiteral("\"spread\": [0-9.]+"), QStringLiteral("\"spread\": ") + spread}});
    };
    const RoadUtils::RoadLocation crest{RoadUtils::HighPoint, {100.0, 12.0}}, sag{RoadUtils::LowPoint, {250.0, 9.0}};
    // Too tight even 5 m below the crest: a defective stretch, no inlet. A
    // wider spread: the bisection finds the first inlet short of the rule's
    // 100 m, and the rest of the grade drains to the sag.
    {
        withSpread(QStringLiteral("0.5"));
        Spacing spacing(model.get(), road, rule);
        std::vector<RoadUtils::RoadLocation> positions;
        std::vector<kvon::DefectiveDrainageRegion> defects;
        std::vector<Spacing::BypassInformation> bypass;
        ASSERT_TRUE(spacing.calculateInletPositionsBetweenStations(crest, sag, positions, defects, bypass));
        EXPECT_TRUE(positions.empty());
        ASSERT_EQ(defects.size(), 1u);
        EXPECT_DOUBLE_EQ(defects[0].startStation, 100.0);
        EXPECT_DOUBLE_EQ(defects[0].endStation, 105.0);
    }
    {
        withSpread(QStringLiteral("2"));
        Spacing spacing(model.get(), road, rule);
        std::vector<RoadUtils::RoadLocation> positions;
        std::vector<kvon::DefectiveDrainageRegion> defects;
        std::vector<Spacing::BypassInformation> bypass;
        ASSERT_TRUE(spacing.calculateInletPositionsBetweenStations(crest, sag, positions, defects, bypass));
        EXPECT_TRUE(defects.empty());
        ASSERT_EQ(positions.size(), 1u);
        EXPECT_GT(positions[0].second.x, 105.0);
        EXPECT_LT(positions[0].second.x, 199.0);
        ASSERT_EQ(bypass.size(), 1u);
        EXPECT_GT(bypass[0].bypassFlow, 0.0) << "a grate on grade lets some flow by";
    }
}

// A hand-worked case of the HEC-22 gutter and sag inlet equations (SI forms,
// Ku 0.376, Cw 1.66): a straight crowned road 14.4 m wide (crown to curb
// line 7.2 m), Sx = Sw = 0.02 (a uniform gutter), n 0.016, C 0.9, inlet Tc
// 10 min, 150 mm/h for 10 years and 10 minutes, the metric standard's
// 100 m spacing and 5 m step.
//   Runoff per metre of gutter: q = C i W = 0.9 x 4.167e-5 x 7.2 = 2.700e-4.
//   On grade (-1 %), spread 2.0 m: Q = 23.5 x 0.02^(5/3) x 0.1 x 2^(8/3)
//   = 0.02199 m3/s, so the first inlet stands 0.02199 / 2.7e-4 = 81.44 m
//   below the high point; with a spread of 0.3 m only 0.52 m.
//   In a sag the grate ponds to the weir depth d = (Q / (1.66 P))^(2/3),
//   P = L + 2 W against the curb, and spreads T = d / Sx: 80 m of gutter
//   (Q 0.0216) give T 1.687 m on GI-600 (0.9 x 0.6, P 2.1) and 1.330 m on
//   GI-900 (1.2 x 0.9, P 3.0); 40 m give 1.063 m on GI-600. (The orifice
//   depth, (Q / (0.67 A))^2 / 2g = 0.0002 m, does not govern.)
class Hec22StreetTest : public InletAnalysisRoadHelperTest {
protected:
    explicit Hec22StreetTest(bool sag = false)
    {
        streetLength = 600.0;
        roadWidth = 14.4;
        streetProfile = sag ? std::vector<kvon::DesignGeom::PVI>{{0, 103, 0}, {300, 100, 60}, {600, 103, 0}}
                            : std::vector<kvon::DesignGeom::PVI>{{0, 106, 0}, {600, 100, 0}};
    }
    // The allowable spread on grade and, where given, in the sag.
    void useHec22Rule(double spreadMetres, double sagSpreadMetres = 0.0)
    {
        const auto feet = [](double metres) { return QString::number(metres / 0.3048, 'f', 6); };
        const QString sag = feet(sagSpreadMetres > 0.0 ? sagSpreadMetres : spreadMetres);
        useInletRule(QStringLiteral("hec22-") + feet(spreadMetres) + QLatin1Char('-') + sag,
                     {{QStringLiteral("(?s)\"MaxAllowableSpread\": \\[.*?\n    \\],"),
                       QStringLiteral("\"MaxAllowableSpread\": [{\"when\": {\"sag\": \"TRUE\"}, \"then\": "
                                      "{\"spread\": %1}}, {\"then\": {\"spread\": %2}}],")
                           .arg(sag, feet(spreadMetres))},
                      {QStringLiteral("\"slope\": 0.08"), QStringLiteral("\"slope\": 0.02")},
                      {QStringLiteral("\"intensity\": [0-9.]+"), QStringLiteral("\"intensity\": 5.905512")}});
        // The analyses read the model's curve before the rule's intensity:
        // the model's default gives the same 150 mm/h at every duration.
        const std::wstring id = L"IDF/Hec22";
        kvon::RainfallManager& rainfalls = kvon::RainfallManager::Instance();
        ASSERT_TRUE(rainfalls.init(model.get()));
        if (!rainfalls.hasLocal(id)) {
            auto curve = std::make_shared<solvane::EquationRainfall>();
            curve->setUnit(solvane::RainfallUnit_InchPerHour);
            curve->setExpression("B/(D+TOC)^E", false);
            curve->setParamTable({{10.0, {{"B", 5.905512}, {"D", 10.0}, {"E", 0.0}}}}, true);
            ASSERT_TRUE(rainfalls.addRainfall(id, curve));
            ASSERT_TRUE(rainfalls.setModelDefaultRainfall(id));
        }
    }
};

class Hec22SagTest : public Hec22StreetTest {
protected:
    Hec22SagTest() : Hec22StreetTest(true) {}
};

TEST_F(Hec22StreetTest, TheFirstInletStandsWhereTheGutterFlowFillsTheAllowableSpread)
{
    using Spacing = kvon::PavementInletSpacingWorkflow;
    const auto road = designRoad();
    ASSERT_TRUE(road);
    const auto rule = metricRule();
    const RoadUtils::RoadLocation high{RoadUtils::HighPoint, {0.0, 106.0}}, low{RoadUtils::EndLowPoint, {600.0, 100.0}};

    useHec22Rule(2.0);
    Spacing spacing(model.get(), road, rule);
    std::vector<RoadUtils::RoadLocation> positions;
    std::vector<kvon::DefectiveDrainageRegion> defects;
    std::vector<Spacing::BypassInformation> bypass;
    ASSERT_TRUE(spacing.calculateInletPositionsBetweenStations(high, low, positions, defects, bypass));
    EXPECT_TRUE(defects.empty());
    ASSERT_GE(positions.size(), 2u);
    EXPECT_NEAR(positions.front().second.x, 81.44, 0.8144);

    // Down the gutter each inlet takes its stretch and the bypass of the one
    // above: analysed again in that order, none spreads beyond 2.0 m.
    kvon::PavementInletAnalysisWorkflow w(model.get());
    w.setRoadModel(road);
    const auto h = w.helper();
    h->setLocationType(RoadUtils::OnGrade);
    ASSERT_TRUE(h->updateRoadWidthSolver());
    std::shared_ptr<kvon::RoadData> data;
    std::shared_ptr<kvon::RoadLineProvider> lines;
    double lane = 0.0;
    InletAnalysisRoadHelper::initRoadLineData(model.get(), road->id(), data, lines, lane);
    const kvon::InletData grate = spacing.templateInlet();
    kvon::analysis::CatchmentConfig config;
    config.ARI = 10.0;
    config.RainfallID = L"IDF/Hec22";
    double previous = 0.0, carried = 0.0;
    for (const auto& p : positions) {
        SCOPED_TRACE(p.second.x);
        double w1 = 0.0, w2 = 0.0;
        ASSERT_TRUE(h->roadWidthSolver()->getRoadWidths(p.second.x, w1, w2));
        h->setInletStation(p.second.x);
        h->setInletOffsets(w1 - grate.offsetValue * 0.3048, w1);
        auto r = road;
        ASSERT_TRUE(w.update(r, lines, previous, p.second.x, carried, grate, config));
        EXPECT_LE(w.spread() * 0.3048, 2.0 + 1e-6);
        previous = p.second.x;
        carried = w.bypassFlow();
    }

    // Too tight for even the shortest step: the stretch below the high
    // point is defective and has no inlet.
    useHec22Rule(0.3);
    Spacing tight(model.get(), road, rule);
    positions.clear();
    ASSERT_TRUE(tight.calculateInletPositionsBetweenStations(high, low, positions, defects, bypass));
    EXPECT_TRUE(positions.empty());
    ASSERT_EQ(defects.size(), 1u);
    EXPECT_DOUBLE_EQ(defects[0].startStation, 0.0);
    EXPECT_DOUBLE_EQ(defects[0].endStation, 5.0);
}

TEST_F(Hec22SagTest, TheSagGrateTakesTheSmallestSizeThatKeepsTheSpreadOrFlankingInlets)
{
    using Spacing = kvon::PavementInletSpacingWorkflow;
    const auto road = designRoad();
    ASSERT_TRUE(road);
    auto rule = metricRule();
    useHec22Rule(1.5);

    // The sag analysis itself, against the weir depth by hand.
    kvon::InletData gi600, gi900;
    ASSERT_TRUE(kvon::readInletPartData(model.get(), kvon::UC_Metric, L"GrateInlet", L"GI-600", gi600));
    ASSERT_TRUE(kvon::readInletPartData(model.get(), kvon::UC_Metric, L"GrateInlet", L"GI-900", gi900));
    {
        kvon::PavementInletAnalysisWorkflow w(model.get());
        w.setRoadModel(road);
        const auto h = w.helper();
        h->setLocationType(RoadUtils::LowPoint);
        ASSERT_TRUE(h->updateRoadWidthSolver());
        std::shared_ptr<kvon::RoadData> data;
        std::shared_ptr<kvon::RoadLineProvider> lines;
        double lane = 0.0;
        InletAnalysisRoadHelper::initRoadLineData(model.get(), road->id(), data, lines, lane);
        kvon::analysis::CatchmentConfig config;
        config.ARI = 10.0;
        config.RainfallID = L"IDF/Hec22";
        struct Case {
            double from, to;
            const kvon::InletData* grate;
            double spreadMetres;
        };
        for (const Case& c : {Case{260, 340, &gi600, 1.687}, Case{260, 340, &gi900, 1.330}, Case{280, 320, &gi600, 1.063}}) {
            SCOPED_TRACE(c.spreadMetres);
            double w1 = 0.0, w2 = 0.0;
            ASSERT_TRUE(h->roadWidthSolver()->getRoadWidths(300.0, w1, w2));
            h->setInletStation(300.0);
            h->setInletOffsets(w1 - c.grate->offsetValue * 0.3048, w1);
            auto r = road;
            ASSERT_TRUE(w.update(r, lines, c.from, c.to, 0.0, *c.grate, config));
            EXPECT_NEAR(w.spread() * 0.3048, c.spreadMetres, 0.01 * c.spreadMetres);
            EXPECT_NEAR(w.interceptedFlow(), w.totalFlow(), 1e-12) << "a sag takes all";
        }
    }

    // Flanking inlets stand 2 x 0.914 + 2 = 3.828 m from the sag (the
    // shipped manholes give no structure dimensions: a clearance of 2 m).
    struct Case {
        const char* name;
        double from, to;
        bool resized;
        std::string size;
        bool first, second;
    };
    for (const Case& c : {Case{"the default keeps it", 280, 320, true, "", false, false},
                          Case{"the next size keeps it", 260, 340, true, "GI-900", false, false},
                          Case{"no size keeps it", 200, 400, true, "GI-900", true, true},
                          Case{"the sag lies outside", 310, 400, false, "", false, false}}) {
        SCOPED_TRACE(c.name);
        Spacing spacing(model.get(), road, rule);
        Spacing::SagInletResizingInfo info;
        info.sagPoint = {RoadUtils::LowPoint, {300.0, 100.0}};
        info.rangeStart = c.from;
        info.rangeEnd = c.to;
        spacing.calculateSagInletResizing(info);
        EXPECT_EQ(info.resized, c.resized);
        EXPECT_EQ(info.partSizeId, c.size);
        EXPECT_EQ(info.firstFlankingInlet.first, c.first);
        EXPECT_EQ(info.secondFlankingInlet.first, c.second);
        if (c.second) { // the farther side first; equal distances: the end side
            EXPECT_NEAR(info.secondFlankingInlet.second, 303.828, 1e-9);
        }
        if (c.first) {
            EXPECT_NEAR(info.firstFlankingInlet.second, 296.172, 1e-9);
        }
    }

    // A standard whose inlet the content lacks: nothing to enlarge, the sag
    // is not resized and says where.
    rule.inletGlobalFamilyName = L"NoSuchInlet";
    oriv::test::LogCapture log;
    Spacing spacing(model.get(), road, rule);
    Spacing::SagInletResizingInfo info;
    info.sagPoint = {RoadUtils::LowPoint, {300.0, 100.0}};
    info.rangeStart = 200.0;
    info.rangeEnd = 400.0;
    spacing.calculateSagInletResizing(info);
    EXPECT_FALSE(info.resized);
    EXPECT_TRUE(log.contains(L"The sag inlet at station 300"));
    EXPECT_FALSE(info.firstFlankingInlet.first || info.secondFlankingInlet.first);

    // A styled road has no component regions to read.
    std::map<double, std::vector<Spacing::KeyPositionData>> keys;
    EXPECT_FALSE(Spacing(model.get(), road, metricRule()).calculateSpacing(keys));
    EXPECT_TRUE(keys.empty());
}

// Laid out on the open model, the sag's inlets take the size its analysis
// chose; the grades' inlets keep the standard's.
TEST_F(Hec22SagTest, TheLaidOutSagInletsTakeTheSizeTheirAnalysisChose)
{
    namespace Network = kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils;
    const auto road = designRoad();
    ASSERT_TRUE(road);
    const auto rule = metricRule();
    // 2.0 m on grade, 1.0 m in the sag: no grate of the family is enough.
    useHec22Rule(2.0, 1.0);
    std::vector<RoadUtils::RoadLocation> points{{RoadUtils::HighPoint, {0.0, 103.0}},
                                                {RoadUtils::LowPoint, {300.0, 100.0}},
                                                {RoadUtils::HighPoint, {600.0, 103.0}}};
    std::vector<std::pair<double, std::string>> sizes;
    std::vector<kvon::DefectiveDrainageRegion> defects;
    ASSERT_TRUE(kvon::WaterModelAPI::DrainageDesignUtils::InletsUtils::placeAndResizeInletsByAnalysis(
        model.get(), road, rule, points, sizes, defects));
    EXPECT_TRUE(defects.empty());
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].first, 300.0);
    EXPECT_EQ(sizes[0].second, "GI-900") << "the largest size analysed";
    const auto flank = [&](double station) {
        return std::count_if(points.begin(), points.end(), [&](const RoadUtils::RoadLocation& p) {
            return p.first == RoadUtils::OnGrade && std::abs(p.second.x - station) < 1e-9;
        });
    };
    EXPECT_EQ(flank(296.172), 1);
    EXPECT_EQ(flank(303.828), 1);

    services->active = model.get();
    Network::NetworkLayout layout;
    const bool laid = Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), rule, {}, layout);
    services->active = nullptr;
    ASSERT_TRUE(laid);
    int sagInlets = 0, flankInlets = 0;
    for (const auto& s : layout.structures) {
        if (s.kind != 1)
            continue;
        const bool atSag = std::abs(s.station - 300.0) < 1e-6;
        sagInlets += atSag;
        flankInlets += std::abs(std::abs(s.station - 300.0) - 3.828) < 1e-6;
        // The others keep the content's size id of the standard's inlet.
        EXPECT_EQ(s.partSizeId, atSag ? std::wstring(L"GI-900") : std::wstring(L"GI-600")) << s.station;
    }
    EXPECT_EQ(sagInlets, 2);
    EXPECT_EQ(flankInlets, 4) << "a flank each side of the sag on both curb lines";
}

// The street's key positions: one inlet a side set in from the curb line by
// the grate's own inset, and the manhole moved the standard's longitudinal
// offset (0.914 m) towards the water, but never past the zone's ends.
TEST_F(InletAnalysisRoadHelperTest, KeyPositionsPutOneInletASideAndMoveTheManholeTowardsTheWater)
{
    namespace RU = kvon::WaterCore::RoadUtils;
    namespace Network = kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils;
    const auto road = designRoad();
    ASSERT_TRUE(road);
    const auto rule = metricRule();
    using Flow = kvon::WaterModelAPI::DrainageDesignUtils::FlowDirection;
    services->active = model.get();
    const auto content = std::make_shared<kvon::DrainageContentManager>(model->Db(), kvon::UC_Metric);
    kvon::Vec3d p1, p2, p3, p4, p5;
    ASSERT_TRUE(kvon::getSurfaceStructureRefPoints(model.get(), "GrateInlet", "GI-600", p1, p2, p3, p4, p5));
    const double inset = 0.5 * (p1.y + p2.y), height = 0.5 * (p1.z + p2.z);
    EXPECT_NEAR(inset, 0.3, 1e-9) << "the grate's centre stands 0.3 m in from its gutter edge";
    const kvon::RoadWidthSolver widths(road, 8.0);

    struct Case {
        const char* name;
        std::vector<RU::RoadLocation> points;
        bool beforeBridge;
        double longitudinal;
        std::vector<std::pair<double, Flow>> manholes; // station, flow, per key
    };
    const RU::RoadLocation startLow{RU::StartLowPoint, {0.0, 10.0}}, crest{RU::HighPoint, {100.0, 12.0}},
        sag{RU::LowPoint, {250.0, 9.0}}, endLow{RU::EndLowPoint, {400.0, 12.0}},
        endHigh{RU::HighPoint, {400.0, 12.0}};
    const double lo = 0.914;
    for (const Case& c : {
             Case{"a lone sag: moved back, clamped", {sag}, false, lo, {{250.0, Flow::Both}}},
             Case{"start low, crest, sag, end low",
                  {startLow, crest, sag, endLow},
                  false,
                  lo,
                  {{lo, Flow::Backward}, {100.0 + lo, Flow::Forward}, {250.0 - lo, Flow::Both}, {400.0 - lo, Flow::Forward}}},
             Case{"a last high point before a bridge", {sag, endHigh}, true, lo, {{250.0, Flow::Both}, {400.0 - lo, Flow::Backward}}},
             Case{"no longitudinal offset", {startLow, crest}, false, 0.0, {{0.0, Flow::Backward}, {100.0, Flow::Forward}}},
         }) {
        SCOPED_TRACE(c.name);
        auto r = rule;
        r.longitudinalOffset = c.longitudinal;
        std::vector<Network::KeyPosInfo> keys;
        double negative = 0.0, positive = 0.0;
        ASSERT_TRUE(Network::createKeyPositionsInfo(r, road, content, &widths, negative, positive, false,
                                                    c.beforeBridge, c.points, keys, nullptr));
        ASSERT_EQ(keys.size(), c.manholes.size());
        for (size_t k = 0; k < keys.size(); ++k) {
            SCOPED_TRACE(k);
            const Network::KeyPosInfo& key = keys[k];
            EXPECT_EQ(key.locationType, c.points[k].first);
            EXPECT_NEAR(key.manholeLoc.station, c.manholes[k].first, 1e-9);
            EXPECT_EQ(key.manholeLoc.flowDirection, c.manholes[k].second);
            ASSERT_EQ(key.negativeSideInlets.size(), 1u);
            ASSERT_EQ(key.positiveSideInlets.size(), 1u);
            const auto& left = key.negativeSideInlets[0];
            const auto& right = key.positiveSideInlets[0];
            EXPECT_NEAR(left.offset, -4.0 + inset, 1e-9);
            EXPECT_NEAR(right.offset, 4.0 - inset, 1e-9);
            EXPECT_TRUE(right.positiveSide);
            EXPECT_FALSE(left.positiveSide);
            // The street runs east: positive offsets lie south.
            EXPECT_NEAR(right.point.y, 5500200.0 - right.offset, 1e-6);
            kvon::Vec3d centre;
            ASSERT_TRUE(road->centrelinePoint(c.points[k].second.x, centre));
            EXPECT_NEAR(right.point.z, centre.z - 0.02 * 4.0 - height, 1e-6);
            // A styled road's lanes fall 2 % from the crown to each curb:
            // (run, rise towards the left) where each stands.
            const double h = r.getHorizontalOffset();
            const std::pair<const kvon::WaterModelAPI::DrainageDesignUtils::LocAndDirInfo*, double> falls[] = {
                {&left, -0.02}, {&right, 0.02}, {&key.manholeLoc, h < 0.0 ? -0.02 : h > 0.0 ? 0.02 : 0.0}};
            for (const auto& [at, rise] : falls) {
                EXPECT_DOUBLE_EQ(at->crossSlopeDir.x, 1.0);
                EXPECT_NEAR(at->crossSlopeDir.y, rise, 1e-12);
            }
        }
        EXPECT_NEAR(negative, -4.0 + inset, 1e-9);
        EXPECT_NEAR(positive, 4.0 - inset, 1e-9);
    }

    // Widths that cannot be read: the road's own widths place the inlets,
    // and the offsets of the station before are not moved in again.
    const kvon::RoadWidthSolver none(std::shared_ptr<const kvon::ModelCore::IRoadModel>(), 8.0);
    std::vector<Network::KeyPosInfo> keys;
    double negative = 0.0, positive = 0.0;
    ASSERT_TRUE(Network::createKeyPositionsInfo(rule, road, content, &none, negative, positive, false, false,
                                                {crest, sag}, keys, nullptr));
    ASSERT_EQ(keys.size(), 2u);
    double left = 0.0, right = 0.0;
    ASSERT_TRUE(road->getRoadWidths(250.0, 250.0, left, right));
    EXPECT_NEAR(keys[1].positiveSideInlets[0].offset, right - inset, 1e-9);
    EXPECT_NEAR(keys[1].negativeSideInlets[0].offset, -left + inset, 1e-9);
    services->active = nullptr;

    std::vector<Network::KeyPosInfo> empty;
    EXPECT_FALSE(Network::createKeyPositionsInfo(rule, road, content, &widths, negative, positive, false, false, {},
                                                 empty, nullptr));
}

// A laid-out network's inlets, written and read back by the inlet analysis:
// on both curbs the grate's gutter edge lies on the curb line and its body
// inside the road.
TEST_F(InletAnalysisRoadHelperTest, LaidOutInletsHaveTheirGutterEdgeOnTheCurbLineOnBothSides)
{
    namespace Network = kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils;
    const auto road = designRoad();
    ASSERT_TRUE(road);
    QString error;
    ASSERT_GE(model->Db()->AddClass(L"Pipeline", kvon::ClassType_Pipeline,
                                    {{kvon::CityObject::_Name(), fdo::DataType_String},
                                     {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                                     {kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                     {L"Diameter", fdo::DataType_Double}},
                                    &error),
              0)
        << error.toStdString();
    services->active = model.get();
    Network::NetworkLayout layout;
    const bool laid = Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), metricRule(), {}, layout);
    services->active = nullptr;
    ASSERT_TRUE(laid);
    kvon::WaterCore::DirtyRegionMap regions;
    ASSERT_TRUE(Network::writeNetworkLayout(model->Db(), road, layout, metricRule(), regions));

    kvon::DatabaseTable rows(model->Db(), connectors);
    int left = 0, right = 0;
    for (const int64_t id : rows.queryIDs()) {
        kvon::CityObject row(model->Db(), connectors);
        ASSERT_TRUE(row.queryID(id));
        const bool inlet = row.get(L"Kind").AsInt64() == 1;
        row.endQuery();
        if (!inlet)
            continue;
        auto h = helper();
        kvon::InletCatchment catchment;
        ASSERT_TRUE(h->calculateCatchment(ClassFeatureID(connectors, id), catchment)) << id;
        const auto location = h->inletLocation();
        SCOPED_TRACE(location.station);
        (location.leftSide ? left : right)++;
        EXPECT_NEAR(std::abs(location.gutterOffset), 4.0, 1e-6);
        EXPECT_NEAR(std::abs(location.insertionOffset), 3.7, 1e-6);
    }
    EXPECT_GT(left, 0);
    EXPECT_EQ(left, right);
}

namespace {

namespace Drainage = kvon::WaterModelAPI::DrainageDesignUtils;

// A place on the street (it runs east, positive offsets south), 10 m up.
Drainage::LocAndDirInfo streetLoc(double station, double offset, bool positive = false)
{
    return Drainage::LocAndDirInfo(station, offset, {500100.0 + station, 5500200.0 - offset, 10.0}, {0.0, -1.0},
                                   {1.0, 0.0}, {1.0, 0.0}, false, positive, 0.0, Drainage::Both);
}

// A key position with an inlet on each curb line at its station and the
// manhole on the centre line at `manholeStation`.
Drainage::DrainageNetworkUtils::KeyPosInfo streetKey(RoadUtils::RoadLocationType type, double station,
                                                     double manholeStation)
{
    Drainage::DrainageNetworkUtils::KeyPosInfo key;
    key.locationType = type;
    key.manholeLoc = streetLoc(manholeStation, 0.0);
    key.negativeSideInlets = {streetLoc(station, -3.7)};
    key.positiveSideInlets = {streetLoc(station, 3.7, true)};
    return key;
}

kvon::GeometryBuffer streetLine(std::initializer_list<kvon::Vec3d> points)
{
    kvon::GeometryBuffer line(static_cast<int>(points.size()), kvon::GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    bool first = true;
    for (const kvon::Vec3d& p : points) {
        if (first)
            line.MoveTo(p);
        else
            line.LineTo(p);
        first = false;
    }
    return line;
}

bool joins(const Drainage::PipesUtils::PipeInfo& pipe, const kvon::Vec3d& a, const kvon::Vec3d& b)
{
    const auto same = [](const kvon::Vec3d& p, const kvon::Vec3d& q) { return std::hypot(p.x - q.x, p.y - q.y) < 1e-6; };
    return (same(pipe.start, a) && same(pipe.end, b)) || (same(pipe.start, b) && same(pipe.end, a));
}

} // namespace

// Manhole runs along the street: a high point breaks the run, a manhole on
// an inlet's flow line gives way to that inlet, and a run that crosses the
// buffer boundary gets a manhole in its middle.
TEST_F(InletAnalysisRoadHelperTest, ManholeRunsBreakAtHighPointsGiveWayToInletsAndSplitAtTheBoundary)
{
    namespace Network = Drainage::DrainageNetworkUtils;
    const auto road = designRoad();
    ASSERT_TRUE(road);
    const auto rule = metricRule();
    const kvon::GeometryBuffer none;
    // A line across the street at station 30.
    const kvon::GeometryBuffer across = streetLine({{500130.0, 5500220.0, 0.0}, {500130.0, 5500180.0, 0.0}});

    struct Case {
        const char* name;
        std::vector<Network::KeyPosInfo> keys;
        const kvon::GeometryBuffer* boundary;
        size_t manholes, inlets, pipes;
        std::vector<std::pair<double, double>> runs; // manhole stations a pipe joins
    };
    for (const Case& c : {
             Case{"low, high, low: two runs",
                  {streetKey(RoadUtils::LowPoint, 50, 52), streetKey(RoadUtils::HighPoint, 100, 100),
                   streetKey(RoadUtils::LowPoint, 150, 152)},
                  &none, 2, 4, 4, {}},
             Case{"two on-grade keys 60 apart across the boundary: split in the middle",
                  {streetKey(RoadUtils::OnGrade, 0, 2), streetKey(RoadUtils::OnGrade, 60, 62)},
                  &across, 3, 4, 6, {{2, 32}, {32, 62}}},
             Case{"the same without a boundary: one pipe",
                  {streetKey(RoadUtils::OnGrade, 0, 2), streetKey(RoadUtils::OnGrade, 60, 62)},
                  &none, 2, 4, 5, {{2, 62}}},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<Drainage::ConnectorBaseInfo> inlets, manholes;
        std::vector<Drainage::PipesUtils::PipeInfo> pipes;
        Network::createDrainageComponentsInfo(rule, road, streetLength, nullptr, *c.boundary, none, -4.0, 4.0, false,
                                              false, c.keys, inlets, manholes, pipes);
        ASSERT_EQ(manholes.size(), c.manholes);
        EXPECT_EQ(inlets.size(), c.inlets);
        ASSERT_EQ(pipes.size(), c.pipes);
        if (c.manholes == 3) {
            EXPECT_EQ(manholes[1].locationType, RoadUtils::OnGrade);
        }
        // Every inlet drains to the manhole of its key position.
        for (const auto& inlet : inlets) {
            const auto& manhole = manholes[std::abs(inlet.locAndDir.station - 60.0) < 1e-9 ? c.manholes - 1 : 0];
            if (inlet.locAndDir.station < 100.0) {
                EXPECT_EQ(std::count_if(pipes.begin(), pipes.end(), [&](const auto& p) {
                              return joins(p, inlet.locAndDir.point, manhole.locAndDir.point);
                          }),
                          1);
            }
        }
        size_t runs = 0;
        for (const auto& p : pipes)
            for (const auto& a : manholes)
                for (const auto& b : manholes)
                    runs += a.id < b.id && joins(p, a.locAndDir.point, b.locAndDir.point);
        EXPECT_EQ(runs, c.runs.size());
        for (const auto& [from, to] : c.runs) {
            const kvon::Vec3d a{500100.0 + from, 5500200.0, 0.0}, b{500100.0 + to, 5500200.0, 0.0};
            EXPECT_EQ(std::count_if(pipes.begin(), pipes.end(), [&](const auto& p) { return joins(p, a, b); }), 1)
                << from << " - " << to;
        }
    }

    // The standard's 0.914 m moves a sag's manhole onto its inlets' flow
    // line: the left inlet takes its place, the right one drains to it.
    std::vector<Drainage::ConnectorBaseInfo> inlets, manholes;
    std::vector<Drainage::PipesUtils::PipeInfo> pipes;
    const auto sag = streetKey(RoadUtils::LowPoint, 250, 250 - rule.getLongitudinalOffset());
    Network::createDrainageComponentsInfo(rule, road, streetLength, nullptr, none, none, -4.0, 4.0, false, false,
                                          {sag}, inlets, manholes, pipes);
    EXPECT_TRUE(manholes.empty());
    ASSERT_EQ(inlets.size(), 2u);
    ASSERT_EQ(pipes.size(), 1u);
    EXPECT_TRUE(joins(pipes[0], sag.positiveSideInlets[0].point, sag.negativeSideInlets[0].point));
    EXPECT_EQ(pipes[0].end, sag.negativeSideInlets[0].point) << "towards the junction";
    // The right-curb inlet faces back along the road.
    EXPECT_EQ(inlets[1].locAndDir.crossDir, kvon::Vec2d(0.0, 1.0));
    EXPECT_FALSE(inlets[0].id.empty());
    EXPECT_NE(inlets[0].id, inlets[1].id);
}

// A manhole beyond the buffer boundary is pulled 1.0 inside it; one less
// than 1.5 off the centre line stays; at station 0 the boundary's first
// point stands in where the probe's line meets none.
TEST_F(InletAnalysisRoadHelperTest, AManholeOutsideTheRoadIsPulledInsideTheBoundary)
{
    namespace Network = Drainage::DrainageNetworkUtils;
    const auto road = designRoad();
    ASSERT_TRUE(road);
    // The positive side's boundary 5 m south, from station 5 on.
    const kvon::GeometryBuffer positive = streetLine({{500105.0, 5500195.0, 0.0}, {500510.0, 5500195.0, 0.0}});
    const kvon::GeometryBuffer none;
    struct Case {
        const char* name;
        double station, offset;
        bool atEnd;
        double x, footStation; // expected offset, and the station it is set out from
    };
    for (const Case& c : {
             Case{"1.4 off: kept", 100.0, 1.4, false, 1.4, 100.0},
             Case{"8 off: 1.0 inside", 100.0, 8.0, false, 4.0, 100.0},
             Case{"1.5 off, inside: kept", 100.0, 1.5, false, 1.5, 100.0},
             Case{"at station 0: the boundary's first point", 0.0, 8.0, false, 4.0, 5.0},
         }) {
        SCOPED_TRACE(c.name);
        auto location = streetLoc(c.station, c.offset, true);
        location.curbHeight = 0.15;
        const auto [moved, x] = Network::HandleOutsideRoadEdge(c.offset, road, positive, none, location, c.atEnd);
        EXPECT_NEAR(x, c.x, 1e-6);
        if (c.x == c.offset) {
            // Inside the boundary the location keeps its place, on the curb.
            EXPECT_NEAR(moved.point.y, location.point.y, 1e-9);
            continue;
        }
        EXPECT_NEAR(moved.offset, c.x, 1e-6);
        EXPECT_NEAR(moved.point.x, 500100.0 + c.footStation, 1e-6);
        EXPECT_NEAR(moved.point.y, 5500200.0 - c.x, 1e-6);
        kvon::Vec3d centre;
        ASSERT_TRUE(road->centrelinePoint(c.footStation, centre));
        EXPECT_NEAR(moved.point.z, centre.z + 0.15, 1e-6);
        EXPECT_EQ(moved.station, c.station);
    }
}

// Run by hand with --gtest_also_run_disabled_tests: the network of the 5 km
// street (four sags between its crests, and low ends) laid out with the
// inlets spaced by analysis and written to the model, for docs/benchmarks.md.
TEST_F(InletAnalysisWorkflowBenchmark, DISABLED_TheNetworkOfAFiveKilometreStreetWithFourSags)
{
    namespace Network = kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils;
    const auto road = designRoad();
    ASSERT_TRUE(road);
    QString error;
    ASSERT_GE(model->Db()->AddClass(L"Pipeline", kvon::ClassType_Pipeline,
                                    {{kvon::CityObject::_Name(), fdo::DataType_String}}, &error),
              0);
    services->active = model.get();
    for (const char* pass : {"first", "again"}) {
        QElapsedTimer timer;
        timer.start();
        Network::NetworkLayout layout;
        ASSERT_TRUE(Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), metricRule(), {}, layout));
        const qint64 laid = timer.elapsed();
        kvon::WaterCore::DirtyRegionMap regions;
        ASSERT_TRUE(Network::writeNetworkLayout(model->Db(), road, layout, metricRule(), regions));
        std::cout << pass << ": " << layout.structures.size() << " structures, " << layout.pipes.size()
                  << " pipes laid out in " << laid << " ms, written in " << timer.elapsed() - laid << " ms"
                  << std::endl;
        Network::removeNetworkOfRoad(model->Db(), road, regions);
    }
    services->active = nullptr;
}
