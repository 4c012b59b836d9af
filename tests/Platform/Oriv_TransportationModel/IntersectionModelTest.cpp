// An intersection keeps its regions, arms and widenings as the record of its
// junction row: edits through the manipulators are stored by the model's
// update, read back from the file, and refused edits leave the rows alone.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IIntersectionArmManip.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IIntersectionRegionManip.h>
#include <Oriv_TransportationModel/IntersectionModel.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace ModelCore = kvon::ModelCore;
using kvon::ClassFeatureID;
using kvon::Vec3d;

namespace intersectionmodeltest {

constexpr double kPi = 3.14159265358979323846;

class IntersectionModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        open(true);
        kvon::IntersectionModel::RegisterFeatureFactory();
    }
    void TearDown() override
    {
        kvon::IntersectionModel::UnregisterFeatureFactory();
        close();
    }
    void open(bool create)
    {
        QString error;
        const std::wstring path = dir.filePath(QStringLiteral("J.sqlite")).toStdWString();
        db = create ? kvon::Database::Create(path, L"EPSG:32633", &error) : kvon::Database::Open(path, &error);
        ASSERT_TRUE(db) << error.toStdString();
        ctx = ModelCore::CacheManager::GenerateContext(db.get());
        cache()->registerSession(ctx, db.get());
    }
    void close()
    {
        if (!db)
            return;
        cache()->clearCache(ctx);
        cache()->unregisterSession(ctx);
        db.reset();
    }
    static ModelCore::CacheManager* cache() { return ModelCore::CacheManager::Instance(); }
    static Vec3d dir2(double degrees)
    {
        return Vec3d(std::cos(degrees * kPi / 180.0), std::sin(degrees * kPi / 180.0), 0.0);
    }
    // Arms at the given angles, 3.6 from centreline to edge, 60 long.
    std::shared_ptr<kvon::IntersectionModel> make(std::initializer_list<double> angles, double radius = 10.0)
    {
        std::vector<kvon::IntersectionModel::ArmSpec> arms;
        for (double a : angles)
            arms.push_back({dir2(a), 3.6, 60.0, ClassFeatureID()});
        QString error;
        auto model = kvon::IntersectionModel::Create(db.get(), ctx, Vec3d(500, 600, 12), arms, radius, &error);
        EXPECT_TRUE(model) << error.toStdString();
        if (model)
            id = model->id();
        return model;
    }
    // The intersection as the file holds it now.
    std::shared_ptr<ModelCore::IIntersectionModel> reread()
    {
        cache()->removeFeatureFromCache(ctx, id);
        return cache()->getFeatureAs<ModelCore::IIntersectionModel>(ctx, id);
    }
    std::wstring storedRecord() const
    {
        kvon::DatabaseTable table(db.get(), id.classID);
        EXPECT_TRUE(table.queryID(id.featureID));
        return table.get(kvon::IntersectionModel::_JunctionData()).AsString();
    }

    QTemporaryDir dir;
    std::unique_ptr<kvon::Database> db;
    int64_t ctx = 0;
    ClassFeatureID id;
};

