// Culverts where a 400 m street drawn with the road tool (due east from
// (500100, 5500200), 8 m wide) crosses streams: the crossing and end
// helpers on small polylines, then placement on request, on the road's
// creation through the updater's handler, and after an edit of the road
// through the updater's real commit.

#include <WaterAndUtility/WaterCore/Culvert/CulvertCmUtils.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertCreationContext.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertFeature.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertPlacement.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertUpdateHandler.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertWaterpathUtils.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertsContentCatalog.h>
#include <WaterAndUtility/WaterCore/DrainageGeometry/CulvertGeometryUtils.h>
#include <WaterAndUtility/WaterCore/Utils/DataExchangeUtils.h>
#include <WaterAndUtility/WaterCore/Utils/RoadUtils.h>
#include <WaterAndUtility/WaterCore/ViewModel/CulvertViewModel.h>

#include "../CurbedStreet.h"
#include "common/DrawnDesignRoad.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/CulvertColumns.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_DesignGeometryCore/Kernel/VProfile.h>
#include <Oriv_FlowSolver/CulvertAnalysisUtils.h>
#include <Oriv_FeatureUpdater/FeatureUpdateHandler.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelEvaluationEngine/RoadDataFactory.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace ops = kvon::WaterModelAPI::DrainageDesignUtils::CulvertOpsUtils;
namespace fu = kvon::FeatureUpdate;
using kvon::Vec3d;

TEST(CulvertCrossingHelpers, CloseCrossingsAreOneAndADroppedOneHidesNothing)
{
    const auto crossing = [](double x, double y) {
        ops::WaterpathCrossing c;
        c.point = Vec3d(x, y, 0);
        return c;
    };
    struct Case {
        const char* what;
        std::vector<ops::WaterpathCrossing> in;
        std::vector<double> keptXs;
    };
    const Case cases[] = {
        {"0.4 apart", {crossing(0, 0), crossing(0.4, 0)}, {0}},
        {"0.5 apart", {crossing(0, 0), crossing(0.5, 0)}, {0, 0.5}},
        // B 0.4 from A is dropped, so C (0.6 from A, 0.3 from B) is kept.
        {"A, B, C", {crossing(0, 0), crossing(0.4, 0), crossing(0.6, 0)}, {0, 0.6}},
    };
    for (const Case& c : cases) {
        std::vector<ops::WaterpathCrossing> kept;
        kvon::WaterModelAPI::DrainageDesignUtils::CulvertCmUtils::filterDuplicateIntersectionPtsWithinTolerance(0.5, c.in, kept);
        std::vector<double> xs;
        for (const auto& k : kept)
            xs.push_back(k.point.x);
        EXPECT_EQ(xs, c.keptXs) << c.what;
    }
}

TEST(CulvertCrossingHelpers, PolylinesCrossOnceAtASharedVertex)
{
    const std::vector<Vec3d> road{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    // Through the road's middle vertex: one crossing, not one per segment.
    auto found = ops::planCrossings(road, {{10, -5, 0}, {10, 5, 0}});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].first.x, 10.0, 1e-12);
    EXPECT_EQ(found[0].second, 0u);
    EXPECT_TRUE(ops::planCrossings(road, {{0, 1, 0}, {20, 1, 0}}).empty());
    EXPECT_EQ(ops::planCrossings(road, {{5, -5, 0}, {5, 5, 0}, {15, 5, 0}, {15, -5, 0}}).size(), 2u);
}

// Candidates 110 apart along the road share a group (and a border);
// farther apart they do not.
TEST(CulvertCrossingHelpers, CandidatesMoreThan110ApartAreGroupedApart)
{
    const auto at = [](std::vector<double> stations) {
        std::vector<ops::CulvertCrossingCandidate> sorted;
        for (double s : stations) {
            ops::CulvertCrossingCandidate c;
            c.crossing.station = s;
            sorted.push_back(c);
        }
        std::vector<size_t> sizes;
        for (const auto& group : ops::groupCandidatesByStation(sorted))
            sizes.push_back(group.size());
        return sizes;
    };
    EXPECT_EQ(at({10, 120}), std::vector<size_t>({2}));
    EXPECT_EQ(at({10, 120.5}), std::vector<size_t>({1, 1}));
    // The gap is taken from the group's last station, not its first.
    EXPECT_EQ(at({10, 100, 200, 311}), std::vector<size_t>({3, 1}));
    EXPECT_TRUE(at({}).empty());
}

// A culvert line grown by half its end segments at each end, flat: the line
// that an existing culvert off any waterpath is cut with the border along.
TEST(CulvertCrossingHelpers, ACulvertLineIsExtendedByHalfItsEndSegments)
{
    namespace geo = kvon::WaterModelAPI::DrainageDesignUtils::CulvertGeometryUtils;
    const auto extended = [](std::vector<Vec3d> points) {
        kvon::GeometryBuffer line(4, kvon::GeometryBuffer::Dim_XYZ, false);
        for (size_t i = 0; i < points.size(); ++i)
            line.AddPoint(i == 0, points[i]);
        kvon::GeometryBuffer out;
        geo::extendPolylineEnds(line, out);
        std::vector<Vec3d> result;
        for (size_t i = 0; i < out.point_count(); ++i)
            result.push_back(out.GetPoint(i));
        EXPECT_LE(out.cntr_count(), 1);
        return result;
    };
    auto two = extended({{0, 0, 3}, {10, 0, 4}});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], Vec3d(-5, 0, 0));
    EXPECT_EQ(two[1], Vec3d(15, 0, 0));
    auto three = extended({{0, 0, 0}, {4, 0, 0}, {4, 10, 0}});
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], Vec3d(-2, 0, 0));
    EXPECT_EQ(three[1], Vec3d(4, 0, 0));
    EXPECT_EQ(three[2], Vec3d(4, 15, 0));
    EXPECT_TRUE(extended({{1, 1, 1}}).empty());
}

TEST(CulvertCrossingHelpers, BorderCrossingsAreSplitIntoTheRoadsTwoSides)
{
    namespace cm = kvon::WaterModelAPI::DrainageDesignUtils::CulvertCmUtils;
    // Along a stream running north across a road running east at y 0.
    const std::vector<Vec3d> points{{0, -10, 0}, {0, -6, 0}, {0, 6, 0}, {0, 12, 0}};
    EXPECT_EQ(cm::farthestPairStart(points), 0u);
    EXPECT_EQ(cm::farthestPairStart({{0, 0, 0}, {3, 0, 0}, {0, 0, 0}, {3, 0, 0}}), 0u) << "the first pair of a tie";
    std::vector<size_t> a, b;
    EXPECT_TRUE(cm::splitByDistanceFromFarPoint(points, Vec3d(0, 0, 0), a, b));
    EXPECT_EQ(a, std::vector<size_t>({0, 1}));
    EXPECT_EQ(b, std::vector<size_t>({2, 3}));
    a.clear(), b.clear();
    EXPECT_TRUE(cm::splitByCrossingLine(points, Vec3d(0, 0, 0), kvon::Vec2d(1, 0), a, b));
    EXPECT_EQ(a, std::vector<size_t>({0, 1}));
    EXPECT_EQ(b, std::vector<size_t>({2, 3}));
    a.clear(), b.clear();
    EXPECT_FALSE(cm::splitByCrossingLine({{0, 1, 0}, {0, 5, 0}}, Vec3d(0, 0, 0), kvon::Vec2d(1, 0), a, b));
    EXPECT_FALSE(cm::splitByCrossingLine({{0, 1, 0}}, Vec3d(0, 0, 0), kvon::Vec2d(1, 0), a, b));
}

