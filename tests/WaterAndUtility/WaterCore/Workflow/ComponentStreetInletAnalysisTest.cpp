// Inlet analysis on the sample's Harbour Avenue, a component road: two
// 3.5 m lanes at 2 %, a 0.6 m curb and gutter (its 0.45 m gutter drops to
// the curb face 3.95 m out) and a 1.8 m sidewalk each side, so the pavement
// draining to a gutter runs 5.9 m from the crown. Its width solver is given
// 7.0 m a side, so a catchment taken from the widths instead of the road's
// own sections shows.

#include <WaterAndUtility/WaterCore/DrainageGeometry/DrainageGeometryUtils.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/ComponentRoad/ComponentRoadDrainageHelper.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/PavementDrainagePartCreator.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/PavementDrainageRuleInfo.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/DrainageNetworkUtils.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/KeyPositions.h>
#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>
#include <WaterAndUtility/WaterCore/Workflow/CompositeInletCatchmentProvider.h>
#include <WaterAndUtility/WaterCore/Workflow/InletAnalysisHelper.h>
#include <WaterAndUtility/WaterCore/Workflow/InletAnalysisWorkflow.h>
#include <WaterAndUtility/WaterCore/Workflow/InletDataHelper.h>
#include <WaterAndUtility/WaterCore/Workflow/PavementInletSpacingWorkflow.h>
#include <WaterAndUtility/WaterCore/Utils/RoadUtils.h>

#include "../CurbedStreet.h"
#include "../CurvedComponentStreet.h"
#include "../DividedComponentStreet.h"
#include "../SmallSample.h"
#include "common/LogCapture.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_CrossSectionGeometry/Assembly.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelEvaluationEngine/RoadData.h>
#include <Oriv_ModelEvaluationEngine/RoadDataFactory.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Oriv_ModelEvaluationEngine/RoadLineProvider.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Styles/ComponentModelStyles.h>
#include <Styles/ComponentRoadSectionSource.h>
#include <Styles/StyleManager.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

namespace RoadUtils = kvon::WaterCore::RoadUtils;
using Spacing = kvon::PavementInletSpacingWorkflow;

class ComponentStreetInletAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString sampleError;
        ASSERT_TRUE(water_test::copySmallSample(dir.path(), sampleError)) << sampleError.toStdString();
        model = water_test::openWithShippedParts(dir.filePath(QStringLiteral("Small.sqlite")), models, journal,
                                                 previousTop);
        ASSERT_TRUE(model);
        services->styles = &styles;
        services->active = model.get();
        services->resources = QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();
        water_test::ModelCoreServices::registerService(services);
        ctx = kvon::ModelCore::CacheManager::GenerateContext(model->Db());
        kvon::ModelCore::CacheManager::Instance()->registerSession(ctx, model->Db());
        kvon::DesignRoadModel::RegisterRoadModelFactory();
        kvon::RoadDataFactory::instance()->setWidthProvider(
            [](const std::shared_ptr<const kvon::ModelCore::IRoadModel>& road) {
                return std::make_shared<kvon::RoadWidthSolver>(road, 14.0);
            });
        const kvon::ClassID roads = model->Db()->GetClassID(L"Road");
        kvon::DatabaseTable table(model->Db(), roads);
        for (int64_t id : table.queryIDs()) {
            kvon::CityObject row(model->Db(), roads);
            if (row.queryID(id) && row.get(kvon::CityObject::_Name()).AsString() == L"Harbour Avenue")
                street = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
                    ctx, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(model->Db(),
                                                                             kvon::ClassFeatureID(roads, id)));
        }
        ASSERT_TRUE(street && street->isComponentRoad());
        ASSERT_TRUE(RoadUtils::getHighAndLowPointsFromConstrainedRoad(-std::numeric_limits<double>::infinity(),
                                                                      std::numeric_limits<double>::infinity(),
                                                                      street, points));
        rule = kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::metricRuleInfo(shippedRule());
    }
    void TearDown() override
    {
        street.reset();
        kvon::InletDataHelper::clearCache(nullptr);
        kvon::RoadDataFactory::instance()->setWidthProvider(nullptr);
        kvon::DesignRoadModel::UnregisterRoadModelFactory();
        kvon::ModelCore::CacheManager::Instance()->unregisterSession(ctx);
        water_test::ModelCoreServices::unregisterService();
        ContentManagement::ContentManager::Instance().setTop(previousTop);
    }
    static kvon::WaterCore::PavementDrainageRuleInfo shippedRule()
    {
        kvon::WaterCore::PavementDrainageRuleInfo shipped(L"PavementDrainage_Metric",
                                                          QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString());
        shipped.LoadClp();
        return shipped;
    }
    // A copy of the shipped standards whose inlet rule allows the spreads
    // given (metres) on grade and in a sag.
    void useAllowableSpreads(double onGrade, double sag)
    {
        const auto feet = [](double metres) { return QString::number(metres / 0.3048, 'f', 6); };
        useSpreadRows(QStringLiteral("[{\"when\": {\"sag\": \"TRUE\"}, \"then\": {\"spread\": %1}}, "
                                     "{\"then\": {\"spread\": %2}}]")
                          .arg(feet(sag), feet(onGrade)),
                      feet(onGrade) + feet(sag));
    }
    // A copy of the shipped standards whose inlet rule has these rows of
    // allowable spread (feet).
    void useSpreadRows(const QString& rows, const QString& name)
    {
        const QString shipped = QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards/Drainage");
        const QString folder = dir.filePath(QStringLiteral("resources-") + name);
        QDir().mkpath(folder + QStringLiteral("/Standards/Drainage"));
        for (const QString& file : QDir(shipped).entryList(QDir::Files)) {
            QFile in(shipped + QLatin1Char('/') + file);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            QString text = QString::fromUtf8(in.readAll());
            if (file == QLatin1String("InletAnalysis.template"))
                text.replace(QRegularExpression(QStringLiteral("(?s)\"MaxAllowableSpread\": \\[.*?\n    \\],")),
                             QStringLiteral("\"MaxAllowableSpread\": %1,").arg(rows));
            QFile out(folder + QStringLiteral("/Standards/Drainage/") + file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(text.toUtf8());
        }
        services->resources = folder.toStdWString();
    }
    // The first grade from a high point down to a low one.
    bool grade(RoadUtils::RoadLocation& high, RoadUtils::RoadLocation& low) const
    {
        for (size_t i = 0; i + 1 < points.size(); ++i)
            if (!RoadUtils::IsSag(points[i].first) && RoadUtils::IsSag(points[i + 1].first)) {
                high = points[i];
                low = points[i + 1];
                return true;
            }
        return false;
    }

    QTemporaryDir dir;
    kvon::api::CoreModelManager models;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::api::CoreModel> model;
    std::shared_ptr<ContentManagement::ContentLibrary> previousTop;
    kvon::StyleManager styles{QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY "/Styles").toStdWString()};
    std::shared_ptr<water_test::StreetServices> services = std::make_shared<water_test::StreetServices>();
    int64_t ctx = 0;
    std::shared_ptr<const kvon::ModelCore::IRoadModel> street;
    std::vector<RoadUtils::RoadLocation> points;
    kvon::WaterCore::PavementDrainageRuleInfo rule{L"PavementDrainage_Metric", std::wstring()};
};