TEST_F(IntersectionModelTest, ItsRegionsAndEditsAreReadBackAfterReopening)
{
    auto model = make({90.0, 210.0, 330.0});
    ASSERT_TRUE(model);
    ModelCore::IIntersectionRegionManip* manip = model->regionManip();
    ASSERT_EQ(manip->regionCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const ClassFeatureID region = manip->regionId(i);
        ASSERT_TRUE(region.isValid());
        EXPECT_EQ(db->GetClassType(region.classID), kvon::ClassType_IntersectionRegion);
        kvon::DatabaseTable rows(db.get(), region.classID);
        ASSERT_TRUE(rows.queryID(region.featureID));
        EXPECT_FALSE(rows.isNull(kvon::DatabaseTable::_Geometry()));
        EXPECT_TRUE(manip->region(i)->hasRadius);
    }
    kvon::BBox2d changed;
    ASSERT_TRUE(model->applyUpdate(
        [](ModelCore::IIntersectionModel& m) {
            return m.regionManip()->setRadius(1, 14.0)
                   && m.regionManip()->addWidening(2, true, 2, 12.0, 8.0)
                   && m.regionManip()->setYieldLineOffset(0, false, 5.0)
                   && m.armManip()->setCenterTurnLanes(m.armFor(0, true), 1, 15.0, 10.0);
        },
        changed));
    EXPECT_TRUE(changed.isValid());

    close();
    open(false);
    const auto loaded = reread();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->junctionKind(), 0);
    EXPECT_DOUBLE_EQ(loaded->regionReader()->region(1)->radius, 14.0);
    EXPECT_DOUBLE_EQ(loaded->regionReader()->region(0)->radius, 10.0);
    EXPECT_EQ(loaded->regionReader()->wideningLaneCount(2, true), 2);
    EXPECT_FALSE(loaded->regionReader()->hasWidening(2, false));
    ModelCore::IIntersectionModel::GeometryQueries* q = loaded->geometryQueries();
    EXPECT_NEAR(q->yieldLineStation(0, false) - q->yieldLineReferenceStation(0, false), 5.0, 1e-9);
    EXPECT_EQ(loaded->armReader()->centerTurnLaneCount(loaded->armFor(0, true)), 1);
    EXPECT_TRUE(q->zoneOutline(ModelCore::IIntersectionModel::Zone_IncomingWidening, 2));
    EXPECT_FALSE(q->zoneOutline(ModelCore::IIntersectionModel::Zone_OutgoingWidening, 2));
    EXPECT_TRUE(q->zoneOutline(ModelCore::IIntersectionModel::Zone_Boundary, -1));
}

TEST_F(IntersectionModelTest, TheLargestRadiusIsTakenAndAnyLargerOneRefusedWithoutTouchingTheRow)
{
    auto model = make({0.0, 90.0, 180.0, 270.0});
    ASSERT_TRUE(model);
    ModelCore::IIntersectionRegionManip* manip = model->regionManip();
    double max = 0.0;
    ASSERT_TRUE(manip->maxRadius(0, max));
    EXPECT_GT(max, 10.0);
    const std::wstring before = storedRecord();
    kvon::BBox2d changed;
    EXPECT_FALSE(model->applyUpdate(
        [max](ModelCore::IIntersectionModel& m) { return m.regionManip()->setRadius(0, max + 0.001); }, changed));
    EXPECT_EQ(storedRecord(), before);
    EXPECT_DOUBLE_EQ(manip->region(0)->radius, 10.0);
    EXPECT_TRUE(model->applyUpdate(
        [max](ModelCore::IIntersectionModel& m) { return m.regionManip()->setRadius(0, max); }, changed));
    EXPECT_DOUBLE_EQ(reread()->regionReader()->region(0)->radius, max);
}

TEST_F(IntersectionModelTest, TheRadiusThroughAnArcsMiddleIsThatArcsRadius)
{
    auto model = make({90.0, 200.0, 330.0});
    ASSERT_TRUE(model);
    ModelCore::IIntersectionRegionManip* manip = model->regionManip();
    for (int region = 0; region < 3; ++region)
        for (double r : {4.0, 10.0, 17.5}) {
            SCOPED_TRACE(testing::Message() << "region " << region << " radius " << r);
            ASSERT_TRUE(manip->setRadius(region, r));
            const auto arc = manip->region(region);
            const double dx = arc->arcPoint.x - arc->arcCenter.x, dy = arc->arcPoint.y - arc->arcCenter.y;
            EXPECT_NEAR(std::hypot(dx, dy), r, 1e-6);
            double found = 0.0;
            ASSERT_TRUE(manip->radiusThroughPoint(region, arc->arcPoint, found));
            EXPECT_NEAR(found, r, 1e-6);
        }
}