namespace culvert_placement_test {

const wchar_t kStyle[] = L"Street/Test/CulvertPlacement";

class PlacementServices : public water_test::StreetServices {
public:
    kvon::Database* db = nullptr;
    kvon::Database* activeDatabase() const override { return db; }
};

} // namespace culvert_placement_test

class CulvertPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        {
            oriv::test::DrawnDesignRoad drawn(dir, 400.0, {{0, 10, 0}, {400, 12, 0}}, culvert_placement_test::kStyle);
            ASSERT_TRUE(drawn.row.isValid()) << drawn.error.toStdString();
            roadRow = drawn.row;
        }
        model = models.openCityModel(dir.filePath(QStringLiteral("R.sqlite")).toStdWString(), journal);
        ASSERT_TRUE(model);
        styles = std::make_unique<kvon::StyleManager>(dir.filePath(QStringLiteral("styles")).toStdWString());
        ASSERT_TRUE(styles->addStyle(culvert_placement_test::kStyle, water_test::curbedStreet()));
        services->styles = styles.get();
        services->db = model->Db();
        services->resources = QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();
        water_test::ModelCoreServices::registerService(services);
        ctx = kvon::ModelCore::CacheManager::GenerateContext(model->Db());
        kvon::ModelCore::CacheManager::Instance()->registerSession(ctx, model->Db());
        kvon::DesignRoadModel::RegisterRoadModelFactory();
        kvon::WaterCore::CulvertFeature::RegisterFactory();
        kvon::RoadDataFactory::instance()->setWidthProvider(
            [](const std::shared_ptr<const kvon::ModelCore::IRoadModel>& road) {
                return std::make_shared<kvon::RoadWidthSolver>(road, 8.0);
            });
        definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(model->Db(), roadRow);
        road = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(ctx, definition);
        ASSERT_TRUE(road);
        addClasses();
    }
    void TearDown() override
    {
        kvon::RoadDataFactory::instance()->setWidthProvider(nullptr);
        kvon::WaterCore::CulvertFeature::UnregisterFactory();
        kvon::DesignRoadModel::UnregisterRoadModelFactory();
        kvon::ModelCore::CacheManager::Instance()->unregisterSession(ctx);
        water_test::ModelCoreServices::unregisterService();
    }

    void addClasses()
    {
        kvon::Database& db = *model->Db();
        std::vector<fdo::ColumnDef> base = {{kvon::CityObject::_Name(), fdo::DataType_String},
                                            {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                                            {kvon::CityObject::_ParentGuid(), fdo::DataType_String}};
        QString error;
        if (db.GetClassIDs(kvon::ClassType_Culvert).empty()) {
            auto columns = base;
            for (const auto& c : kvon::CulvertColumns::List())
                columns.push_back(c);
            ASSERT_GE(db.AddClass(L"Culvert", kvon::ClassType_Culvert, columns, &error), 0) << error.toStdString();
        }
        if (db.GetClassIDs(kvon::ClassType_Stream).empty()) {
            auto columns = base;
            for (const auto& c : kvon::CulvertColumns::StreamList())
                columns.push_back(c);
            ASSERT_GE(db.AddClass(L"Stream", kvon::ClassType_Stream, columns, &error), 0) << error.toStdString();
        }
        culverts = db.GetClassIDs(kvon::ClassType_Culvert).front();
    }

    // A 2-D stream through model points, flowing in their order; with
    // heights (falling 1 m a point) as one drawn on the terrain is.
    kvon::ClassFeatureID addStream(std::vector<kvon::Vec2d> points, int magnitude = 1, bool withHeights = false)
    {
        kvon::GeometryBuffer g(2, withHeights ? kvon::GeometryBuffer::Dim_XYZ : kvon::GeometryBuffer::Dim_XY, false);
        g.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        for (size_t i = 0; i < points.size(); ++i)
            g.AddPoint(i == 0, points[i].x, points[i].y, withHeights ? 10.0 - double(i) : 0.0);
        const kvon::ClassID streams = model->Db()->GetClassIDs(kvon::ClassType_Stream).front();
        kvon::DatabaseTable row(model->Db(), streams);
        row.set(kvon::CityObject::_Name(), std::wstring(L"Brook"));
        row.set(L"Magnitude", static_cast<int64_t>(magnitude));
        row.setGeometryBuffer(g);
        const int64_t id = row.insert();
        EXPECT_GE(id, 0);
        return kvon::ClassFeatureID(streams, id);
    }
    // A water area of that buffer width, drawn as a 2-D line, a 3-D line or a polygon.
    kvon::ClassFeatureID addWaterArea(std::vector<kvon::Vec2d> points, double width, bool in3D, bool polygon)
    {
        kvon::Database& db = *model->Db();
        if (db.GetClassIDs(kvon::ClassType_Water).empty()) {
            std::vector<fdo::ColumnDef> columns = {{kvon::CityObject::_Name(), fdo::DataType_String}};
            for (const auto& c : kvon::CulvertColumns::WaterList())
                columns.push_back(c);
            QString error;
            EXPECT_GE(db.AddClass(L"Water", kvon::ClassType_Water, columns, &error), 0) << error.toStdString();
        }
        kvon::GeometryBuffer g(8, in3D ? kvon::GeometryBuffer::Dim_XYZ : kvon::GeometryBuffer::Dim_XY, false);
        g.SetGeometryType(polygon ? kvon::GeometryBuffer::GT_Polygon : kvon::GeometryBuffer::GT_LineString);
        for (size_t i = 0; i < points.size(); ++i)
            g.AddPoint(i == 0, points[i].x, points[i].y, in3D ? 5.0 : 0.0);
        const kvon::ClassID water = db.GetClassIDs(kvon::ClassType_Water).front();
        kvon::DatabaseTable row(&db, water);
        row.set(L"BufferWidth", width);
        row.setGeometryBuffer(g);
        const int64_t id = row.insert();
        EXPECT_GE(id, 0);
        return kvon::ClassFeatureID(water, id);
    }

    struct Ends {
        Vec3d a, b;
    };
    std::vector<Ends> culvertEnds() const
    {
        std::vector<Ends> ends;
        kvon::DatabaseTable table(model->Db(), culverts);
        for (int64_t id : table.queryIDs()) {
            kvon::GeometryBuffer g;
            if (table.queryID(id) && table.getGeometryBuffer(g) && g.point_count() == 2)
                ends.push_back({g.GetPoint(0), g.GetPoint(1)});
        }
        return ends;
    }

    // The culvert standard of the shipped resources with texts replaced,
    // in `resources`, which the services then name.
    void useStandards(QTemporaryDir& resources, const std::vector<std::pair<QByteArray, QByteArray>>& changes)
    {
        ASSERT_TRUE(resources.isValid());
        ASSERT_TRUE(QDir(resources.path()).mkpath(QStringLiteral("Standards")));
        for (const QString& name : {QStringLiteral("CrossDrainage_Metric.clp"), QStringLiteral("CrossDrainage_Metric.clp.metadata")}) {
            QFile shipped(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards/") + name);
            ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
            QByteArray text = shipped.readAll();
            for (const auto& change : changes)
                text.replace(change.first, change.second);
            QFile copy(resources.path() + QStringLiteral("/Standards/") + name);
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
            copy.write(text);
        }
        services->resources = resources.path().toStdWString();
    }

    int place(solvane::CulvertOp op)
    {
        std::map<short, std::vector<kvon::BBox2d>> extents;
        int count = 0;
        ops::placeCulvertsOnRoad(model->Db(), op, road, extents, count);
        return count;
    }

    QTemporaryDir dir;
    kvon::ClassFeatureID roadRow, definition;
    kvon::api::CoreModelManager models;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::api::CoreModel> model;
    std::unique_ptr<kvon::StyleManager> styles;
    std::shared_ptr<culvert_placement_test::PlacementServices> services =
        std::make_shared<culvert_placement_test::PlacementServices>();
    int64_t ctx = 0;
    std::shared_ptr<kvon::ModelCore::IRoadModel> road;
    kvon::ClassID culverts = -1;
};

TEST_F(CulvertPlacementTest, EachStreamCrossingGetsOneCulvertReachingPastTheBorder)
{
    addStream({{500250, 5500150}, {500250, 5500250}});
    // A stream beside the road crosses nothing.
    addStream({{500200, 5500230}, {500300, 5500230}});
    // The shipped catalogue gives the configuration's size.
    const auto top = ContentManagement::ContentManager::Instance().top();
    ContentManagement::ContentManager::Instance().setTop(std::make_shared<ContentManagement::ContentLibrary>(
        QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString(), std::wstring(), nullptr));
    kvon::CulvertsContentCatalog::Clear();
    const int placed = place(solvane::CulvertOpAddToRoad);
    kvon::CulvertsContentCatalog::Clear();
    ContentManagement::ContentManager::Instance().setTop(top);
    EXPECT_EQ(placed, 1);
    auto ends = culvertEnds();
    ASSERT_EQ(ends.size(), 1u);
    for (const Vec3d& p : {ends[0].a, ends[0].b}) {
        EXPECT_NEAR(p.x, 500250.0, 1e-6);
        EXPECT_GT(std::fabs(p.y - 5500200.0), 4.0); // beyond the 4 m half width
        EXPECT_LT(std::fabs(p.y - 5500200.0), 8.0);
    }
    // Upstream (south, where the stream starts) is the higher end, the entrance.
    EXPECT_LT(ends[0].a.y, ends[0].b.y);
    EXPECT_GT(ends[0].a.z, ends[0].b.z);
    kvon::DatabaseTable row(model->Db(), culverts);
    ASSERT_TRUE(row.queryID(row.queryIDs().front()));
    EXPECT_EQ(row.get(kvon::CityObject::_ParentGuid()).AsString(), road->guid());
    EXPECT_FALSE(row.get(kvon::CulvertColumns::_Analysis()).AsString().empty());
    // Asked for, the culvert still takes the standards' default configuration.
    EXPECT_EQ(row.get(kvon::CulvertColumns::_PartSizeId()).AsString(), L"RCP-1-HeadwallWingwalls-Metric-900");
    EXPECT_DOUBLE_EQ(row.get(kvon::CulvertColumns::_DesignFlow()).AsReal(), 1.0);

    // Asked again, the crossing is served: no second culvert.
    EXPECT_EQ(place(solvane::CulvertOpAddToRoad), 0);
    EXPECT_EQ(culvertEnds().size(), 1u);

    // A stream drawn on the terrain, with its heights, is crossed in plan too.
    addStream({{500320, 5500150}, {500320, 5500250}}, 1, true);
    EXPECT_EQ(place(solvane::CulvertOpAddToRoad), 1);
    EXPECT_EQ(culvertEnds().size(), 2u);
}

// On a model with a terrain (ground falling 0.1 per metre away from the
// street's line, 10.5 there) and the street's earthwork filed on it, the
// culvert's ends are where the stream leaves the road's border with its
// grading: beyond the curbs, on the ground there, upstream first.
TEST_F(CulvertPlacementTest, OnATerrainTheCulvertEndsWhereTheStreamLeavesTheGradedBorder)
{
    const auto groundAt = water_test::groundBesideStreet;
    QString error;
    // Over the whole street and the margin its border is looked for in.
    ASSERT_TRUE(water_test::addGroundBesideStreet(*model->Db(), 500040.0, 500560.0, 5500130.0, 5500270.0, 2.0, error)) << error.toStdString();
    const auto design = std::dynamic_pointer_cast<kvon::DesignRoadModel>(road);
    ASSERT_TRUE(design);
    ASSERT_TRUE(design->refileGradings(*model->Db()));
    kvon::GeometryBuffer border;
    ASSERT_TRUE(kvon::WaterCore::RoadUtils::getRoadBorderByRoadModel(model.get(), road, 50.0, 250.0, false, border));

    addStream({{500250, 5500150}, {500250, 5500250}});
    services->active = model.get();
    const int placed = place(solvane::CulvertOpAddToRoad);
    services->active = nullptr;
    ASSERT_EQ(placed, 1);
    const auto ends = culvertEnds();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_LT(ends[0].a.y, ends[0].b.y) << "upstream (south) first";
    for (const Vec3d& p : {ends[0].a, ends[0].b}) {
        SCOPED_TRACE(p.y - 5500200.0);
        EXPECT_NEAR(p.x, 500250.0, 1e-6);
        EXPECT_GT(std::fabs(p.y - 5500200.0), 4.0);
        EXPECT_NEAR(p.z, groundAt(p.y), 0.05);
        EXPECT_TRUE(border.PointInPolygon(p.x, p.y + (p.y > 5500200.0 ? -0.05 : 0.05)));
        EXPECT_FALSE(border.PointInPolygon(p.x, p.y + (p.y > 5500200.0 ? 0.05 : -0.05)));
    }

    // A brook 7 m each side ends inside the graded border (its fill reaches
    // further; a coarse terrain grades whole cells): its culvert reaches the
    // road's outline widened by 2 m, as without graded ground.
    ASSERT_TRUE(border.PointInPolygon(500350.0, 5500207.0));
    addStream({{500350, 5500193}, {500350, 5500207}});
    services->active = model.get();
    const int short_ = place(solvane::CulvertOpAddToRoad);
    services->active = nullptr;
    ASSERT_EQ(short_, 1);
    const auto both = culvertEnds();
    ASSERT_EQ(both.size(), 2u);
    const auto& second = std::fabs(both[0].a.x - 500350.0) < 1.0 ? both[0] : both[1];
    for (const Vec3d& p : {second.a, second.b})
        EXPECT_NEAR(std::fabs(p.y - 5500200.0), 6.0, 0.05);
}

// On a terrain sampled every 20 m (as coarse as the shipped samples' grids
// are against a road) the barrel still spans the embankment: its ends are
// where the stream meets the road's daylight lines, the fill slopes' feet,
// not the edges of the lattice cells the fill touches.
TEST_F(CulvertPlacementTest, OnACoarseTerrainTheBarrelSpansTheEmbankmentToItsDaylightLines)
{
    QString error;
    ASSERT_TRUE(water_test::addGroundBesideStreet(*model->Db(), 500000.0, 500600.0, 5500100.0, 5500300.0, 20.0, error)) << error.toStdString();
    const auto design = std::dynamic_pointer_cast<kvon::DesignRoadModel>(road);
    ASSERT_TRUE(design);
    ASSERT_TRUE(design->refileGradings(*model->Db()));
    addStream({{500250, 5500130}, {500250, 5500270}});
    services->active = model.get();
    const int placed = place(solvane::CulvertOpAddToRoad);
    services->active = nullptr;
    ASSERT_EQ(placed, 1);
    const auto ends = culvertEnds();
    ASSERT_EQ(ends.size(), 1u);
    // The street's grading starts at its edge, 3.5 m from the centre line,
    // and reaches 10 m out, to the ground: the barrel is 2 x 13.5 = 27 m
    // long, each end on the ground there (10.5 - 0.1 x 13.5 = 9.15 m).
    for (const Vec3d& p : {ends[0].a, ends[0].b}) {
        SCOPED_TRACE(p.y - 5500200.0);
        EXPECT_NEAR(p.x, 500250.0, 1e-6);
        EXPECT_NEAR(std::fabs(p.y - 5500200.0), 13.5, 0.05);
        EXPECT_NEAR(p.z, 9.15, 0.05);
    }
}

// A culvert is made through the feature cache from its creation context: new
// until its first commit inserts its row with its analysis, then the one the
// cache answers for that row. Another context makes no culvert.
TEST_F(CulvertPlacementTest, ACulvertIsMadeThroughTheCacheFromItsCreationContext)
{
    kvon::ModelCore::CacheManager* cache = kvon::ModelCore::CacheManager::Instance();
    kvon::ModelCore::ModelWater::CulvertCreationContext creation;
    EXPECT_EQ(creation.featureType(), 14);
    const auto culvert =
        std::dynamic_pointer_cast<kvon::ModelCore::ModelWater::ICulvertModelManip>(cache->createFeature(ctx, &creation));
    ASSERT_TRUE(culvert);
    EXPECT_EQ(culvert->id().classID, culverts);
    EXPECT_EQ(culvert->id().featureID, -1);
    kvon::DatabaseTable row(model->Db(), culverts);
    EXPECT_TRUE(row.queryIDs().empty());

    culvert->setName(L"Culvert 7");
    culvert->setShape(solvane::CulvertShapeCircular);
    culvert->setBarrelCount(1);
    culvert->setDesignFlow(1.0);
    culvert->setEnds(Vec3d(500250, 5500190, 9.5), Vec3d(500250, 5500210, 9.3));
    ASSERT_TRUE(culvert->commit());
    ASSERT_GE(culvert->id().featureID, 0);
    ASSERT_TRUE(row.queryID(culvert->id().featureID));
    EXPECT_EQ(row.get(kvon::CityObject::_Name()).AsString(), L"Culvert 7");
    EXPECT_EQ(row.getGuid(), culvert->guid());
    EXPECT_FALSE(row.get(kvon::CulvertColumns::_Analysis()).AsString().empty());
    EXPECT_FALSE(culvert->commit()); // nothing changed since
    EXPECT_EQ(row.queryIDs().size(), 1u);

    // A storage context is not a culvert's, and this model keeps no basins.
    kvon::ModelCore::ModelStorage::BioretentionCreationContext basin;
    EXPECT_FALSE(std::dynamic_pointer_cast<kvon::ModelCore::ModelWater::ICulvertModelManip>(
        cache->createFeature(ctx, &basin)));
}

// A standard whose culvert is a box of the configuration's size 1200: the
// box covers 1200 by 1200, not the first 1200-wide box (1200x900), which a
// search by diameter alone would take.
TEST_F(CulvertPlacementTest, ABoxCulvertIsSizedOnItsSpanAndItsRise)
{
    QTemporaryDir resources;
    useStandards(resources, {{"\"family\": \"f0b4b0b2-325a-42fc-8aa2-9279841375ae\"",
                              "\"family\": \"73026c4f-7584-5ed8-83f4-3c2f7898d21b\""},
                             {"\"shape\": 1,", "\"shape\": 4,"},
                             {"\"size\": 900,", "\"size\": 1200,"}});
    ASSERT_FALSE(HasFatalFailure());
    addStream({{500250, 5500150}, {500250, 5500250}});
    const auto top = ContentManagement::ContentManager::Instance().top();
    ContentManagement::ContentManager::Instance().setTop(std::make_shared<ContentManagement::ContentLibrary>(
        QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString(), std::wstring(), nullptr));
    kvon::CulvertsContentCatalog::Clear();
    const int placed = place(solvane::CulvertOpAddToRoad);
    kvon::CulvertsContentCatalog::Clear();
    ContentManagement::ContentManager::Instance().setTop(top);
    ASSERT_EQ(placed, 1);
    kvon::DatabaseTable row(model->Db(), culverts);
    ASSERT_TRUE(row.queryID(row.queryIDs().front()));
    EXPECT_EQ(row.get(kvon::CulvertColumns::_PartFamilyId()).AsString(), L"73026c4f-7584-5ed8-83f4-3c2f7898d21b");
    EXPECT_EQ(row.get(kvon::CulvertColumns::_PartSizeId()).AsString(), L"RCB-1-Headwall-Metric-1200x1200");
}

// A stream split where it passes under the road (it stops 1 m past the
// centreline; the stream that continues it begins 4.5 m further on, inside
// the border 6 m out): the
// culvert is laid along both, beyond the border on either side, not ended
// inside the road where the first piece stops.
TEST_F(CulvertPlacementTest, AStreamSplitUnderTheRoadIsFollowedIntoTheStreamThatContinuesIt)
{
    addStream({{500250, 5500150}, {500250, 5500201}});
    addStream({{500250.5, 5500205.5}, {500250, 5500250}});
    ASSERT_EQ(place(solvane::CulvertOpAddToRoad), 1);
    const auto ends = culvertEnds();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_LT(ends[0].a.y, 5500200.0 - 4.0);
    EXPECT_GT(ends[0].b.y, 5500200.0 + 4.0); // on the continuing stream
    EXPECT_LT(ends[0].b.y, 5500200.0 + 8.0);
}

// The waterpath at a point: the main one near it (higher magnitude or
// buffer width, the longer between equals, a later equal one), searched
// within 2 and then 12, never a water area in 3-D or as a polygon.
TEST_F(CulvertPlacementTest, TheWaterpathAtAPointIsTheMainOneNearIt)
{
    namespace wp = kvon::WaterModelAPI::DrainageDesignUtils::CulvertWaterpathUtils;
    const auto longer = addStream({{500100, 5500100}, {500100, 5500300}}, 2);
    const auto higher = addStream({{500101, 5500150}, {500101, 5500250}}, 3);
    const auto alone = addStream({{500400, 5500100}, {500400, 5500300}}, 1);
    const auto equalShort = addStream({{500700, 5500150}, {500700, 5500250}}, 1);
    const auto equalLong = addStream({{500701, 5500100}, {500701, 5500300}}, 1);
    const auto equalLater = addStream({{500702, 5500100}, {500702, 5500300}}, 1);
    const auto wide = addWaterArea({{500900, 5500100}, {500900, 5500300}}, 20.0, false, false);
    addWaterArea({{500901, 5500100}, {500901, 5500300}}, 50.0, true, false);
    addWaterArea({{500895, 5500195}, {500905, 5500195}, {500905, 5500205}, {500895, 5500195}}, 80.0, false, true);
    (void)longer;
    const struct {
        const char* what;
        kvon::ClassType type;
        Vec3d at;
        kvon::ClassFeatureID expected;
    } cases[] = {
        {"the higher magnitude", kvon::ClassType_Stream, {500100.5, 5500200, 0}, higher},
        {"found within 12 when nothing is within 2", kvon::ClassType_Stream, {500410, 5500200, 0}, alone},
        {"equal magnitude: the longer, the later of equals", kvon::ClassType_Stream, {500701, 5500200, 0}, equalLater},
        {"a water area by buffer width, never in 3-D or a polygon", kvon::ClassType_Water, {500900, 5500200, 0}, wide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kvon::GeometryBuffer line;
        ASSERT_TRUE(wp::locateWaterpaths(model->Db(), c.at, c.type, line, 250.0));
        kvon::ClassFeatureID id;
        kvon::GeometryBuffer g;
        const bool found = c.type == kvon::ClassType_Stream ? wp::findStreamNearPoint(model->Db(), c.at, 12.0, id, g)
                                                            : wp::findWaterAreaNearPoint(model->Db(), c.at, 12.0, id, g);
        ASSERT_TRUE(found);
        EXPECT_EQ(id, c.expected);
    }
    (void)equalShort;
    (void)equalLong;
    // Nothing within 12: nothing, and the outputs stay as they were.
    kvon::GeometryBuffer line;
    EXPECT_FALSE(wp::locateWaterpaths(model->Db(), {500550, 5500200, 0}, kvon::ClassType_Stream, line, 250.0));
    EXPECT_EQ(line.point_count(), 0u);
    // The found one's end within the distance: the stream beginning within
    // 10 of it is appended, and the whole is clipped to the square.
    addStream({{500400, 5500305}, {500400, 5500600}}, 1);
    ASSERT_TRUE(wp::locateWaterpaths(model->Db(), {500400, 5500250, 0}, kvon::ClassType_Stream, line, 250.0));
    ASSERT_EQ(line.cntr_count(), 2);
    EXPECT_NEAR(line.GetPoint(line.point_count() - 1).y, 5500500.0, 1e-6);
}

// The two culvert ends among a stream's border crossings at station 150 of
// the drawn street (profile 10 to 12 over 400 m: 10.75 there), the road
// running east: on each side the first one out from the road that lies
// more than 0.1 below the profile, else the next below or above it.
TEST_F(CulvertPlacementTest, TheCulvertsEndsAreTheNearestBorderCrossingsBelowTheRoadOnEachSide)
{
    namespace cm = kvon::WaterModelAPI::DrainageDesignUtils::CulvertCmUtils;
    const auto horizontal = road->horizontalGeometry();
    const std::shared_ptr<const kvon::ModelCore::IProfileGeomInfo> profile = road->getProfileManip();
    ASSERT_TRUE(horizontal && profile);
    double crest = 0.0;
    ASSERT_TRUE(profile->getElevationAtStationEx(150.0, crest));
    ASSERT_NEAR(crest, 10.75, 1e-6);
    const Vec3d crossing(500250, 5500200, crest);
    const auto p = [](double dy, double z) { return Vec3d(500250, 5500200 + dy, z); };
    const struct {
        const char* what;
        std::vector<Vec3d> candidates;
        bool found;
        double firstY, secondY;
    } cases[] = {
        {"one candidate", {p(-6, 8)}, false, 0, 0},
        {"two on either side, as given", {p(6, 8), p(-6, 8)}, true, 6, -6},
        {"two on one side", {p(6, 8), p(9, 8)}, false, 0, 0},
        {"the nearest on each side", {p(-10, 8), p(-6, 8), p(6, 8), p(12, 8)}, true, -6, 6},
        {"the road only 0.05 above the nearest: the next", {p(-10, 8), p(-6, 10.7), p(6, 8), p(12, 8)}, true, -10, 6},
        {"the nearest above the crossing: the next", {p(-10, 8), p(-6, 8), p(6, 11), p(12, 8)}, true, -6, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vec3d a, b;
        ASSERT_EQ(cm::get2NearestPtsToPt(horizontal, profile, c.candidates, crossing, kvon::Vec2d(1, 0), a, b),
                  c.found);
        if (!c.found)
            continue;
        EXPECT_NEAR(a.y - 5500200, c.firstY, 1e-9);
        EXPECT_NEAR(b.y - 5500200, c.secondY, 1e-9);
    }
}

TEST_F(CulvertPlacementTest, TheHandlerPlacesOnANewRoadOnceAndIgnoresOtherClasses)
{
    addStream({{500250, 5500150}, {500250, 5500250}});
    auto* manager = fu::FeatureUpdateHandlerManager::Instance();
    const auto handlers = manager->handlers();
    const auto found = std::find_if(handlers.begin(), handlers.end(), [](const auto& entry) {
        return dynamic_cast<kvon::WaterModelAPI::DrainageDesignUtils::CulvertUpdateHandler*>(entry.second.get());
    });
    ASSERT_NE(found, handlers.end());
    EXPECT_EQ(static_cast<int>(found->first), 6);

    const auto change = [this](kvon::ClassType type) {
        kvon::Dom record = kvon::Dom::Object();
        kvon::Dom id = definition.toDom();
        id["classType"] = static_cast<int>(type);
        record[fu::ChangedFeatureIdentifierKey] = id;
        return record;
    };
    kvon::Dom update = kvon::Dom::Object();
    manager->beginFeatureCreate(model->Db(), change(kvon::ClassType_Road), update);
    manager->endFeatureCreate(model->Db(), change(kvon::ClassType_Road), update);
    EXPECT_TRUE(culvertEnds().empty());
    manager->beginFeatureCreate(model->Db(), change(kvon::ClassType_ConstrainedDefinition), update);
    manager->endFeatureCreate(model->Db(), change(kvon::ClassType_ConstrainedDefinition), update);
    EXPECT_EQ(culvertEnds().size(), 1u);
    // Both end notices of an update arrive; the culvert is laid once, not doubled.
    manager->beginFeatureUpdate(model->Db(), change(kvon::ClassType_ConstrainedDefinition), update);
    manager->endFeatureUpdate(model->Db(), change(kvon::ClassType_ConstrainedDefinition), update);
    EXPECT_EQ(culvertEnds().size(), 1u);
}

TEST_F(CulvertPlacementTest, AnEditedRoadMovesItsCulvertAlongTheStreamOrDeletesIt)
{
    addStream({{500250, 5500150}, {500250, 5500250}});
    ASSERT_EQ(place(solvane::CulvertOpAddToRoad), 1);
    const Ends before = culvertEnds().front();

    auto alignment = road->getDesignGeometry()->getConstraintManager()->horizontal();
    ASSERT_GE(alignment.vertexCount(), 2u);
    const kvon::Vec2d start = alignment.vertex(0).point;
    const kvon::Vec2d end = alignment.vertex(alignment.vertexCount() - 1).point;
    const auto edit = [this](std::vector<kvon::Vec2d> points) {
        const auto state = kvon::LogicLayer::UpdateManager::StartUpdate(road);
        road->getDesignGeometry()->getConstraintManager()->horizontal() = kvon::DesignGeom::HAlignment(points);
        std::set<short> changed;
        return kvon::LogicLayer::UpdateManager::CommitUpdates(road, 2, state, changed, nullptr);
    };
    kvon::DatabaseTable table(model->Db(), culverts);
    const std::vector<int64_t> ids = table.queryIDs();
    // A PI 10 m north of the road's middle: at the stream the road lies 7.5 m
    // north, beyond the culvert's north end; the culvert still serves the
    // stream the road crosses and is moved, not replaced.
    ASSERT_TRUE(edit({start, kvon::Vec2d(start.x + 200, start.y + 10), end}));
    auto ends = culvertEnds();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(table.queryIDs(), ids);
    for (const Vec3d& p : {ends[0].a, ends[0].b})
        EXPECT_NEAR(p.x, 500250.0, 1e-6);
    EXPECT_GT(ends[0].a.y - before.a.y, 1.0);
    EXPECT_GT(ends[0].b.y - before.b.y, 1.0);

    // Moved clear of the stream's end, the road no longer crosses it.
    ASSERT_TRUE(edit({kvon::Vec2d(start.x, start.y + 60), kvon::Vec2d(end.x, end.y + 60)}));
    EXPECT_TRUE(culvertEnds().empty());
}

// An edit of the road's profile over one crossing re-lays that crossing's
// culvert only: a crossing far from it whose culvert the user deleted gets
// none back, and a culvert another road owns across this one is never
// moved, neither when the road is made nor when it is edited.
TEST_F(CulvertPlacementTest, AnEditReLaysTheCulvertsOfTheStretchItChangedOnly)
{
    addStream({{500150, 5500150}, {500150, 5500250}});
    addStream({{500350, 5500150}, {500350, 5500250}});
    ASSERT_EQ(place(solvane::CulvertOpAddToRoad), 2);
    kvon::DatabaseTable table(model->Db(), culverts);
    int64_t near = -1, far = -1;
    for (const int64_t id : table.queryIDs()) {
        kvon::GeometryBuffer g;
        ASSERT_TRUE(table.queryID(id) && table.getGeometryBuffer(g));
        (g.GetPoint(0).x < 500250.0 ? near : far) = id;
    }
    ASSERT_GE(near, 0);
    ASSERT_GE(far, 0);
    ASSERT_TRUE(table.removeID(far));
    // Another road's culvert across this road where no stream runs.
    kvon::GeometryBuffer across(2, kvon::GeometryBuffer::Dim_XYZ, false);
    across.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    across.MoveTo(500300, 5500180, 9.0);
    across.LineTo(500300, 5500220, 9.0);
    kvon::DatabaseTable other(model->Db(), culverts);
    other.set(kvon::CityObject::_Name(), std::wstring(L"Culvert of another road"));
    other.set(kvon::CityObject::_ParentGuid(), std::wstring(L"{another-road}"));
    other.setGeometryBuffer(across);
    const int64_t foreign = other.insert();
    ASSERT_GE(foreign, 0);
    const auto geometryOf = [this](int64_t id) {
        kvon::DatabaseTable row(model->Db(), culverts);
        kvon::GeometryBuffer g;
        std::vector<Vec3d> points;
        if (row.queryID(id) && row.getGeometryBuffer(g))
            for (size_t i = 0; i < g.point_count(); ++i)
                points.push_back(g.GetPoint(i));
        return points;
    };
    const std::vector<Vec3d> foreignBefore = geometryOf(foreign);

    // The road made again over it: the other road's culvert stays as it is.
    auto* manager = fu::FeatureUpdateHandlerManager::Instance();
    kvon::Dom created = kvon::Dom::Object();
    kvon::Dom id = definition.toDom();
    id["classType"] = static_cast<int>(kvon::ClassType_ConstrainedDefinition);
    created[fu::ChangedFeatureIdentifierKey] = id;
    kvon::Dom update = kvon::Dom::Object();
    manager->beginFeatureCreate(model->Db(), created, update);
    manager->endFeatureCreate(model->Db(), created, update);
    EXPECT_EQ(geometryOf(foreign), foreignBefore) << "made";
    // That made the deleted one's crossing a culvert again; delete it anew.
    for (const int64_t c : table.queryIDs()) {
        kvon::GeometryBuffer g;
        if (c != near && c != foreign && table.queryID(c) && table.getGeometryBuffer(g) && g.GetPoint(0).x > 500340.0) {
            ASSERT_TRUE(table.removeID(c));
        }
    }
    const std::vector<int64_t> kept = table.queryIDs();

    // A bump of 0.6 m at station 50, the profile as it was elsewhere.
    const auto state = kvon::LogicLayer::UpdateManager::StartUpdate(road);
    road->getDesignGeometry()->getConstraintManager()->vertical() =
        kvon::DesignGeom::VProfile({{0, 10, 0}, {30, 10.15, 0}, {50, 10.85, 0}, {70, 10.35, 0}, {400, 12, 0}});
    std::set<short> changed;
    ASSERT_TRUE(kvon::LogicLayer::UpdateManager::CommitUpdates(road, 2, state, changed, nullptr));
    EXPECT_EQ(table.queryIDs(), kept) << "no culvert back at the far crossing";
    EXPECT_EQ(geometryOf(foreign), foreignBefore) << "edited";
    ASSERT_EQ(geometryOf(near).size(), 2u);
    EXPECT_NEAR(geometryOf(near)[0].x, 500150.0, 1e-6);
}

// A standard without automatic updates: an edited road keeps its culvert
// where it was while it still crosses the stream, and loses it once it no
// longer does.
TEST_F(CulvertPlacementTest, WithoutAutomaticUpdatesAnEditedRoadOnlyLosesTheCulvertsItNoLongerCrosses)
{
    QTemporaryDir resources;
    useStandards(resources, {{"\"AutoUpdateCulvert\": true", "\"AutoUpdateCulvert\": false"}});
    ASSERT_FALSE(HasFatalFailure());
    addStream({{500250, 5500150}, {500250, 5500250}});
    ASSERT_EQ(place(solvane::CulvertOpAddToRoad), 1);
    const Ends before = culvertEnds().front();

    auto alignment = road->getDesignGeometry()->getConstraintManager()->horizontal();
    const kvon::Vec2d start = alignment.vertex(0).point;
    const kvon::Vec2d end = alignment.vertex(alignment.vertexCount() - 1).point;
    const auto edit = [this](std::vector<kvon::Vec2d> points) {
        const auto state = kvon::LogicLayer::UpdateManager::StartUpdate(road);
        road->getDesignGeometry()->getConstraintManager()->horizontal() = kvon::DesignGeom::HAlignment(points);
        std::set<short> changed;
        return kvon::LogicLayer::UpdateManager::CommitUpdates(road, 2, state, changed, nullptr);
    };
    ASSERT_TRUE(edit({start, kvon::Vec2d(start.x + 200, start.y + 10), end}));
    auto ends = culvertEnds();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_LT((ends[0].a - before.a).length(), 1e-9);
    EXPECT_LT((ends[0].b - before.b).length(), 1e-9);

    ASSERT_TRUE(edit({kvon::Vec2d(start.x, start.y + 60), kvon::Vec2d(end.x, end.y + 60)}));
    EXPECT_TRUE(culvertEnds().empty());
}

// A road created under a standard that does not insert culverts gets none,
// whatever it crosses.
TEST_F(CulvertPlacementTest, ANewRoadGetsNoCulvertWhenTheStandardDoesNotInsertThem)
{
    QTemporaryDir resources;
    useStandards(resources, {{"\"AutoInsertCulvert\": true", "\"AutoInsertCulvert\": false"}});
    ASSERT_FALSE(HasFatalFailure());
    addStream({{500250, 5500150}, {500250, 5500250}});
    std::map<short, std::vector<kvon::BBox2d>> extents;
    int count = 0;
    EXPECT_FALSE(ops::placeCulvertsOnRoad(model->Db(), solvane::CulvertOpRoadCreated, road, extents, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(culvertEnds().empty());
}

// A changed road given two culverts, one it carries and one it does not:
// the other is deleted with the markup it owns, its extent recorded, and
// the count starts at the one deleted; the carried one stays.
TEST_F(CulvertPlacementTest, AChangedRoadDeletesTheGivenCulvertsItNoLongerCarriesWithTheirMarkups)
{
    addStream({{500250, 5500150}, {500250, 5500250}});
    ASSERT_EQ(place(solvane::CulvertOpAddToRoad), 1);
    kvon::DatabaseTable table(model->Db(), culverts);
    const int64_t carried = table.queryIDs().front();

    kvon::GeometryBuffer away(2, kvon::GeometryBuffer::Dim_XYZ, false);
    away.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    away.MoveTo(500300, 5500260, 5.0);
    away.LineTo(500300, 5500280, 4.8);
    kvon::DatabaseTable other(model->Db(), culverts);
    other.set(kvon::CityObject::_Name(), std::wstring(L"Culvert 9"));
    other.setGeometryBuffer(away);
    const int64_t gone = other.insert();
    ASSERT_GE(gone, 0);
    ASSERT_TRUE(other.queryID(gone));
    const std::wstring goneGuid = other.getGuid();
    ASSERT_FALSE(goneGuid.empty());

    QString error;
    const kvon::ClassID markups = model->Db()->AddClass(
        L"Markup", kvon::ClassType_Markup,
        {{kvon::CityObject::_Name(), fdo::DataType_String}, {kvon::CityObject::_ParentGuid(), fdo::DataType_String}},
        &error);
    ASSERT_GE(markups, 0) << error.toStdString();
    kvon::DatabaseTable markup(model->Db(), markups);
    markup.set(kvon::CityObject::_Name(), std::wstring(L"Note"));
    markup.set(kvon::CityObject::_ParentGuid(), goneGuid);
    ASSERT_GE(markup.insert(), 0);

    std::map<short, std::vector<kvon::BBox2d>> extents;
    int count = 0;
    const ops::CulvertIdMap given{{static_cast<short>(culverts), {carried, gone}}};
    EXPECT_TRUE(ops::addAndEditCulvertsToRoadIfWaterpathsPresent(model->Db(), solvane::CulvertOpRoadChanged, road,
                                                                 kvon::GeometryBuffer(), given, extents, count));
    EXPECT_EQ(count, 1) << "the one deleted; the carried one did not move";
    EXPECT_EQ(table.queryIDs(), std::vector<int64_t>({carried}));
    EXPECT_TRUE(kvon::DatabaseTable(model->Db(), markups).queryIDs().empty());
    // The deleted one's extent first; the carried one, laid again where it
    // was, is recorded too.
    ASSERT_EQ(extents[static_cast<short>(culverts)].size(), 2u);
    EXPECT_NEAR(extents[static_cast<short>(culverts)][0].min.y, 5500260.0, 1e-9);
    // An empty map is no operation on a changed road.
    count = 0;
    EXPECT_FALSE(ops::addAndEditCulvertsToRoadIfWaterpathsPresent(model->Db(), solvane::CulvertOpRoadChanged, road,
                                                                  kvon::GeometryBuffer(), {}, extents, count));
}

TEST_F(CulvertPlacementTest, AnEditThatBringsTheRoadOverAnotherStreamGivesThatCrossingACulvert)
{
    addStream({{500250, 5500150}, {500250, 5500250}});
    ASSERT_EQ(place(solvane::CulvertOpAddToRoad), 1);
    const Ends before = culvertEnds().front();
    // North of the road as drawn: no crossing until the road moves. The PI
    // 30 m north puts the road 15 m north there, so that the stream leaves
    // the road's border on both sides (one ending inside it takes no culvert).
    const double roadY = 0.5 * (before.a.y + before.b.y);
    addStream({{500200, roadY + 4}, {500200, roadY + 60}});

    auto alignment = road->getDesignGeometry()->getConstraintManager()->horizontal();
    const kvon::Vec2d start = alignment.vertex(0).point;
    const kvon::Vec2d end = alignment.vertex(alignment.vertexCount() - 1).point;
    const auto state = kvon::LogicLayer::UpdateManager::StartUpdate(road);
    road->getDesignGeometry()->getConstraintManager()->horizontal() =
        kvon::DesignGeom::HAlignment({start, kvon::Vec2d(start.x + 200, start.y + 30), end});
    std::set<short> changed;
    ASSERT_TRUE(kvon::LogicLayer::UpdateManager::CommitUpdates(road, 2, state, changed, nullptr));

    std::vector<double> xs;
    for (const Ends& e : culvertEnds())
        xs.push_back(0.5 * (e.a.x + e.b.x));
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR(xs[0], 500200.0, 1e-6);
    EXPECT_NEAR(xs[1], 500250.0, 1e-6);
}

// A crossing inside an existing culvert's buffer polygon (half its length
// round it) is that culvert's and gets none of its own, even when the
// culvert's ends lie on no waterpath any more (its stream was deleted); one
// outside it does. Asked for, the culvert there is never moved.
TEST_F(CulvertPlacementTest, AStreamWithinHalfACulvertsLengthOfItIsThatCulvertsCrossing)
{
    const kvon::ClassFeatureID brook = addStream({{500250, 5500150}, {500250, 5500250}});
    ASSERT_EQ(place(solvane::CulvertOpAddToRoad), 1);
    const Ends first = culvertEnds().front();
    const double half = 0.5 * (first.b - first.a).length();
    ASSERT_GT(half, 3.0);
    kvon::DatabaseTable streams(model->Db(), brook.classID);
    ASSERT_TRUE(streams.removeID(brook.featureID));
    const struct {
        double offset;
        int made;
    } cases[] = {{half - 1.0, 0}, {half + 1.0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        addStream({{500250 + c.offset, 5500150}, {500250 + c.offset, 5500250}});
        EXPECT_EQ(place(solvane::CulvertOpAddToRoad), c.made);
        bool kept = false;
        for (const Ends& e : culvertEnds())
            kept = kept || ((e.a - first.a).length() < 1e-9 && (e.b - first.b).length() < 1e-9);
        EXPECT_TRUE(kept);
    }
}

TEST_F(CulvertPlacementTest, ACulvertsPanelShowsItsSkewItsHeadwallMinimumAndTheCulvertsUnderItsRoad)
{
    addStream({{500150, 5500150}, {500150, 5500250}}); // square to the road
    addStream({{500250, 5500150}, {500350, 5500250}}); // at 45 degrees
    const auto top = ContentManagement::ContentManager::Instance().top();
    ContentManagement::ContentManager::Instance().setTop(std::make_shared<ContentManagement::ContentLibrary>(
        QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString(), std::wstring(), nullptr));
    kvon::CulvertsContentCatalog::Clear();
    ASSERT_TRUE(solvane::CulvertAnalysisUtils::LoadEntranceTypes(services->resources + L"/"));
    ASSERT_EQ(place(solvane::CulvertOpAddToRoad), 2);
    kvon::DatabaseTable table(model->Db(), culverts);
    std::vector<kvon::ClassFeatureID> ids;
    std::map<double, kvon::ClassFeatureID> byX;
    for (int64_t id : table.queryIDs()) {
        kvon::GeometryBuffer g;
        ASSERT_TRUE(table.queryID(id) && table.getGeometryBuffer(g));
        byX[g.GetPoint(0).x] = kvon::ClassFeatureID(culverts, id);
        ids.emplace_back(culverts, id);
    }
    ASSERT_EQ(byX.size(), 2u);
    const kvon::ClassFeatureID square = byX.begin()->second, skewed = byX.rbegin()->second;
    {
        kvon::CulvertViewModel shown(ctx, {square}, "Culvert", kvon::UC_Metric);
        EXPECT_NEAR(shown.getPropertyValue(kvon::CulvertViewModel::SkewAngle).asDouble(-1), 0.0, 1e-6);
        // The 900 mm barrel: its invert 450 mm above the headwall's foot.
        EXPECT_NEAR(shown.getPropertyValue(kvon::CulvertViewModel::MinHeadwallHeight).asDouble(0), 1.35, 1e-9);
        const auto siblings = shown.getSiblings();
        ASSERT_EQ(siblings.size(), 2u);
        EXPECT_EQ(std::set<kvon::ClassFeatureID>({siblings[0].first, siblings[1].first}),
                  std::set<kvon::ClassFeatureID>(ids.begin(), ids.end()));
    }
    {
        // An unnamed culvert is listed by its kind and id, as its panel names it.
        ASSERT_TRUE(table.queryID(skewed.featureID));
        table.set(kvon::CityObject::_Name(), std::wstring());
        ASSERT_TRUE(table.update());
        kvon::ModelCore::CacheManager::Instance()->clearCache(ctx);
        kvon::CulvertViewModel shown(ctx, {square}, "Culvert", kvon::UC_Metric);
        std::map<kvon::ClassFeatureID, std::string> names;
        for (const auto& [id, name] : shown.getSiblings())
            names[id] = name;
        EXPECT_EQ(names[skewed], "Culvert " + std::to_string(skewed.featureID));
        EXPECT_FALSE(names[square].empty());
    }
    kvon::CulvertViewModel diagonal(ctx, {skewed}, "Culvert", kvon::UC_Metric);
    EXPECT_NEAR(diagonal.getPropertyValue(kvon::CulvertViewModel::SkewAngle).asDouble(-1), 45.0, 1e-6);

    // Its status says what an engineer must not miss: a headwall lower than
    // its minimum, a headwater above the road over the barrel (at station 50).
    Vec3d crown;
    ASSERT_TRUE(road->centrelinePoint(50.0, crown));
    const struct {
        const char* name;
        double headwall, aboveRoad;
        std::vector<std::string> said;
    } statuses[] = {
        {"walls high enough, water below the road", 1.5, -0.5, {}},
        {"headwall too low", 0.0, -0.5, {"the headwall (0.00 m) is lower than its minimum (1.35 m)"}},
        {"road overtopped", 1.5, 0.34,
         {"stands above the road over it (" + QString::number(crown.z, 'f', 2).toStdString() + " m): the road is overtopped"}},
    };
    for (const auto& c : statuses) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(table.queryID(square.featureID));
        table.set(kvon::CulvertColumns::_HeadwallHeight(), c.headwall);
        table.set(kvon::CulvertColumns::_CulvertStatus(), int(kvon::ModelCore::ModelWater::ICulvertModelInfo::Status_Current));
        table.set(kvon::CulvertColumns::_Analysis(),
                  QStringLiteral("{\"Headwater\": 1.2, \"HeadwaterElevation\": %1, \"ControlType\": 1}")
                      .arg(crown.z + c.aboveRoad, 0, 'f', 6)
                      .toStdWString());
        ASSERT_TRUE(table.update());
        kvon::ModelCore::CacheManager::Instance()->clearCache(ctx);
        const std::string status = kvon::CulvertViewModel(ctx, {square}, "Culvert", kvon::UC_Metric)
                                       .getPropertyValue(kvon::CulvertViewModel::Status)
                                       .asString();
        if (c.said.empty()) {
            EXPECT_EQ(status, "Analysed");
        }
        for (const std::string& words : c.said)
            EXPECT_NE(status.find(words), std::string::npos) << status;
    }

    // The report's embankment is the road over the barrel: its crest there,
    // its width, the fill over each invert, and whether the water tops it
    // (the last analysis above stands 0.34 m over the road).
    {
        double left = 0.0, right = 0.0;
        ASSERT_TRUE(road->getRoadWidths(50.0, 50.0, left, right));
        QTemporaryDir out;
        std::wstring page;
        kvon::CulvertViewModel shown(ctx, {square}, "Culvert", kvon::UC_Metric);
        ASSERT_TRUE(shown.generateReport(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Reports/Culvert").toStdWString(),
                                         out.filePath(QStringLiteral("r")).toStdWString(), page));
        QFile script(out.filePath(QStringLiteral("r/js/oriv-culvert.js")));
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(script.readAll());
        const QString embankment = text.section(QStringLiteral("datasetEmbankment = "), 1).section(QLatin1Char(';'), 0, 0);
        const auto cell = [](const char* name, double value) {
            return QStringLiteral("\"%1 (m)\", \"%2\"").arg(QLatin1String(name)).arg(value, 0, 'f', 2);
        };
        EXPECT_TRUE(embankment.contains(cell("Crest Elevation", crown.z))) << embankment.toStdString();
        EXPECT_TRUE(embankment.contains(cell("Top Width", std::abs(left) + std::abs(right)))) << embankment.toStdString();
        EXPECT_TRUE(embankment.contains(QStringLiteral("\"Overtopped\", \"Yes\""))) << embankment.toStdString();
    }

    // A larger barrel on the second: both shown, the larger minimum.
    ASSERT_TRUE(table.queryID(skewed.featureID));
    table.set(kvon::CulvertColumns::_PartSizeId(), std::wstring(L"RCP-1-HeadwallWingwalls-Metric-1200"));
    ASSERT_TRUE(table.update());
    kvon::ModelCore::CacheManager::Instance()->clearCache(ctx);
    const double larger = kvon::CulvertViewModel(ctx, {skewed}, "Culvert", kvon::UC_Metric)
                              .getPropertyValue(kvon::CulvertViewModel::MinHeadwallHeight)
                              .asDouble(0);
    EXPECT_GT(larger, 1.35);
    kvon::CulvertViewModel both(ctx, ids, "Culvert", kvon::UC_Metric);
    EXPECT_NEAR(both.getPropertyValue(kvon::CulvertViewModel::MinHeadwallHeight).asDouble(0), larger, 1e-9);
    EXPECT_TRUE(both.getSiblings().empty()) << "two culverts shown";
    kvon::CulvertsContentCatalog::Clear();
    ContentManagement::ContentManager::Instance().setTop(top);
}

TEST_F(CulvertPlacementTest, ACulvertOnABendingStreamFollowsTheRoadKeepingItsEdits)
{
    // The stream bends under the road: the barrel's middle lies over a metre
    // off it, its ends on it.
    addStream({{500250, 5500150}, {500260, 5500200}, {500250, 5500250}});
    ASSERT_EQ(place(solvane::CulvertOpAddToRoad), 1);
    kvon::DatabaseTable table(model->Db(), culverts);
    const std::vector<int64_t> before = table.queryIDs();
    ASSERT_EQ(before.size(), 1u);
    ASSERT_TRUE(table.queryID(before.front()));
    table.set(kvon::CulvertColumns::_BarrelCount(), 2);
    ASSERT_TRUE(table.update());
    kvon::ModelCore::CacheManager::Instance()->clearCache(ctx);

    auto alignment = road->getDesignGeometry()->getConstraintManager()->horizontal();
    const kvon::Vec2d start = alignment.vertex(0).point;
    const kvon::Vec2d end = alignment.vertex(alignment.vertexCount() - 1).point;
    const auto state = kvon::LogicLayer::UpdateManager::StartUpdate(road);
    road->getDesignGeometry()->getConstraintManager()->horizontal() =
        kvon::DesignGeom::HAlignment({start, kvon::Vec2d(start.x + 200, start.y + 2), end});
    std::set<short> changed;
    ASSERT_TRUE(kvon::LogicLayer::UpdateManager::CommitUpdates(road, 2, state, changed, nullptr));

    EXPECT_EQ(table.queryIDs(), before) << "the same culvert, not a new one";
    ASSERT_TRUE(table.queryID(before.front()));
    EXPECT_EQ(table.get(kvon::CulvertColumns::_BarrelCount()).AsInt64(), 2);
}

TEST_F(CulvertPlacementTest, TheRoadsCentrelineIsWrittenAsALineShapefile)
{
    const std::wstring path = dir.filePath(QStringLiteral("gis/road.shp")).toStdWString();
    ASSERT_TRUE(kvon::DataExchangeUtils::ExportRoad2Shpfile(model.get(), road, 100.0, 300.0, path));
    std::vector<Vec3d> points;
    ASSERT_TRUE(kvon::DataExchangeUtils::GetPointsFromShapefile(points, path));
    ASSERT_GE(points.size(), 2u);
    // The model is in UTM: the line as drawn, from station 100 to 300.
    EXPECT_NEAR(points.front().x, 500200.0, 1e-6);
    EXPECT_NEAR(points.back().x, 500400.0, 1e-6);
    for (const Vec3d& p : points)
        EXPECT_NEAR(p.y, 5500200.0, 1e-6);
    EXPECT_FALSE(kvon::DataExchangeUtils::ExportRoad2Shpfile(model.get(), nullptr, 0.0, 10.0, path));
}