// The allowable spread reads the street's "Lane" component (3.5 m, 11.48 ft,
// not half the road's 14 m) and its design speed in mph: 40 km/h is 24.9 mph,
// 50 km/h 31.1 mph.
TEST_F(ComponentStreetInletAnalysisTest, TheAllowableSpreadReadsTheStreetsLaneAndDesignSpeed)
{
    useSpreadRows(QStringLiteral(
                      "[{\"when\": {\"design_speed\": {\"max\": 30}, \"lane_width\": {\"max\": 11.999}}, "
                      "\"then\": {\"spread\": 1}}, "
                      "{\"when\": {\"lane_width\": {\"min\": 11, \"max\": 11.999}}, \"then\": {\"spread\": 2}}, "
                      "{\"then\": {\"spread\": 3}}]"),
                  QStringLiteral("speed-lane"));
    const double station = street->horizontalGeometry()->getStartStation() + 20.0;
    kvon::PavementInletAnalysisWorkflow workflow(model.get());
    workflow.setRoadModel(street);
    const auto helper = workflow.helper();
    ASSERT_TRUE(helper && helper->updateRoadWidthSolver());
    double lane = 0.0, shoulder = -1.0;
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        ASSERT_TRUE(helper->laneAndShoulderWidths(station, left, lane, shoulder));
        EXPECT_NEAR(lane, 3.5, 1e-9);
        EXPECT_DOUBLE_EQ(shoulder, -1.0) << "a sidewalk at the edge is no shoulder";
    }
    const auto constraints = street->constraintManager();
    ASSERT_TRUE(constraints);
    const struct {
        double kph, spreadFt;
    } speeds[] = {{0.0, 1.0}, {40.0, 1.0}, {50.0, 2.0}};
    for (const auto& c : speeds) {
        SCOPED_TRACE(c.kph);
        if (c.kph > 0.0) {
            ASSERT_NE(constraints->designSpeeds().setSpeed(street->horizontalGeometry()->getStartStation(), c.kph),
                      0u);
        }
        EXPECT_DOUBLE_EQ(helper->spreadRoadClass(station).designSpeedKph, c.kph);
        EXPECT_DOUBLE_EQ(helper->allowableSpreadBothSides(station, RoadUtils::OnGrade, 7.0), c.spreadFt);
    }
}

// The road's function set in its panel (its row's Function) picks the
// spread rows of that road type.
TEST_F(ComponentStreetInletAnalysisTest, TheAllowableSpreadFollowsTheRoadsFunction)
{
    useSpreadRows(QStringLiteral("[{\"when\": {\"road_type\": \"Arterial\"}, \"then\": {\"spread\": 4}}, "
                                 "{\"then\": {\"spread\": 3}}]"),
                  QStringLiteral("road-type"));
    const double station = street->horizontalGeometry()->getStartStation() + 20.0;
    const auto spread = [&] {
        kvon::PavementInletAnalysisWorkflow workflow(model.get());
        workflow.setRoadModel(street);
        const auto helper = workflow.helper();
        EXPECT_TRUE(helper && helper->updateRoadWidthSolver());
        return helper ? helper->allowableSpreadBothSides(station, RoadUtils::OnGrade, 7.0) : -1.0;
    };
    EXPECT_DOUBLE_EQ(spread(), 3.0) << "a road without a function";

    const kvon::ClassID roads = model->Db()->GetClassID(L"Road");
    kvon::DatabaseTable table(model->Db(), roads);
    for (int64_t id : table.queryIDs()) {
        kvon::CityObject row(model->Db(), roads);
        if (!row.queryID(id) || row.get(kvon::CityObject::_Name()).AsString() != L"Harbour Avenue")
            continue;
        row.set(L"Function", fdo::Value(std::wstring(L"Arterial")));
        ASSERT_TRUE(row.update());
    }
    kvon::ModelCore::CacheManager::Instance()->removeFeatureFromCache(ctx, street->id());
    street = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(ctx, street->id());
    ASSERT_TRUE(street);
    EXPECT_EQ(street->roadClass(station).roadType, L"Arterial");
    EXPECT_DOUBLE_EQ(spread(), 4.0) << "an arterial's rows";
}