TEST_F(IntersectionModelTest, APreviewThatIsCancelledLeavesTheModelAsItWas)
{
    auto model = make({90.0, 210.0, 330.0});
    ASSERT_TRUE(model);
    ModelCore::IIntersectionModel::PreviewTransaction* preview = model->previewTransaction();
    preview->begin();
    ASSERT_TRUE(model->regionManip()->setRadius(0, 6.0));
    ASSERT_TRUE(model->regionManip()->addWidening(0, false, 1, 10.0, 10.0));
    EXPECT_TRUE(preview->isRunning());
    preview->cancel();
    EXPECT_FALSE(preview->isRunning());
    EXPECT_DOUBLE_EQ(model->regionReader()->region(0)->radius, 10.0);
    EXPECT_FALSE(model->regionReader()->hasWidening(0, false));
}

TEST_F(IntersectionModelTest, AStraightCornerHasNoCurbAndWideningsMustFitTheirArm)
{
    // A T: the corner between 180 and 360 degrees is straight.
    auto model = make({0.0, 90.0, 180.0});
    ASSERT_TRUE(model);
    ModelCore::IIntersectionRegionManip* manip = model->regionManip();
    EXPECT_TRUE(manip->region(0)->hasRadius);
    EXPECT_FALSE(manip->region(2)->hasRadius);
    double max = 0.0;
    EXPECT_FALSE(manip->maxRadius(2, max));
    EXPECT_FALSE(manip->setRadius(2, 5.0));
    EXPECT_FALSE(manip->addWidening(0, true, 1, 40.0, 40.0));
    EXPECT_TRUE(manip->addWidening(0, true, 1, 20.0, 10.0));
    EXPECT_FALSE(manip->addWidening(0, true, 1, 20.0, 10.0)); // already there
    EXPECT_FALSE(manip->setWideningLengths(0, true, 0.4, 10.0));
}

// A curb return's offset is run out over 1 : taper beside the curb, which
// must end 5 m short of the arm's end: the largest offset the panel offers is
// the one that still fits, so a larger one is refused with that range, never
// put back without a word. A right-angle corner of radius 10, arms 3.6 to their
// edges and 60 long, taper 1 : 100: the curb leaves each edge 3.6 + o + 10 m
// out and the taper runs 100 o further, 13.6 + 101 o <= 55, o <= 0.41 m.
TEST_F(IntersectionModelTest, ACurbReturnsLargestOffsetIsTheOneWhoseTaperStillFitsItsArms)
{
    auto model = make({0.0, 90.0, 180.0, 270.0});
    ASSERT_TRUE(model);
    auto* settings = model->settings();
    const double lane = settings->maxCurbReturnOffset(1);
    kvon::BBox2d changed;
    ASSERT_TRUE(model->applyUpdate([](ModelCore::IIntersectionModel& m) { return m.settings()->setCurbReturn(1, {1, 0.1, 100.0}); },
                                   changed));
    const double fitting = settings->maxCurbReturnOffset(1);
    EXPECT_LT(fitting, lane) << "a long taper leaves less than a lane's width";
    EXPECT_NEAR(fitting, 41.4 / 101.0, 0.011);
    EXPECT_TRUE(model->applyUpdate(
        [fitting](ModelCore::IIntersectionModel& m) { return m.settings()->setCurbReturn(1, {1, fitting, 100.0}); }, changed));
    EXPECT_FALSE(model->applyUpdate(
        [fitting](ModelCore::IIntersectionModel& m) { return m.settings()->setCurbReturn(1, {1, fitting + 0.02, 100.0}); },
        changed));
    // A short taper leaves the lane's width.
    EXPECT_TRUE(model->applyUpdate([](ModelCore::IIntersectionModel& m) { return m.settings()->setCurbReturn(1, {1, 0.1, 10.0}); },
                                   changed));
    EXPECT_DOUBLE_EQ(settings->maxCurbReturnOffset(1), lane);
}

TEST_F(IntersectionModelTest, ArmsGrowAwayFromTheCentreAndTooFewArmsAreRefused)
{
    auto model = make({90.0, 210.0, 330.0});
    ASSERT_TRUE(model);
    const auto line = model->geometryQueries()->armCenterline(model->regionManip()->armFeatureId(0, true));
    ASSERT_TRUE(line);
    Vec3d p;
    ASSERT_TRUE(line->getPointAtStation(30.0, p));
    EXPECT_NEAR(std::hypot(p.x - 500.0, p.y - 600.0), 30.0, 1e-9);
    double station = 0.0;
    ASSERT_TRUE(line->getStationAtPoint(p, station, true));
    EXPECT_NEAR(station, 30.0, 1e-9);

    QString error;
    EXPECT_FALSE(kvon::IntersectionModel::Create(db.get(), ctx, Vec3d(), {{dir2(0), 3.6, 60, {}}, {dir2(90), 3.6, 60, {}}},
                                                 10.0, &error));
    EXPECT_FALSE(error.isEmpty());
}

// The settings of the parts are kept with the junction and read back; a
// refused value leaves the record byte for byte as it was.
TEST_F(IntersectionModelTest, TheSettingsOfItsPartsAreStoredAndRefusedValuesChangeNothing)
{
    auto model = make({0.0, 90.0, 180.0, 270.0});
    ASSERT_TRUE(model);
    ModelCore::IIntersectionModel::Settings* settings = model->settings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->turnArrows(0, true), std::vector<int>{ModelCore::Turn_Through}) << "one lane, through";
    const std::vector<ModelCore::IntersectionDesignVehicle> vehicles = settings->designVehicles();
    ASSERT_FALSE(vehicles.empty());
    kvon::BBox2d changed;
    ASSERT_TRUE(model->applyUpdate(
        [&](ModelCore::IIntersectionModel& m) {
            auto* s = m.settings();
            ModelCore::IntersectionJunctionSettings junction;
            junction.name = L"Market Square";
            junction.designVehicle = vehicles.back().name;
            junction.showYieldLines = false;
            ModelCore::IntersectionCurbReturnSettings curb{1, 1.5, 12.0};
            ModelCore::IntersectionWideningSettings widening{2, 40.0, 35.0, 25.0};
            return s->setJunctionSettings(junction) && s->setCurbReturn(1, curb) && s->setWidening(2, false, widening)
                   && m.regionManip()->addWidening(0, true, 1, 20.0, 10.0)
                   && s->setTurnArrows(0, true, {ModelCore::Turn_Left, ModelCore::Turn_Through | ModelCore::Turn_Right});
        },
        changed));

    const auto back = reread();
    ASSERT_TRUE(back && back->settings());
    ModelCore::IIntersectionModel::Settings& read = *back->settings();
    EXPECT_EQ(read.junctionSettings().name, L"Market Square");
    EXPECT_EQ(read.junctionSettings().designVehicle, vehicles.back().name);
    EXPECT_FALSE(read.junctionSettings().showYieldLines);
    EXPECT_EQ(read.curbReturn(1).curveType, 1);
    EXPECT_DOUBLE_EQ(read.curbReturn(1).offset, 1.5);
    EXPECT_DOUBLE_EQ(read.curbReturn(1).taper, 12.0);
    EXPECT_EQ(read.widening(2, false).transitionType, 2);
    EXPECT_DOUBLE_EQ(read.widening(2, false).reverseCurveRadius, 25.0);
    EXPECT_EQ(read.turnArrows(0, true), (std::vector<int>{ModelCore::Turn_Left, 5})) << "the widening adds a lane";

    const std::wstring before = storedRecord();
    const struct {
        const char* what;
        std::function<bool(ModelCore::IIntersectionModel::Settings&)> change;
    } refused[] = {
        {"unknown design vehicle",
         [](auto& s) {
             auto j = s.junctionSettings();
             j.designVehicle = L"Spaceship";
             return s.setJunctionSettings(j);
         }},
        {"offset beyond the lane (3.6 wide)", [](auto& s) { return s.setCurbReturn(1, {0, 3.6 + 0.01, 10.0}); }},
        {"zero taper", [](auto& s) { return s.setCurbReturn(1, {1, 0.0, 0.0}); }},
        {"curve type 2", [](auto& s) { return s.setCurbReturn(1, {2, 0.0, 10.0}); }},
        {"transition type 4", [](auto& s) { return s.setWidening(2, false, {4, 30.0, 30.0, 30.0}); }},
        {"zero radius", [](auto& s) { return s.setWidening(2, false, {1, 0.0, 30.0, 30.0}); }},
        {"too few lanes", [](auto& s) { return s.setTurnArrows(0, true, {ModelCore::Turn_Left}); }},
        {"no direction", [](auto& s) { return s.setTurnArrows(0, true, {ModelCore::Turn_Left, 0}); }},
        {"unknown direction", [](auto& s) { return s.setTurnArrows(0, true, {ModelCore::Turn_Left, 0x2}); }},
        {"no such region", [](auto& s) { return s.setCurbReturn(9, {0, 0.0, 10.0}); }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        kvon::BBox2d area;
        EXPECT_FALSE(back->applyUpdate([&](ModelCore::IIntersectionModel& m) { return c.change(*m.settings()); }, area));
        EXPECT_EQ(storedRecord(), before);
        EXPECT_EQ(back->settings()->junctionSettings().name, L"Market Square");
    }
}