TEST_F(ComponentStreetInletAnalysisTest, ATrialInletOnTheFlowLineDrainsTheStripOfTheRoadsOwnSections)
{
    RoadUtils::RoadLocation high, low;
    ASSERT_TRUE(grade(high, low));
    // On the straight before the bend.
    const double a = street->horizontalGeometry()->getStartStation() + 10.0, b = a + 30.0;
    Spacing spacing(model.get(), street, rule);
    const kvon::InletData grate = spacing.templateInlet();
    ASSERT_TRUE(grate.isValid());

    kvon::PavementInletAnalysisWorkflow workflow(model.get());
    workflow.setRoadModel(street);
    const auto helper = workflow.helper();
    ASSERT_TRUE(helper && helper->componentHelper());
    ASSERT_TRUE(helper->updateRoadWidthSolver());
    std::shared_ptr<kvon::RoadData> data;
    std::shared_ptr<kvon::RoadLineProvider> lines;
    double lane = 0.0;
    kvon::InletAnalysisRoadHelper::initRoadLineData(model.get(), street->id(), data, lines, lane);
    ASSERT_TRUE(lines);
    kvon::analysis::CatchmentConfig config;
    config.ARI = 10.0;
    // Either side, and a grate set from the other side (its gutter point
    // mirrored about its insertion point) finds the same gutter.
    const struct {
        const char* what;
        bool left;
        double insertion, gutter;
    } cases[] = {{"right", false, 3.65, 3.95}, {"left", true, -3.65, -3.95}, {"right, turned", false, 3.6, 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        helper->setLocationType(RoadUtils::OnGrade);
        helper->setLeftSide(c.left);
        helper->setInletStation(b);
        helper->setInletOffsets(c.insertion, c.gutter);
        auto road = street;
        ASSERT_TRUE(workflow.update(road, lines, a, b, 0.0, grate, config));
        kvon::InletCatchment catchment;
        kvon::InletData same = grate;
        ASSERT_TRUE(helper->calculateCatchment(road, lines, a, b, same, catchment));
        EXPECT_NE(catchment.Gutter.GutterComponentID, 0u);
        EXPECT_EQ(catchment.Gutter.LeftSide, c.left);
        // 30 m of the 5.9 m strip (not of the 7.0 m widths), in hectares.
        EXPECT_NEAR(catchment.Area, 30.0 * 5.9 / 10000.0, 0.005 * 30.0 * 5.9 / 10000.0);
        EXPECT_EQ(catchment.SectionRecords.size(), 31u);
        EXPECT_NEAR(catchment.Gutter.Gutter.SX, 0.02, 1e-9) << "the lane's fall";
        EXPECT_NEAR(catchment.Gutter.Gutter.Width, 0.45 / 0.3048, 1e-9) << "the gutter's width in feet";
        EXPECT_GT(workflow.spread(), 0.0);
        EXPECT_GT(workflow.totalFlow(), 0.0);
    }

    // At the crest the profile is level at the inlet itself: the gutter
    // runs at the stretch's mean grade, which the analysis needs.
    helper->setLeftSide(false);
    helper->setInletStation(high.second.x);
    helper->setInletOffsets(3.65, 3.95);
    auto road = street;
    EXPECT_TRUE(workflow.update(road, lines, high.second.x - 30.0, high.second.x, 0.0, grate, config));
    kvon::InletCatchment crest;
    kvon::InletData same = grate;
    ASSERT_TRUE(helper->calculateCatchment(road, lines, high.second.x - 30.0, high.second.x, same, crest));
    EXPECT_GT(crest.Gutter.Gutter.LongtitudeSlope, 0.001);
}

// The grade from the crest at 80.7 down to the sag at 180.1 (about 1.6 %),
// the next crest at 268.9.
TEST_F(ComponentStreetInletAnalysisTest, InletsDownTheGradeKeepTheSpreadAndTheSagInletIsSized)
{
    RoadUtils::RoadLocation high, low;
    ASSERT_TRUE(grade(high, low));
    // The tighter the spread allowed on grade, the closer the inlets; each,
    // analysed again down the gutter with the bypass of the one above,
    // keeps it.
    size_t before = 0;
    for (const double spread : {1.0, 0.6, 0.4}) {
        SCOPED_TRACE(spread);
        useAllowableSpreads(spread, 3.0);
        Spacing spacing(model.get(), street, rule);
        std::vector<RoadUtils::RoadLocation> positions;
        std::vector<kvon::DefectiveDrainageRegion> defects;
        std::vector<Spacing::BypassInformation> bypass;
        ASSERT_TRUE(spacing.calculateInletPositionsBetweenStations(high, low, positions, defects, bypass));
        EXPECT_TRUE(defects.empty());
        ASSERT_FALSE(positions.empty());
        EXPECT_GT(positions.size(), before);
        before = positions.size();
        // Each side's gutter analysed and carried down on its own.
        ASSERT_EQ(bypass.size(), 2u);
        EXPECT_NE(bypass[0].gutterKey, 0u) << "carried down the gutter component";
        EXPECT_NE(bypass[1].gutterKey, 0u);
        EXPECT_NE(bypass[0].gutterKey, bypass[1].gutterKey);

        kvon::PavementInletAnalysisWorkflow workflow(model.get());
        workflow.setRoadModel(street);
        const auto helper = workflow.helper();
        ASSERT_TRUE(helper->updateRoadWidthSolver());
        helper->setLocationType(RoadUtils::OnGrade);
        helper->setLeftSide(false);
        std::shared_ptr<kvon::RoadData> data;
        std::shared_ptr<kvon::RoadLineProvider> lines;
        double lane = 0.0;
        kvon::InletAnalysisRoadHelper::initRoadLineData(model.get(), street->id(), data, lines, lane);
        const kvon::InletData grate = spacing.templateInlet();
        kvon::analysis::CatchmentConfig config;
        config.ARI = 10.0;
        double previous = high.second.x, carried = 0.0;
        for (const auto& p : positions) {
            SCOPED_TRACE(p.second.x);
            EXPECT_GT(p.second.x, high.second.x);
            EXPECT_LT(p.second.x, low.second.x);
            helper->setInletStation(p.second.x);
            helper->setInletOffsets(3.95 - grate.offsetValue * 0.3048, 3.95);
            auto road = street;
            ASSERT_TRUE(workflow.update(road, lines, previous, p.second.x, carried, grate, config));
            EXPECT_LE(workflow.spread(), helper->allowableSpreadBothSides(p.second.x, RoadUtils::OnGrade, 0.0) + 1e-6);
            previous = p.second.x;
            carried = workflow.bypassFlow();
        }
    }

    // The sag draining both grades whole: the smallest grate that keeps the
    // spread allowed there, else the largest with flanking inlets, the
    // farther side (the start, 99.5 m against 88 m) first.
    struct Case {
        double sagSpread;
        bool resized;
        std::string size;
        bool first, second;
    };
    for (const Case& c : {Case{3.0, true, "", false, false}, Case{1.0, true, "GI-900", false, false},
                          Case{0.5, true, "GI-900", true, false}, Case{0.3, true, "GI-900", true, true},
                          Case{0.1, false, "GI-900", true, true}}) {
        SCOPED_TRACE(c.sagSpread);
        useAllowableSpreads(3.0, c.sagSpread);
        Spacing sag(model.get(), street, rule);
        Spacing::SagInletResizingInfo info;
        info.sagPoint = low;
        info.rangeStart = high.second.x;
        info.rangeEnd = low.second.x + 88.0;
        sag.calculateSagInletResizing(info);
        EXPECT_EQ(info.resized, c.resized);
        EXPECT_EQ(info.partSizeId, c.size);
        EXPECT_EQ(info.firstFlankingInlet.first, c.first);
        EXPECT_EQ(info.secondFlankingInlet.first, c.second);
        if (c.first) {
            EXPECT_LT(info.firstFlankingInlet.second, low.second.x);
        }
        if (c.second) {
            EXPECT_GT(info.secondFlankingInlet.second, low.second.x);
        }
    }
}

// Up the grade from the sag of a superelevated curve the road leaves the
// curve: its level crown breaks the grade, and the water running down from
// the normal crown onto it is taken in there.
TEST_F(ComponentStreetInletAnalysisTest, AGradeRunningOntoALevelCrownEndsWithAnInletThere)
{
    water_test::CurvedComponentStreet curved;
    ASSERT_NO_FATAL_FAILURE(water_test::drawCurvedComponentStreet(*model->Db(), ctx, curved));
    const auto road = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
        ctx, curved.definition);
    ASSERT_TRUE(road);
    const auto critical = road->superelevation()->criticalStations();
    ASSERT_EQ(critical.size(), 8u);
    const double levelOut = critical[6].station; // leaving: full, reverse, level, normal crown
    std::vector<RoadUtils::RoadLocation> found;
    ASSERT_TRUE(RoadUtils::getHighAndLowPointsFromConstrainedRoad(-std::numeric_limits<double>::infinity(),
                                                                  std::numeric_limits<double>::infinity(), road,
                                                                  found));
    ASSERT_GE(found.size(), 2u);
    const RoadUtils::RoadLocation sag = found[found.size() - 2], end = found.back();
    ASSERT_LT(sag.second.x, levelOut);
    ASSERT_GT(end.second.x, levelOut);
    useAllowableSpreads(3.0, 3.0);
    Spacing spacing(model.get(), road, rule);
    std::vector<RoadUtils::RoadLocation> positions;
    std::vector<kvon::DefectiveDrainageRegion> defects;
    std::vector<Spacing::BypassInformation> bypass;
    ASSERT_TRUE(spacing.calculateInletPositionsBetweenStations(sag, end, positions, defects, bypass));
    const bool atCrown = std::any_of(positions.begin(), positions.end(), [&](const RoadUtils::RoadLocation& p) {
        return std::abs(p.second.x - levelOut) < 1e-6;
    });
    EXPECT_TRUE(atCrown) << positions.size() << " inlets";
    for (const auto& p : positions) {
        EXPECT_GT(p.second.x, sag.second.x);
        EXPECT_LT(p.second.x, end.second.x);
    }
}

TEST_F(ComponentStreetInletAnalysisTest, TheCurbLineCatchmentFollowsTheGutterAtItsOffset)
{
    const double a = street->horizontalGeometry()->getStartStation() + 10.0, b = a + 30.0;
    Spacing spacing(model.get(), street, rule);
    const kvon::InletData grate = spacing.templateInlet();
    kvon::PavementInletAnalysisWorkflow workflow(model.get());
    workflow.setRoadModel(street);
    const auto helper = workflow.helper();
    ASSERT_TRUE(helper && helper->updateRoadWidthSolver());
    helper->setLocationType(RoadUtils::OnGrade);
    helper->setInletStation(b);
    kvon::analysis::CatchmentConfig config;
    config.ARI = 10.0;

    // On either flow line, or anywhere on its gutter face; the range given
    // either way round. Beside the gutter (on the lane) there is none.
    const struct {
        double offset;
        bool found;
    } offsets[] = {{3.95, true}, {-3.95, true}, {3.7, true}, {3.0, false}, {5.0, false}};
    for (const auto& o : offsets) {
        SCOPED_TRACE(o.offset);
        helper->setLeftSide(o.offset < 0.0);
        helper->setInletOffsets(o.offset, o.offset);
        auto road = street;
        kvon::InletCatchment catchment;
        catchment.Area = -1.0;
        ASSERT_EQ(helper->calculateCurblineCatchment(road, o.offset, b, a, grate, catchment), o.found);
        if (!o.found) {
            EXPECT_DOUBLE_EQ(catchment.Area, -1.0) << "a failure leaves the record";
            EXPECT_FALSE(workflow.update(road, o.offset, a, b, 0.0, grate, config));
            continue;
        }
        EXPECT_DOUBLE_EQ(catchment.StartStation, a);
        EXPECT_DOUBLE_EQ(catchment.EndStation, b);
        EXPECT_NEAR(catchment.Area, 30.0 * 5.9 / 10000.0, 0.005 * 30.0 * 5.9 / 10000.0);
        EXPECT_NE(catchment.Gutter.GutterComponentID, 0u);
        EXPECT_EQ(catchment.Gutter.LeftSide, o.offset < 0.0);
        EXPECT_EQ(catchment.SectionRecords.size(), 31u);
        EXPECT_EQ(catchment.InletLocation, 2) << "on grade";
        EXPECT_GT(catchment.RunoffCoefficient, 0.0);
        ASSERT_TRUE(workflow.update(road, o.offset, a, b, 0.0, grate, config));
        EXPECT_GT(workflow.spread(), 0.0);
        EXPECT_GT(workflow.totalFlow(), 0.0);
        // The negative bypass (NaN too) and no road are refused.
        EXPECT_FALSE(workflow.update(road, o.offset, a, b, -1.0, grate, config));
        EXPECT_FALSE(workflow.update(road, o.offset, a, b, std::nan(""), grate, config));
        std::shared_ptr<const kvon::ModelCore::IRoadModel> none;
        EXPECT_FALSE(workflow.update(none, o.offset, a, b, 0.0, grate, config));

        // The side of the road the inlet drains: its gutter's strip,
        // buffered by 2 m in the working frame.
        helper->setInletOffsets(o.offset, o.offset);
        std::shared_ptr<kvon::GeometryBuffer> boundary;
        kvon::GutterLocation gutter;
        ASSERT_TRUE(helper->calcContainedLanesBoundary(model->Db(), kvon::ClassFeatureID(), a, b, boundary, gutter));
        ASSERT_TRUE(boundary);
        EXPECT_EQ(gutter.LeftSide, o.offset < 0.0);
        EXPECT_EQ(gutter.GutterComponentID, catchment.Gutter.GutterComponentID);
        const double buffered = 30.0 * 5.9 + 2.0 * 2.0 * (30.0 + 5.9) + M_PI * 4.0;
        EXPECT_NEAR(std::fabs(boundary->PolygonArea(0)), buffered, 0.02 * buffered);
    }
}