// The area of the junction row's drawn outline (shoelace).
double ixmtStoredArea(kvon::Database* db, const ClassFeatureID& id)
{
    kvon::DatabaseTable table(db, id.classID);
    kvon::GeometryBuffer g;
    if (!table.queryID(id.featureID) || !table.getGeometryBuffer(g) || g.point_count() < 3)
        return -1.0;
    double twice = 0.0;
    for (size_t i = 0; i < g.point_count(); ++i) {
        const Vec3d a = g.GetPoint(i), b = g.GetPoint((i + 1) % g.point_count());
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2.0;
}

// A four-arm right-angle crossing, arms 3.6 to their edges (w): the centre
// square 4w^2, each arm's stub to the line across it between the stations
// where its two corners end (w times their sum past the edge), and each
// corner's curb return: R^2 - pi R^2 / 4 for a simple curve of radius R;
// with an offset o and a taper 1 : T, (o + R)^2 - pi R^2 / 4 + o^2 T, its
// ends o + R + o T past the edge.
TEST_F(IntersectionModelTest, ACurbReturnsRadiusOffsetAndTaperShapeTheDrawnOutlineByTheirHandWorkedArea)
{
    auto model = make({0.0, 90.0, 180.0, 270.0}, 10.0);
    ASSERT_TRUE(model);
    const double w = 3.6, corner10 = 100.0 - kPi * 100.0 / 4.0;
    const double plain = 4 * w * w + 4 * w * 20.0 + 4 * corner10;
    const struct {
        const char* what;
        double radius;
        ModelCore::IntersectionCurbReturnSettings curb;
        double corner; // of region 0
        double reach;  // of region 0's ends past the edge
    } cases[] = {
        {"radius 12", 12.0, {0, 0.0, 10.0}, 144.0 - kPi * 144.0 / 4.0, 12.0},
        {"offset and taper on a simple curve change nothing", 10.0, {0, 1.0, 10.0}, corner10, 10.0},
        {"taper 1 : 10 at offset 1", 10.0, {1, 1.0, 10.0}, 121.0 - kPi * 100.0 / 4.0 + 10.0, 21.0},
        {"taper 1 : 5 at offset 2, radius 8", 8.0, {1, 2.0, 5.0}, 100.0 - kPi * 64.0 / 4.0 + 20.0, 20.0},
    };
    EXPECT_NEAR(ixmtStoredArea(db.get(), id), plain, plain * 0.01);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kvon::BBox2d changed;
        ASSERT_TRUE(model->applyUpdate(
            [&](ModelCore::IIntersectionModel& m) {
                return m.regionManip()->setRadius(0, c.radius) && m.settings()->setCurbReturn(0, c.curb);
            },
            changed));
        // Arms 0 and 1 run from region 0's ends to the others' (10 past the edge).
        const double expected = 4 * w * w + 2 * w * (c.reach + 10.0) + 2 * w * 20.0 + c.corner + 3 * corner10;
        EXPECT_NEAR(ixmtStoredArea(db.get(), id), expected, expected * 0.01);
        EXPECT_NEAR(model->geometryQueries()->yieldLineReferenceStation(0, true), w + c.reach, 1e-6)
            << "the lane group and any widening start where the curb meets the edge";
    }
}

// A widening of one 3.6 lane, 20 long with a 20 transition: w W + its
// transition's area, w T / 2 when linear, and a curve-reverse-curve of equal
// radii is symmetric about its middle (the same area), its first arc's
// middle at (rho sin(a / 2), rho (1 - cos(a / 2))) with a = 2 atan(w / T) and
// rho = (T^2 + w^2) / (4 w): (5.083, 0.454) in from the full width.
TEST_F(IntersectionModelTest, AWideningsTransitionTypeAndRadiiShapeItsEdgeAndTheOutline)
{
    auto model = make({0.0, 90.0, 180.0, 270.0}, 10.0);
    ASSERT_TRUE(model);
    const double before = ixmtStoredArea(db.get(), id);
    kvon::BBox2d changed;
    ASSERT_TRUE(model->applyUpdate(
        [](ModelCore::IIntersectionModel& m) { return m.regionManip()->addWidening(0, false, 1, 20.0, 20.0); }, changed));
    const double linear = ixmtStoredArea(db.get(), id);
    EXPECT_NEAR(linear - before, 3.6 * 20.0 + 3.6 * 20.0 / 2.0, 1.0);

    ASSERT_TRUE(model->applyUpdate(
        [](ModelCore::IIntersectionModel& m) { return m.settings()->setWidening(0, false, {3, 30.0, 30.0, 30.0}); },
        changed));
    EXPECT_NEAR(ixmtStoredArea(db.get(), id), linear, 0.5);
    const auto region = model->regionReader()->region(0);
    ASSERT_TRUE(region && region->transition[1]);
    const kvon::GeometryBuffer& edge = *region->transition[1];
    ASSERT_EQ(edge.point_count(), 13u) << "two arcs of six pieces";
    // Region 0 lies between the arms down -y and along +x (its outgoing
    // arm, from (500, 600)); the widening lies at y < -3.6 from the centre.
    const double start = 500.0 + model->geometryQueries()->yieldLineReferenceStation(0, false) + 20.0;
    const Vec3d quarter = edge.GetPoint(3), middle = edge.GetPoint(6);
    EXPECT_NEAR(quarter.x - start, 5.083, 0.05);
    EXPECT_NEAR(quarter.y - (600.0 - 7.2), 0.454, 0.01);
    EXPECT_NEAR(middle.x - start, 10.0, 1e-6);
    EXPECT_NEAR(600.0 - middle.y, 3.6 + 1.8, 1e-6);

    // An uneven curve-tangent-curve: the tighter arc last leaves more of the
    // full width in the transition.
    ASSERT_TRUE(model->applyUpdate(
        [](ModelCore::IIntersectionModel& m) { return m.settings()->setWidening(0, false, {1, 60.0, 5.0, 30.0}); },
        changed));
    const double uneven = ixmtStoredArea(db.get(), id);
    EXPECT_GT(uneven, linear + 5.0);
    const auto curved = model->regionReader()->region(0)->transition[1];
    ASSERT_TRUE(curved);
    const Vec3d last = curved->GetPoint(curved->point_count() - 1);
    EXPECT_NEAR(600.0 - last.y, 3.6, 1e-6) << "it ends on the road's edge";
    EXPECT_NEAR(last.x - start, 20.0, 1e-6);
}