// Beyond the curb the sample's sidewalks rise away from the road, so they
// drain back to the gutter; a sidewalk made to fall away does not.
TEST_F(ComponentStreetInletAnalysisTest, TheGroundBeyondTheCurbDrainsBackWhenItRisesAway)
{
    const double station = street->horizontalGeometry()->getStartStation() + 50.0;
    Spacing spacing(model.get(), street, rule);
    const kvon::InletData grate = spacing.templateInlet();
    const double e = grate.offsetValue * 0.3048;
    kvon::PavementInletAnalysisWorkflow workflow(model.get());
    workflow.setRoadModel(street);
    const auto helper = workflow.helper();
    ASSERT_TRUE(helper);
    // The insertion point set in from the flow line, pushed out onto the
    // curb (orientation true) or further in onto the lane, from which the
    // walk outward meets the curb; a point on the lane itself.
    const struct {
        bool left;
        double insertion;
        bool orientation;
    } inlets[] = {{false, 3.95 - e, true}, {true, -3.95 + e, true}, {false, 3.95 - e, false}, {false, 1.0, true}};
    for (const auto& i : inlets)
        EXPECT_TRUE(helper->checkBeyondCurbSlope(street, grate, station, i.insertion, i.left, i.orientation))
            << i.insertion;
    std::shared_ptr<const kvon::ModelCore::IRoadModel> none;
    EXPECT_TRUE(helper->checkBeyondCurbSlope(none, grate, station, 3.95 - e, false, true)) << "no component road";
    // The runoff coefficient weighs what drains to the gutter: by hand, the
    // lane (3.5 m asphalt, C 0.9), the curb and gutter (0.6 m) and the
    // sidewalk (1.8 m, both concrete, C 0.95): 5.43 / 5.9; without the
    // sidewalk 3.72 / 4.1.
    const auto runoff = [&](const std::shared_ptr<kvon::InletAnalysisRoadHelper>& on, double offset) {
        on->setLocationType(RoadUtils::OnGrade);
        on->setLeftSide(offset < 0.0);
        on->setInletStation(station);
        on->setInletOffsets(offset < 0.0 ? offset + e : offset - e, offset);
        auto road = street;
        kvon::InletCatchment catchment;
        EXPECT_TRUE(on->calculateCurblineCatchment(road, offset, station - 20.0, station + 20.0, grate, catchment));
        return catchment.RunoffCoefficient;
    };
    EXPECT_NEAR(runoff(helper, 3.95), 5.43 / 5.9, 1e-4);
    // It is the composite of the drainage design's runoff helper over the
    // same 40 m of coverages (140 m2 asphalt, 96 m2 concrete).
    kvon::WaterModelAPI::DrainageDesignUtils::CompositeRunoffCoeff composite;
    ASSERT_TRUE(kvon::WaterModelAPI::DrainageDesignUtils::calculateCompositeRunoffCoefficient(
        {{L"ASPHALT", 3.5 * 40.0}, {L"CONCRETE", 2.4 * 40.0}}, 5.9 * 40.0, composite));
    EXPECT_NEAR(runoff(helper, 3.95), composite.compositeCoefficient, 1e-4);

    // Lanes taken without inlet data, between lines 5 m out: where the
    // ground beyond the curb drains back they end at the lines, else they
    // reach the road's 7 m widths.
    const auto lines = std::make_shared<kvon::RoadLineProvider>(
        std::make_shared<kvon::RoadData>(street->id(), street, std::make_shared<kvon::RoadWidthSolver>(street, 10.0)),
        10.0);
    const auto lanesArea = [&] {
        kvon::PavementInletAnalysisWorkflow fresh(model.get());
        fresh.setRoadModel(street);
        const auto on = fresh.helper();
        EXPECT_TRUE(on->setRoad(model.get(), street, lines) && on->updateRoadWidthSolver());
        on->setLeftSide(false);
        on->setInletStation(station);
        on->setInletOffsets(3.7, 3.95);
        double a = station - 15.0, b = station + 15.0;
        kvon::GeometryBuffer polygon;
        std::vector<kvon::CatchmentSectionRecord> sections;
        kvon::GutterLocation gutter;
        EXPECT_TRUE(on->lanesPolygonBetweenStations(a, b, polygon, sections, gutter));
        return polygon.point_count() > 0 ? std::fabs(polygon.PolygonArea(0)) : 0.0;
    };
    EXPECT_NEAR(lanesArea(), 30.0 * 5.0, 0.01);

    // The road keeps its components; its right sidewalk falls 2 % away.
    const auto* style = dynamic_cast<const kvon::ComponentModel::AssemblyStyle*>(
        styles.getStyle(L"Component/Two Lane Urban", kvon::ComponentModel::AssemblyStyle::GetType(), false));
    ASSERT_TRUE(style);
    kvon::Dom body = kvon::Dom::Object();
    style->assembly().toDom(body);
    const auto alignment = street->horizontalGeometry();
    kvon::ComponentModel::ComponentRoadModel components;
    ASSERT_TRUE(components.initialize(body[vrex::api::ComponentModel::Assembly::REFERENCES_TAG],
                                      alignment->getStartStation(), alignment->getEndStation()));
    int64_t sidewalk = 0;
    const kvon::Dom& references = components.zones().front().references;
    for (size_t k = 0; k < references.size(); ++k)
        if (references[k]["name"].asString() == "Sidewalk" && references[k]["side"].asString() == "right")
            sidewalk = references[k]["id"].asInt();
    ASSERT_NE(sidewalk, 0);
    ASSERT_TRUE(components.setComponentAttribute(sidewalk, "crossfall", -0.02));
    ASSERT_TRUE(kvon::ComponentModel::ComponentRoadStore::save(model->Db(), street->id().featureID, components));

    kvon::PavementInletAnalysisWorkflow kept(model.get());
    kept.setRoadModel(street);
    EXPECT_FALSE(kept.helper()->checkBeyondCurbSlope(street, grate, station, 3.95 - e, false, true));
    EXPECT_FALSE(kept.helper()->checkBeyondCurbSlope(street, grate, station, 1.0, false, false));
    EXPECT_TRUE(kept.helper()->checkBeyondCurbSlope(street, grate, station, -3.95 + e, true, true))
        << "the left sidewalk still rises";
    EXPECT_NEAR(runoff(kept.helper(), 3.95), 3.72 / 4.1, 1e-4);
    EXPECT_NEAR(runoff(kept.helper(), -3.95), 5.43 / 5.9, 1e-4);
    EXPECT_NEAR(lanesArea(), 30.0 * 7.0, 0.01);

    // The left sidewalk laid as grass of its own: 0.3 in place of 0.95 over
    // its 1.8 m, (3.15 + 0.57 + 0.54) / 5.9.
    int64_t leftSidewalk = 0;
    for (size_t k = 0; k < references.size(); ++k)
        if (references[k]["name"].asString() == "Sidewalk" && references[k]["side"].asString() == "left")
            leftSidewalk = references[k]["id"].asInt();
    ASSERT_TRUE(components.setComponentMaterial(leftSidewalk, "Material/Land Cover/Manicured Grass"));
    ASSERT_TRUE(kvon::ComponentModel::ComponentRoadStore::save(model->Db(), street->id().featureID, components));
    kvon::PavementInletAnalysisWorkflow grassed(model.get());
    grassed.setRoadModel(street);
    EXPECT_NEAR(runoff(grassed.helper(), -3.95), 4.26 / 5.9, 1e-4);
    EXPECT_NEAR(runoff(grassed.helper(), 3.95), 3.72 / 4.1, 1e-4) << "the right side as it was";
}

// The inlets of a key position sit on the gutter face under their inner
// half, set in from the flow line; the manhole takes the fall of the face
// at its offset, level anywhere on the two lanes either side of the crown.
TEST_F(ComponentStreetInletAnalysisTest, KeyPositionsTakeTheCrossSlopeOfTheFaceUnderThem)
{
    namespace Network = kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils;
    const double station = street->horizontalGeometry()->getStartStation() + 50.0;
    const auto components = kvon::ComponentRoadDrainageHelper::create(
        street, kvon::ComponentRoadSectionSource::ForRoad(*street, styles, model->Db()));
    ASSERT_TRUE(components);
    const auto content = std::make_shared<kvon::DrainageContentManager>(model->Db(), kvon::UC_Metric);
    std::string sizeId, familyId;
    ASSERT_TRUE(content->getPartGuidsFromRuleProperty("InletOrAccessStructure",
                                                      kvon::ToUtf8(rule.getInletGlobalSizeName()),
                                                      kvon::ToUtf8(rule.getInletGlobalFamilyName()), sizeId, familyId));
    kvon::Vec3d p1, p2, p3, p4, p5;
    ASSERT_TRUE(kvon::getSurfaceStructureRefPoints(model.get(), familyId, sizeId, p1, p2, p3, p4, p5));
    const double height = 0.5 * (p1.z + p2.z);
    kvon::Vec3d centre;
    ASSERT_TRUE(street->centrelinePoint(station, centre));
    const double gutter = 0.03 / 0.45;
    const struct {
        double offset, slope;
    } manholes[] = {{0.0, 0.0}, {2.0, 0.0}, {-2.0, 0.0}, {3.7, gutter}, {5.0, -0.02}};
    for (const auto& m : manholes) {
        SCOPED_TRACE(m.offset);
        auto r = rule;
        r.horizontalOffset = m.offset;
        r.longitudinalOffset = 0.0;
        std::vector<Network::KeyPosInfo> keys;
        double negative = 0.0, positive = 0.0;
        ASSERT_TRUE(Network::createKeyPositionsInfo(r, street, content, nullptr, negative, positive, false, false,
                                                    {{RoadUtils::HighPoint, {station, centre.z}}}, keys, nullptr,
                                                    components.get()));
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_DOUBLE_EQ(keys[0].manholeLoc.crossSlopeDir.x, 1.0);
        EXPECT_NEAR(keys[0].manholeLoc.crossSlopeDir.y, m.slope, 1e-9);
        ASSERT_EQ(keys[0].negativeSideInlets.size(), 1u);
        ASSERT_EQ(keys[0].positiveSideInlets.size(), 1u);
        for (const auto* inlet : {&keys[0].negativeSideInlets[0], &keys[0].positiveSideInlets[0]}) {
            SCOPED_TRACE(inlet->offset);
            ASSERT_LT(std::fabs(inlet->offset), 3.95) << "set in from the flow line";
            EXPECT_GT(std::fabs(inlet->offset), 3.95 - 0.45) << "on the gutter";
            EXPECT_NEAR(inlet->crossSlopeDir.y, inlet->positiveSide ? gutter : -gutter, 1e-9);
            double surface = 0.0;
            ASSERT_TRUE(components->getSurfaceElevationAtOffset(station, inlet->offset, surface));
            EXPECT_NEAR(inlet->point.z, centre.z + surface - height, 1e-6);
        }
    }
}

// Harbour Avenue's first 130 m run due east.
TEST_F(ComponentStreetInletAnalysisTest, TheSlopesUnderPointsComeFromTheComponentsThere)
{
    const double station = street->horizontalGeometry()->getStartStation() + 50.0;
    // Across, as the section's faces give it: the crown (lanes falling away
    // from each other) has no one fall; the lanes fall 2 % outwards, the
    // gutter 6.7 % up to the curb face (the curb's level top beyond it does
    // not rise), the sidewalks rise 2 %; beyond the sidewalks no component.
    const struct {
        double offset, slope;
    } across[] = {{0.0, 0.0},         {0.0005, 0.0},       {2.0, 0.02},   {-2.0, -0.02}, {3.7, 0.03 / 0.45},
                  {3.95, 0.03 / 0.45}, {-3.7, -0.03 / 0.45}, {5.0, -0.02}, {-5.0, 0.02},  {8.0, 0.0}};
    for (const auto& c : across) {
        SCOPED_TRACE(c.offset);
        const kvon::Vec2d direction = RoadUtils::getCrossDirFromRoad(street, station, c.offset);
        EXPECT_DOUBLE_EQ(direction.x, 1.0);
        EXPECT_NEAR(direction.y, c.slope, 1e-9);
    }
    EXPECT_DOUBLE_EQ(RoadUtils::getCrossDirFromRoad(nullptr, station, 2.0).y, 0.0);

    kvon::Vec3d centre;
    ASSERT_TRUE(street->centrelinePoint(station, centre));
    const std::vector<kvon::Vec3d> under = {{centre.x, centre.y - 2.0, centre.z},
                                            {centre.x, centre.y + 2.0, centre.z},
                                            {centre.x, centre.y, centre.z}};
    std::vector<RoadUtils::SlopeInfo> slopes;
    ASSERT_TRUE(RoadUtils::getRoadSlopeInfo(street, under, slopes));
    ASSERT_EQ(slopes.size(), 3u);
    const double expectedOffsets[] = {2.0, -2.0, 0.0}, expectedCross[] = {0.02, -0.02, 0.0};
    for (size_t i = 0; i < slopes.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [valid, at, offset, angle, grade, cross] = slopes[i];
        EXPECT_TRUE(valid);
        EXPECT_NEAR(at, station, 1e-6);
        EXPECT_NEAR(offset, expectedOffsets[i], 1e-6) << "right of the alignment positive";
        EXPECT_NEAR(std::fmod(angle + 180.0, 360.0) - 180.0, 0.0, 1e-6) << "due east";
        EXPECT_GT(std::fabs(grade), 0.001);
        EXPECT_NEAR(cross, expectedCross[i], 1e-9);
    }
    // From all roads: these points lie on Harbour Avenue alone.
    const auto all = RoadUtils::getSlopeInfosFromRoads(model->Db(), nullptr, under);
    ASSERT_EQ(all.size(), 3u);
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_NEAR(std::get<2>(all[i]), expectedOffsets[i], 1e-6);
    EXPECT_TRUE(RoadUtils::getSlopeInfosFromRoads(nullptr, nullptr, under).empty());
    EXPECT_FALSE(RoadUtils::getRoadSlopeInfo(street, {}, slopes));

    // A point in the field 30 m beside the street lies on none of its
    // components: no slopes from it, and no warning.
    oriv::test::LogCapture warnings(kvon::Log::Warning);
    slopes.clear();
    ASSERT_TRUE(RoadUtils::getRoadSlopeInfo(street, {{centre.x, centre.y + 30.0, centre.z}}, slopes));
    ASSERT_EQ(slopes.size(), 1u);
    EXPECT_FALSE(std::get<0>(slopes.front())) << "not turned to a street it is not on";
    EXPECT_EQ(warnings.count(), 0u);
}

// Inlets sketched beside Harbour Avenue (running east) turn to it and take
// its slopes on their tops; the one right of it faces back across the road.
TEST_F(ComponentStreetInletAnalysisTest, SketchedInletsTurnToTheRoadUnderThem)
{
    using namespace kvon::WaterModelAPI;
    const double station = street->horizontalGeometry()->getStartStation() + 50.0;
    kvon::Vec3d centre;
    ASSERT_TRUE(street->centrelinePoint(station, centre));
    std::vector<RoadUtils::SlopeInfo> slopes;
    ASSERT_TRUE(RoadUtils::getRoadSlopeInfo(street, {centre}, slopes));
    const double grade = std::get<4>(slopes.front());
    ASSERT_GT(std::fabs(grade), 0.001);
    kvon::Database* db = model->Db();
    const kvon::ClassID connectors = db->GetClassIDs(kvon::ClassType_PipeConnector).front();
    // The connector row whose point lies at `at` in plan.
    const auto rowAt = [&](const kvon::Vec3d& at) {
        kvon::DatabaseTable table(db, connectors);
        for (int64_t id : table.queryIDs()) {
            kvon::GeometryBuffer g;
            if (table.queryID(id) && table.getGeometryBuffer(g) && g.point_count() == 1
                && std::hypot(g.GetPoint(0).x - at.x, g.GetPoint(0).y - at.y) < 1e-6)
                return id;
        }
        return int64_t(-1);
    };
    struct Case {
        kvon::Vec3d at;
        double rotation, longitudinal, cross;
    };
    const Case cases[] = {
        {{centre.x, centre.y - 2.0, centre.z}, 180.0, -grade, -0.02}, // right: turned round, slopes negated
        {{centre.x, centre.y + 2.0, centre.z}, 0.0, grade, -0.02},
        {{centre.x + 2000.0, centre.y + 2000.0, centre.z}, 0.0, 0.0, 0.0}, // off every road: as made
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.y - centre.y);
        kvon::UtilityModelAPI::NetworkPartCreationData data;
        data.database = db;
        data.sketch = {c.at};
        PavementDrainagePartCreator creator(PavementDrainageCreationData(data, InletsOnly), false);
        ASSERT_TRUE(creator.createAssets(
            [](const std::wstring&, const std::function<bool()>& edits) { return edits(); }));
        const int64_t id = rowAt(c.at);
        ASSERT_GE(id, 0);
        kvon::DatabaseTable row(db, connectors);
        ASSERT_TRUE(row.queryID(id));
        const double rotation = row.get(L"ModelRotateZ").AsReal();
        EXPECT_NEAR(std::fmod(rotation - c.rotation + 540.0, 360.0) - 180.0, 0.0, 1e-6);
        EXPECT_NEAR(row.get(L"LongitudinalSlope").AsReal(), c.longitudinal, 1e-9);
        EXPECT_NEAR(row.get(L"CrossSlope").AsReal(), c.cross, 1e-9);
    }
}