// Two roads crossing at 15 degrees: no curb return fits their sharp corners
// (a radius of 10 would start 13.6 / tan 7.5 degrees = 103 m along arms 60
// long), so the arms overlap up to where their facing edges cross, on the
// corner's bisector 3.6 / sin 7.5 degrees = 27.58 m out. The outline runs
// through that point and never crosses itself.
TEST_F(IntersectionModelTest, ASharpCornersArmsOverlapUpToWhereTheirEdgesCross)
{
    const auto outlinePoints = [](ModelCore::IIntersectionModel& m) {
        std::vector<Vec3d> points;
        if (const auto outline = m.geometryQueries()->zoneOutline(ModelCore::IIntersectionModel::Zone_Boundary, -1))
            for (size_t i = 0; i < outline->point_count(); ++i)
                points.push_back(outline->GetPoint(i));
        return points;
    };
    const auto expectSimple = [](const std::vector<Vec3d>& points) {
        const auto cross = [](const Vec3d& a, const Vec3d& b, const Vec3d& c) {
            return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        };
        const size_t n = points.size();
        EXPECT_GE(n, 3u);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 2; j < n; ++j) {
                if (i == 0 && j == n - 1)
                    continue;
                const Vec3d &a = points[i], &b = points[(i + 1) % n], &c = points[j], &d = points[(j + 1) % n];
                const bool crosses = cross(a, b, c) * cross(a, b, d) < -1e-9 && cross(c, d, a) * cross(c, d, b) < -1e-9;
                EXPECT_FALSE(crosses) << "edges " << i << " and " << j << " cross";
            }
    };
    auto model = make({0.0, 15.0, 180.0, 195.0}, 10.0);
    ASSERT_TRUE(model);
    ModelCore::IIntersectionModel::GeometryQueries* q = model->geometryQueries();
    const std::vector<Vec3d> points = outlinePoints(*model);
    const Vec3d tip(500.0 + 27.58 * std::cos(7.5 * kPi / 180.0), 600.0 + 27.58 * std::sin(7.5 * kPi / 180.0), 0.0);
    EXPECT_TRUE(std::any_of(points.begin(), points.end(),
                            [&](const Vec3d& p) { return std::hypot(p.x - tip.x, p.y - tip.y) < 0.05; }))
        << "the edges' crossing is a corner of the outline";
    expectSimple(points);
    // (The 165 degree corners lie on the largest angle a curb takes.)
    int sharp = 0;
    for (int region = 0; region < 4; ++region)
        if (q->yieldLineReferenceStation(region, true) > 10.0) {
            ++sharp;
            EXPECT_FALSE(model->regionReader()->region(region)->hasRadius);
            EXPECT_NEAR(q->yieldLineReferenceStation(region, true), 3.6 / std::tan(7.5 * kPi / 180.0), 1e-6);
            const auto zone = q->zoneOutline(ModelCore::IIntersectionModel::Zone_Region, region);
            ASSERT_TRUE(zone);
            EXPECT_GE(zone->point_count(), 4u) << "the corner's zone can be picked";
        }
    EXPECT_EQ(sharp, 2);

    // A wide road (5.9) and a narrow one (3.5) on 30 m arms, cut back to
    // the junction as the road topology makes them: their facing edges would
    // cross 3.5 / sin 15 + 5.9 / tan 15 = 35.5 m out, past the arms' ends,
    // so the arms overlap all their length and the outline still never
    // crosses itself.
    std::vector<kvon::IntersectionModel::ArmSpec> arms;
    for (const auto& [degrees, half] : {std::pair{0.0, 5.9}, {15.0, 3.5}, {180.0, 5.9}, {195.0, 3.5}}) {
        arms.push_back({dir2(degrees), half, 30.0, ClassFeatureID(kvon::ClassID(7), half > 5.0 ? 1 : 2), 100.0});
        arms.back().roadDirection = degrees < 90.0 ? 1 : -1;
    }
    QString error;
    auto wide = kvon::IntersectionModel::Create(db.get(), ctx, Vec3d(800, 600, 12), arms, 10.0, &error);
    ASSERT_TRUE(wide) << error.toStdString();
    expectSimple(outlinePoints(*wide));
}

} // namespace intersectionmodeltest