TEST_F(ComponentStreetInletAnalysisTest, AComponentStyleBecomesItsAssemblyAndOtherStylesStayAsGiven)
{
    using kvon::ComponentModel::AssemblyStyle;
    const std::wstring component = L"Component/Two Lane Rural";
    const std::wstring instantiated = kvon::ComponentRoadUtils::handleRoadStyle(component);
    ASSERT_NE(instantiated, component);
    EXPECT_TRUE(AssemblyStyle::AssemblyStyleFromInstancedStyle(instantiated)) << "an assembly of its own";
    // Text that already holds an assembly, another kind of style and a
    // style that is not there stay as given.
    for (const std::wstring& kept : {instantiated, std::wstring(L"Default/Street"), std::wstring(L"Component/Gone")})
        EXPECT_EQ(kvon::ComponentRoadUtils::handleRoadStyle(kept), kept);
    // Without a content library nothing can be instantiated.
    ContentManagement::ContentManager::Instance().setTop(nullptr);
    EXPECT_EQ(kvon::ComponentRoadUtils::handleRoadStyle(component), component);
}

// The sample's own grate on the avenue: found on its road, and its catchment
// analysed with the model's default curve (the sample binds none of its own),
// which the rainfall manager reads although no rainfall panel bound it.
TEST_F(ComponentStreetInletAnalysisTest, TheSamplesGrateIsFoundOnItsRoadAndAnalysedWithTheDefaultCurve)
{
    kvon::CityObject rows(model->Db(), L"PipeConnector");
    ASSERT_TRUE(rows.isValid());
    kvon::ClassFeatureID grate;
    for (int64_t fid : rows.queryIDs())
        if (rows.queryID(fid) && rows.get(kvon::CityObject::_Name()).AsString() == L"Harbour Avenue Inlet 1")
            grate = kvon::ClassFeatureID(rows.getClassID(), fid);
    ASSERT_TRUE(grate.isValid());
    std::shared_ptr<const kvon::ModelCore::IRoadModel> road;
    ASSERT_TRUE(kvon::InletAnalysisRoadHelper::FindRoadByFeature(model.get(), grate, road));
    ASSERT_TRUE(road);
    EXPECT_EQ(road->id(), street->id());

    oriv::test::LogCapture log(kvon::Log::Warning);
    kvon::CompositeInletCatchmentProvider provider(model.get(), nullptr);
    kvon::analysis::CatchmentConfig config;
    ASSERT_TRUE(provider.getCatchmentConfig(grate, config));
    EXPECT_EQ(config.RainfallID, kvon::ModelSettings::DefaultRainfallID);
    EXPECT_GT(config.ARI, 0.0);
    EXPECT_FALSE(kvon::RainfallManager::Instance().getRainfallText(config.RainfallID).empty());
    config.getHashID();
    EXPECT_EQ(log.count(kvon::Log::Warning,
                        L"Empty rainfall data to generate Hash ID of CatchmentConfig on Storage Framework... "),
              0u);
}


// A street due east whose right side has two curbed gutters, one behind the
// other (lane, curb and gutter, lane, curb and gutter, sidewalk), falling 2 %.
std::shared_ptr<const kvon::ModelCore::IRoadModel> drawTwinGutterStreet(kvon::Database& db, int64_t ctx,
                                                                         double& start)
{
    const std::string references = R"([
        {"definition": "ComponentDefinition/Lane", "side": "left", "name": "Lane", "id": 0},
        {"definition": "ComponentDefinition/Curb & Gutter", "side": "left", "name": "Curb", "id": 0},
        {"definition": "ComponentDefinition/Sidewalk", "side": "left", "name": "Sidewalk", "id": 0},
        {"definition": "ComponentDefinition/Lane", "side": "right", "name": "Lane", "id": 0},
        {"definition": "ComponentDefinition/Curb & Gutter", "side": "right", "name": "Curb", "id": 0},
        {"definition": "ComponentDefinition/Lane", "side": "right", "name": "Outer Lane", "id": 0},
        {"definition": "ComponentDefinition/Curb & Gutter", "side": "right", "name": "Outer Curb", "id": 0},
        {"definition": "ComponentDefinition/Sidewalk", "side": "right", "name": "Sidewalk", "id": 0}])";
    bool ok = false;
    const kvon::Dom parsed = kvon::Dom::FromJson(references, &ok);
    EXPECT_TRUE(ok);
    auto featurizer = std::make_unique<kvon::RoadAlignmentFeaturizer>(&db);
    featurizer->setOverrideStyle(L"Component/Two Lane Urban");
    featurizer->setAssemblyReferences(parsed);
    featurizer->setName(L"Twin Gutter Street");
    kvon::DesignGeometry::DrawToolController controller(std::move(featurizer));
    if (!controller.initialize({kvon::Vec3d(500100, 5500200, 0), kvon::Vec3d()}, db.GetClassID(L"Road"))
        || !controller.addPoint(kvon::Vec3d(300, 0, 0)))
        return nullptr;
    const auto manager = controller.designGeometry()->getConstraintManager();
    start = manager->horizontal().startStation();
    const double length = manager->horizontal().length();
    manager->vertical() = kvon::DesignGeom::VProfile({{start, 100.0, 0.0}, {start + length, 100.0 - 0.02 * length, 0.0}});
    const kvon::ClassFeatureID row = controller.commitDesignGeometry();
    if (!row.isValid())
        return nullptr;
    return kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
        ctx, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(&db, row));
}


// A GI-600 grate on a street due east, `across` metres right of its centre
// line (its right side lies south), 0.1 m below it, turned `turn` degrees.
kvon::ClassFeatureID insertGrate(kvon::Database& db, const kvon::ModelCore::IRoadModel& road, double station,
                                 double across, double turn)
{
    kvon::CityObject rows(&db, L"PipeConnector");
    EXPECT_TRUE(rows.isValid());
    kvon::Vec3d centre;
    EXPECT_TRUE(road.centrelinePoint(station, centre));
    kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(kvon::GeometryBuffer::GT_Point);
    g.MoveTo(centre.x, centre.y - across, centre.z - 0.1);
    kvon::CityObject row(&db, rows.getClassID());
    row.setGeometryBuffer(g);
    row.set(kvon::CityFeature::_ManualStyle(), std::wstring(L"GrateInlet"));
    row.set(L"PartSizeId", std::wstring(L"GI-600"));
    row.set(L"ModelRotateZ", turn);
    row.set(L"Kind", 1);
    row.set(L"UtilityType", 1);
    const int64_t fid = row.insert();
    EXPECT_GE(fid, 0);
    return kvon::ClassFeatureID(rows.getClassID(), fid);
}

// Upstream of an inlet on a component road are only the inlets that drain
// into its own gutter: one on the gutter in front of it, on the same side
// and within its strip, is not.
TEST_F(ComponentStreetInletAnalysisTest, UpstreamInletsAreThoseOfTheSameGutter)
{
    double start = 0.0;
    const auto twin = drawTwinGutterStreet(*model->Db(), ctx, start);
    ASSERT_TRUE(twin && twin->isComponentRoad());
    const auto components = kvon::ComponentRoadDrainageHelper::create(
        twin, kvon::ComponentRoadSectionSource::ForRoad(*twin, styles, model->Db()));
    ASSERT_TRUE(components);
    std::vector<kvon::GutterKeyPoint> gutters;
    ASSERT_TRUE(components->getKeyPointsAtStation(start + 150.0, gutters));
    std::vector<double> right;
    for (const kvon::GutterKeyPoint& g : gutters)
        if (g.point.x > 0.0)
            right.push_back(g.point.x);
    std::sort(right.begin(), right.end());
    ASSERT_EQ(right.size(), 2u) << "two gutters on the right";

    // GI-600 grates 0.3 m inside each gutter's flow line, turned as on a
    // right curb; the road runs due east, so its right side lies south.
    kvon::CityObject rows(model->Db(), L"PipeConnector");
    ASSERT_TRUE(rows.isValid());
    const auto grateAt = [&](double station, double flowLine) {
        return insertGrate(*model->Db(), *twin, station, flowLine - 0.3, 180.0);
    };
    const kvon::ClassFeatureID outerUp = grateAt(start + 100.0, right[1]);
    const kvon::ClassFeatureID innerUp = grateAt(start + 120.0, right[0]);
    const kvon::ClassFeatureID outer = grateAt(start + 150.0, right[1]);

    kvon::InletAnalysisRoadHelper helper(model.get(), nullptr, nullptr, nullptr, nullptr,
                                         std::vector<RoadUtils::RoadLocation>());
    kvon::InletCatchment catchment;
    ASSERT_TRUE(helper.calculateCatchment(outer, catchment));
    ASSERT_NE(catchment.Gutter.GutterComponentID, 0u);
    std::vector<kvon::ClassFeatureID> upstream;
    for (const auto& u : helper.upstreamInlets())
        upstream.push_back(u.inlet);
    EXPECT_NE(std::find(upstream.begin(), upstream.end(), outerUp), upstream.end()) << "on its own gutter";
    EXPECT_EQ(std::find(upstream.begin(), upstream.end(), innerUp), upstream.end()) << "on the gutter in front";
}

// The water spreads from the inlet's own gutter over the pavement that
// drains to it: a second gutter on its side spreads towards the centre from
// its own flow line, not the outer curb's; a median's gutter spreads out
// across the lanes beyond it.
TEST_F(ComponentStreetInletAnalysisTest, TheSpreadLiesOverTheInletsOwnGutterOnItsPavedSide)
{
    double twinStart = 0.0, dividedStart = 0.0, dividedLength = 0.0;
    const auto twin = drawTwinGutterStreet(*model->Db(), ctx, twinStart);
    const auto divided = water_test::drawDividedStreet(*model->Db(), ctx, dividedStart, dividedLength,
                                                          kvon::Vec3d(500100, 5500400, 0));
    ASSERT_TRUE(twin && divided);
    // Flow lines: the twin street's front gutter at its curb face 3.95 m
    // right, the median's right gutter at 1.15 m, paved beyond it.
    const struct {
        const char* what;
        std::shared_ptr<const kvon::ModelCore::IRoadModel> road;
        double start, north, station, flowLine, outward, turn;
    } cases[] = {
        {"the front gutter of two", twin, twinStart, 5500200.0, twinStart + 150.0, 3.95, -1.0, 180.0},
        {"the median's gutter", divided, dividedStart, 5500400.0, dividedStart + 100.0, 1.15, 1.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const kvon::ClassFeatureID grate =
            insertGrate(*model->Db(), *c.road, c.station, c.flowLine + c.outward * 0.3, c.turn);
        kvon::InletAnalysisRoadHelper helper(model.get(), nullptr, nullptr, nullptr, nullptr,
                                             std::vector<RoadUtils::RoadLocation>());
        kvon::InletCatchment catchment;
        ASSERT_TRUE(helper.calculateCatchment(grate, catchment));
        ASSERT_FALSE(catchment.SectionRecords.empty());
        kvon::WaterSpreadInput analysed;
        analysed.MaxSpread = 4.0;
        analysed.UpstreamSpread = 1.0;
        analysed.DownstreamSpread = 2.0;
        analysed.MaxDepth = 0.1;
        kvon::WaterSpread spread;
        ASSERT_TRUE(helper.generateWaterSpread(catchment, analysed, RoadUtils::OnGrade, spread));
        ASSERT_GT(spread.Records.size(), 10u);
        // Due east: the offset right of the centre line is its y below it.
        for (const kvon::SpreadRecord& r : spread.Records) {
            EXPECT_NEAR(c.north - r.FlowLine.y, c.flowLine, 0.01) << r.FlowLine.x;
            EXPECT_NEAR(c.north - r.SpreadEdge.y, c.flowLine + c.outward * r.Spread, 0.01) << r.FlowLine.x;
            EXPECT_NEAR(r.FlowLine.x, r.SpreadEdge.x, 1e-6);
        }
        // Level over the gutter, 0.2 m above the deepest water: the gutter
        // lies 0.10 m (the lane's fall and its drop) or 0.03 m (the drop)
        // below the centre.
        const kvon::SpreadRecord& at = spread.InletRecord;
        kvon::Vec3d centre;
        ASSERT_TRUE(c.road->centrelinePoint(c.start + at.FlowLine.x - 500100.0, centre));
        const double drop = c.outward < 0.0 ? 0.10 : 0.03;
        EXPECT_NEAR(at.FlowLine.z, centre.z - drop + spread.MaxDepth + 0.2, 0.02);
        EXPECT_DOUBLE_EQ(at.FlowLine.z, at.SpreadEdge.z);
    }
}

} // namespace
