// The cache hands out a design road's model for its constrained definition;
// its horizontal geometry and profile manipulator answer as the kernel does.

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_ModelCore/IRoadGeometry.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace ModelCore = kvon::ModelCore;
namespace drm = kvon::DesignGeom;
using kvon::ClassFeatureID;
using kvon::Vec2d;
using kvon::Vec3d;

// A road drawn east 300 m from (1000, 2000), then north 300 m, in a class
// with those extra columns.
struct DrawnRoad {
    // The controller and the cache session work on a raw pointer to this database, so it has to
    // outlive them.
    std::unique_ptr<kvon::Database> db;
    kvon::ClassID roadClass = -1;
    // Keeps its default, invalid value when any step of the drawing fails, which is why callers
    // test isValid() before they use it.
    ClassFeatureID road;
};

// Makes a new database with one road class and runs the draw tool on it: initialize, two points,
// commit. Failure is reported through the result, by a null db or an invalid road, because a
// helper that returns a value cannot use ASSERT.
DrawnRoad drawLRoad(const QTemporaryDir& dir, std::vector<fdo::ColumnDef> columns = {})
{
    DrawnRoad r;
    QString error;
    r.db = kvon::Database::Create(dir.filePath(QStringLiteral("R.sqlite")).toStdWString(), L"EPSG:32633", &error);
    if (!r.db)
        return r;
    // The parent columns go in front of the caller's extras. They hold the road row's link to its
    // definition, which the tests follow with getConstrainedDefIDFromRoadID.
    columns.insert(columns.begin(), {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                     {kvon::CityObject::_ParentTable(), fdo::DataType_String}});
    r.roadClass = r.db->AddClass(L"Road", kvon::ClassType_Road, columns, &error);
    // The controller takes ownership of the featurizer, which itself gets only a raw pointer to
    // the database.
    kvon::DesignGeometry::DrawToolController controller(
        std::make_unique<kvon::DesignGeometryFeaturizerBase>(r.db.get()));
    // Points are offsets from the reference point (1000, 2000, 0), so (300, 300, 0) ends the road
    // at (1300, 2300, 0). The && chain stops at the first refused step, and the road is then never
    // committed.
    if (controller.initialize({Vec3d(1000, 2000, 0), Vec3d()}, r.roadClass) && controller.addPoint(Vec3d(300, 0, 0))
        && controller.addPoint(Vec3d(300, 300, 0)))
        r.road = controller.commitDesignGeometry();
    return r;
}

// Takes one drawn road through the cache and checks its model against the kernel: identity and
// reference point first, then horizontal queries, then a profile built up and taken down one PVI
// at a time.
TEST(DesignRoadModel, CacheGivesTheRoadModelOfADrawnRoad)
{
    QTemporaryDir dir;
    const DrawnRoad drawn = drawLRoad(dir);
    ASSERT_TRUE(drawn.db);
    const auto& db = drawn.db;
    const ClassFeatureID roadId = drawn.road;
    ASSERT_TRUE(roadId.isValid());
    // The cache is asked for the definition, not for the road row, so the id has to be looked up
    // first.
    const ClassFeatureID definition =
        kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), roadId);
    ASSERT_TRUE(definition.isValid());
    // The definition's feature is the road under it; any other row is itself.
    EXPECT_EQ(kvon::DesignGeometryFeaturizerBase::GetDefaultAssetForConstrainedDefinition(db.get(), definition), roadId);
    EXPECT_EQ(kvon::DesignGeometryFeaturizerBase::GetDefaultAssetForConstrainedDefinition(db.get(), roadId), roadId);

    auto* cache = ModelCore::CacheManager::Instance();
    // The context stands for this database in the cache, and the session has to be registered
    // under it before a feature is asked for.
    const int64_t ctx = ModelCore::CacheManager::GenerateContext(db.get());
    cache->registerSession(ctx, db.get());
    kvon::DesignRoadModel::RegisterRoadModelFactory();
    // Needs the session and the factory both registered. They are undone straight afterwards, and
    // the shared pointer alone keeps the model in use for the rest of the test.
    const auto model = cache->getFeatureAs<ModelCore::IRoadModel>(ctx, definition);
    kvon::DesignRoadModel::UnregisterRoadModelFactory();
    cache->unregisterSession(ctx);
    ASSERT_TRUE(model);

    const auto geometry = model->getDesignGeometry();
    ASSERT_TRUE(geometry);
    const drm::HAlignment& h = geometry->getConstraintManager()->horizontal();
    // Three vertices: the start, the corner and the end. Lengths are compared with the kernel's
    // own value, so the checks hold whatever shape the corner takes.
    EXPECT_EQ(h.vertexCount(), 3u);
    EXPECT_DOUBLE_EQ(model->getRoadGeometry()->getLength(), h.length());
    Vec3d reference;
    ASSERT_TRUE(model->getReferencePoint(reference));
    EXPECT_EQ(reference, Vec3d(1000, 2000, 0));
    EXPECT_TRUE(model->isEditable());
    // Model and geometry share one constraint manager. That is why edits made through the profile
    // manipulator below can be read back from the kernel's profile.
    EXPECT_EQ(model->constraintManager(), geometry->getConstraintManager());

    // Horizontal information in model coordinates.
    const auto info = model->horizontalGeometry();
    ASSERT_TRUE(info);
    EXPECT_DOUBLE_EQ(info->getLength(), h.length());
    // The two ends are included because a station equal to 0 or to the full length must still be
    // accepted.
    for (const double station : {0.0, 120.0, 250.0, h.length()}) {
        SCOPED_TRACE(station);
        Vec3d p;
        ASSERT_TRUE(info->getPointAtStation(station, p));
        Vec2d k;
        ASSERT_TRUE(h.pointAt(station, k));
        // The kernel works relative to the reference point and the model adds it: a kernel point
        // (50, 0) is (1050, 2000, 0) here. The height is 0 as long as there is no profile.
        EXPECT_EQ(p, Vec3d(1000 + k.x, 2000 + k.y, 0));
        double back = 0;
        // The point is lifted 55 m to show that the station is found in plan only; its height must
        // not matter.
        ASSERT_TRUE(info->getStationAtPoint(p + Vec3d(0, 0, 55), back, true));
        EXPECT_NEAR(back, station, 1e-6);
        ModelCore::HorizLocation location;
        ASSERT_TRUE(info->getGeomDataNearPoint(p, location));
        EXPECT_NEAR(location.station, station, 1e-6);
    }
    double station = 0;
    // This point lies 100 m west of the start, before the road begins. With the last argument true
    // it is refused, with false it is still given a station.
    EXPECT_FALSE(info->getStationAtPoint(Vec3d(900, 2000, 0), station, true));
    EXPECT_TRUE(info->getStationAtPoint(Vec3d(900, 2000, 0), station, false));
    // One metre past the end is refused. The variable reference serves only as a place for the
    // output here, as its value has been checked already.
    EXPECT_FALSE(info->getPointAtStation(h.length() + 1, reference));

    // The profile: none at first; added PVIs make one the kernel solves.
    const auto profile = model->getProfileManip();
    ASSERT_TRUE(profile);
    EXPECT_FALSE(profile->hasProfile());
    EXPECT_FALSE(profile->generateRoadProfile());
    // A single PVI is accepted but does not make a profile yet, since a grade needs two. The one
    // at the far end completes it.
    ASSERT_TRUE(profile->addPVI(0, 10, 0));
    EXPECT_FALSE(profile->hasProfile());
    ASSERT_TRUE(profile->addPVI(h.length(), 20, 0));
    ASSERT_TRUE(profile->hasProfile());
    // Added last but placed by station, so it becomes PVI 1 between the two ends. Its 80 m curve
    // is centred on it and runs from station 160 to 240.
    ASSERT_TRUE(profile->addPVI(200, 4, 80));
    EXPECT_FALSE(profile->addPVI(200, 5, 0)); // a PVI is there
    // A reference, not a copy, so it shows the later edits made through the manipulator.
    const drm::VProfile& v = geometry->getConstraintManager()->vertical();
    ASSERT_EQ(profile->getPVICount(), 3u);
    // Stations 170, 200 and 230 fall inside the curve from 160 to 240, while 10 and 400 lie on the
    // straight grades either side. Both kinds of element are compared with the kernel.
    for (const double s : {10.0, 170.0, 200.0, 230.0, 400.0}) {
        double z = 0, kz = 0;
        ASSERT_TRUE(profile->getElevationAtStationEx(s, z));
        ASSERT_TRUE(v.elevationAt(s, kz));
        EXPECT_DOUBLE_EQ(z, kz);
        ModelCore::ProfileGeomData data;
        ASSERT_TRUE(profile->getGeomDataAtStation(s, data));
        EXPECT_EQ(static_cast<int>(data.elementNumber), v.getGeomDataAtStation(s).elementNumber);
    }
    ModelCore::VerticalCurveProperties curve;
    ASSERT_TRUE(profile->getVerticalCurveProperties(1, curve));
    EXPECT_DOUBLE_EQ(curve.length, 80.0);
    // The grade falls 6 m over the first 200 m and then climbs 16 m to the end, so the curve is
    // open upwards.
    EXPECT_FALSE(curve.crest); // a sag
    // The first PVI has a grade on one side only and therefore no curve to describe.
    EXPECT_FALSE(profile->getVerticalCurveProperties(0, curve));
    double lo = 0, hi = 0;
    ASSERT_TRUE(profile->getElevationRange(lo, hi));
    // The highest point is the last PVI, at 20 m. The lowest has to be searched for inside the
    // curve, because the road does not pass through the PVI itself.
    EXPECT_DOUBLE_EQ(hi, 20.0);
    EXPECT_GT(lo, 4.0); // the sag curve stays above its PVI
    EXPECT_LT(lo, 10.0);
    std::vector<std::pair<kvon::CONTROL_POINT_ID, int>> ids;
    profile->getVerticalControlIds(ids);
    EXPECT_EQ(ids.size(), v.getVerticalControlIds().size());
    // Each id the manipulator lists must also resolve to a point, so a caller can draw every grip
    // it is given.
    for (const auto& [id, grip] : ids) {
        Vec2d p;
        EXPECT_TRUE(profile->getVerticalControlPoint(id, p)) << grip;
    }
    // A curve of 100 km cannot fit between the neighbouring PVIs. The refusal must leave the old
    // length of 80 m in place, which the next line reads from the kernel.
    EXPECT_FALSE(profile->setVerticalCurveLength(1, 1e5)); // does not fit
    EXPECT_DOUBLE_EQ(v.pvi(1).curveLength, 80.0);
    // Moves the PVI 10 m along and 1 m up. It stays between its neighbours, so its index is still
    // 1 when it is read back.
    ASSERT_TRUE(profile->setPVIStnElev(1, 210, 5));
    double s = 0, e = 0;
    ASSERT_TRUE(profile->getPVIStationElevation(1, s, e));
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(210.0, 5.0));
    // Removing the curve keeps the PVI, so index 1 is still valid for the deletion that follows.
    // After that only the two end PVIs are left.
    ASSERT_TRUE(profile->deleteVerticalCurve(1));
    ASSERT_TRUE(profile->deletePVI(1));
    EXPECT_EQ(profile->getPVICount(), 2u);
}

// The road model names the style of the road's own row: its manual style,
// else the rule's; without a road row there is nothing to name.
TEST(DesignRoadModel, TheStyleIsTheRoadRowsOwn)
{
    QTemporaryDir dir;
    QString error;
    auto db = kvon::Database::Create(dir.filePath(QStringLiteral("S.sqlite")).toStdWString(), L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    const std::wstring manual = kvon::CityFeature::_ManualStyle(), rule = kvon::CityFeature::_RuleStyle();
    // This class has both style columns and the next has neither, so a missing column can be told
    // apart from a column left null.
    const kvon::ClassID styled = db->AddClass(L"StyledRoad", kvon::ClassType_Road,
                                              {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                               {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                                               {manual, fdo::DataType_String},
                                               {rule, fdo::DataType_String}},
                                              &error);
    const kvon::ClassID plain = db->AddClass(L"PlainRoad", kvon::ClassType_Road,
                                             {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                              {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                                             &error);
    ASSERT_GE(styled, 0);
    ASSERT_GE(plain, 0) << error.toStdString();
    auto* cache = ModelCore::CacheManager::Instance();
    const int64_t ctx = ModelCore::CacheManager::GenerateContext(db.get());
    // Session and factory stay registered for the whole loop, as each case asks the cache for a
    // model of its own.
    cache->registerSession(ctx, db.get());
    kvon::DesignRoadModel::RegisterRoadModelFactory();

    struct Case {
        const char* name;
        kvon::ClassID cls;
        const wchar_t* manual; // null: left null
        const wchar_t* rule;
        bool removeRow;
        // Null and empty differ: null expects no provider at all, while an empty string expects a
        // provider that names no style.
        const wchar_t* want; // null: no provider
    };
    const Case cases[] = {
        {"manual style", styled, L"Street/A", L"Street/R", false, L"Street/A"},
        {"rule style without a manual one", styled, nullptr, L"Street/R", false, L"Street/R"},
        {"neither", styled, nullptr, nullptr, false, L""},
        {"no style columns", plain, nullptr, nullptr, false, L""},
        {"no road row", styled, L"Street/A", nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case draws a fresh road, so it has its own definition and does not meet a model the
        // cache made for an earlier case.
        kvon::DesignGeometry::DrawToolController controller(
            std::make_unique<kvon::DesignGeometryFeaturizerBase>(db.get()));
        ASSERT_TRUE(controller.initialize({Vec3d(1000, 2000, 0), Vec3d()}, c.cls));
        ASSERT_TRUE(controller.addPoint(Vec3d(50, 0, 0)));
        const ClassFeatureID roadId = controller.commitDesignGeometry();
        ASSERT_TRUE(roadId.isValid());
        kvon::CityFeature row(db.get(), c.cls);
        ASSERT_TRUE(row.queryID(roadId.featureID));
        // The styles are written before the model is asked for. A null in the case leaves the
        // column untouched, so it stays null in the row.
        if (c.manual)
            row.set(manual, fdo::Value(std::wstring(c.manual)));
        if (c.rule)
            row.set(rule, fdo::Value(std::wstring(c.rule)));
        ASSERT_TRUE(row.update());
        // Looked up while the road row still exists, because the search starts from that row and
        // the last case deletes it next.
        const ClassFeatureID definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), roadId);
        ASSERT_TRUE(definition.isValid());
        if (c.removeRow) {
            // Only the road row goes. The definition remains, so the cache must still give a
            // model, but one without a style provider.
            ASSERT_TRUE(kvon::DatabaseTable(db.get(), c.cls).removeID(roadId.featureID));
        }

        const auto model = cache->getFeatureAs<ModelCore::IRoadModel>(ctx, definition);
        ASSERT_TRUE(model);
        const auto provider = model->getStyleProvider();
        ASSERT_EQ(bool(provider), c.want != nullptr);
        if (provider) {
            EXPECT_EQ(provider->getStyleName(), c.want);
        }
    }
    kvon::DesignRoadModel::UnregisterRoadModelFactory();
    cache->unregisterSession(ctx);
}

// The L road drawn 10 m wide by its row, as the cache's road model (it
// works on the model `drawn` keeps open).
std::shared_ptr<ModelCore::IRoadModel> tenMetreRoad(const QTemporaryDir& dir, DrawnRoad& drawn)
{
    // Assigning to the caller's struct hands the database over to it, so it stays open after this
    // function returns. Any failure on the way gives a null model.
    drawn = drawLRoad(dir, {{L"Width", fdo::DataType_Double}});
    if (!drawn.db || !drawn.road.isValid())
        return nullptr;
    kvon::CityFeature row(drawn.db.get(), drawn.roadClass);
    if (!row.queryID(drawn.road.featureID))
        return nullptr;
    // The width is stored after the road is committed and before the model is asked for, so the
    // model finds 10 m in the row.
    row.set(L"Width", 10.0);
    if (!row.update())
        return nullptr;
    row.endQuery();
    auto* cache = ModelCore::CacheManager::Instance();
    const int64_t ctx = ModelCore::CacheManager::GenerateContext(drawn.db.get());
    cache->registerSession(ctx, drawn.db.get());
    kvon::DesignRoadModel::RegisterRoadModelFactory();
    const auto model = cache->getFeatureAs<ModelCore::IRoadModel>(
        ctx, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(drawn.db.get(), drawn.road));
    kvon::DesignRoadModel::UnregisterRoadModelFactory();
    cache->unregisterSession(ctx);
    return model;
}

// A road 10 m wide by its row: its side widths over stations within it, and
// its local frame along the road, left of it and up, both ways.
TEST(DesignRoadModel, SideWidthsOverAStationRangeAndTheLocalFrame)
{
    QTemporaryDir dir;
    DrawnRoad drawn;
    // The database lives in drawn, which is declared before the model and so destroyed after it.
    const auto model = tenMetreRoad(dir, drawn);
    ASSERT_TRUE(model);
    const double length = model->getRoadGeometry()->getLength();

    // Covers a normal range, one given backwards, one of no length, one starting before the road,
    // one ending beyond it, and one with no number for a start.
    const struct {
        double start, end;
    } ranges[] = {{10, 200}, {200, 10}, {0, 0}, {-5, 50}, {length - 1, length + 1}, {NAN, 50}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.start << " to " << r.end);
        // No real width is negative, so -1 shows whether a refused call wrote to its outputs.
        double left = -1, right = -1;
        // A NaN start compares false with 0 and so counts as outside. The range from 200 to 10
        // passes every comparison, so a reversed range is expected to be answered.
        const bool inside = r.start >= 0 && r.end <= length + 1e-9 && r.end >= 0;
        ASSERT_EQ(model->getRoadWidths(r.start, r.end, left, right), inside);
        if (inside) {
            // Half of the row's 10 m on each side.
            EXPECT_DOUBLE_EQ(left, 5.0);
            EXPECT_DOUBLE_EQ(right, 5.0);
        } else {
            EXPECT_EQ(left, -1) << "nothing written on a refusal";
        }
    }

    // Eastward near the start (left is north), northward near the end (left
    // is west); a point taken out and back is where it was.
    const struct {
        double station;
        Vec3d left;
    } frames[] = {{50.0, Vec3d(0, 1, 0)}, {length - 20.0, Vec3d(-1, 0, 0)}};
    // Takes the point as (x, y, z, 1), so the matrix's translation applies as well as its
    // rotation; the fourth component is then dropped.
    const auto apply = [](const kvon::Mat4d& m, const Vec3d& p) {
        const kvon::Vec<4, double> q = m * kvon::Vec<4, double>(p.x, p.y, p.z, 1.0);
        return Vec3d(q.x, q.y, q.z);
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.station);
        kvon::Mat4d toWorld, toLocal;
        ASSERT_TRUE(model->getLocalTransforms(f.station, toWorld, toLocal));
        Vec3d centre;
        ASSERT_TRUE(model->centrelinePoint(f.station, centre));
        // Local axes are along the road, left and up, so (0, 2, 1) is 2 m left and 1 m above the
        // centreline. At station 50 that is 2 m north of it, near the end 2 m west.
        const Vec3d out = apply(toWorld, Vec3d(0, 2, 1));
        EXPECT_NEAR(out.x, centre.x + 2 * f.left.x, 1e-6);
        EXPECT_NEAR(out.y, centre.y + 2 * f.left.y, 1e-6);
        EXPECT_NEAR(out.z, centre.z + 1, 1e-9);
        // Feeding the world point to the second matrix must give (0, 2, 1) again, which shows that
        // the two matrices are inverses.
        const Vec3d back = apply(toLocal, out);
        EXPECT_NEAR(back.x, 0, 1e-6);
        EXPECT_NEAR(back.y, 2, 1e-6);
        EXPECT_NEAR(back.z, 1, 1e-9);
    }
    kvon::Mat4d toWorld, toLocal;
    // Off the end of the road there is no direction to build a frame from, so the call refuses.
    EXPECT_FALSE(model->getLocalTransforms(length + 10, toWorld, toLocal));
}

// The outline of a 10 m road between two stations: a closed ring 5 m either
// side of the centreline, left edge first, whichever way the stations come;
// none off the road.
TEST(DesignRoadModel, OutlineBetweenTwoStations)
{
    QTemporaryDir dir;
    DrawnRoad drawn;
    const auto model = tenMetreRoad(dir, drawn);
    ASSERT_TRUE(model);
    const double length = model->getRoadGeometry()->getLength();

    // Along the eastward leg: 50 m by 10 m, its first point 5 m north of
    // the centreline at station 10.
    for (const auto& range : {std::pair<double, double>(10, 60), std::pair<double, double>(60, 10)}) {
        SCOPED_TRACE(range.first);
        // Both orders must give the same ring, starting at the lower station, so the checks below
        // never look at which order was used.
        const auto outline = model->getStationRangeOutline(range.first, range.second);
        ASSERT_TRUE(outline);
        // A point at each metre from station 10 to 60 gives 51 on each edge, and the repeated
        // first point closes the ring: 103 in all.
        ASSERT_EQ(outline->point_count(), 2u * 51u + 1u);
        const Vec3d first = outline->GetPoint(0), closing = outline->GetPoint(outline->point_count() - 1);
        EXPECT_EQ(first, closing);
        Vec3d centre;
        ASSERT_TRUE(model->centrelinePoint(10, centre));
        EXPECT_NEAR(first.x, centre.x, 1e-6);
        EXPECT_NEAR(first.y, centre.y + 5.0, 1e-6);
        EXPECT_NEAR(first.z, centre.z, 1e-9);
        // 50 m along the road times the 10 m width gives 500 square metres.
        EXPECT_NEAR(outline->PolygonArea(0), 500.0, 1e-6);
        EXPECT_LT(outline->PolygonSignedArea(0), 0.0) << "left edge out, right edge back: clockwise";
    }
    // Round the corner every edge point still lies 5 m from the road.
    const auto bend = model->getStationRangeOutline(250, 350);
    ASSERT_TRUE(bend);
    for (size_t i = 0; i < bend->point_count(); ++i) {
        const Vec3d p = bend->GetPoint(i);
        kvon::ModelCore::HorizLocation at;
        // The offset from the centreline has a different sign on each side, hence the absolute
        // value. The 5 cm tolerance leaves room for the ring's points around the corner.
        ASSERT_TRUE(model->horizontalGeometry()->getGeomDataNearPoint(p, at));
        EXPECT_NEAR(std::abs(at.offset), 5.0, 0.05) << i;
    }
    // A range partly past the end gives no outline at all, not one cut off at the end of the road.
    EXPECT_FALSE(model->getStationRangeOutline(length - 1, length + 5));
    EXPECT_FALSE(model->getStationRangeOutline(NAN, 20));
}

// The road's class: the row's function, the design speed along the road
// where it has one, else the row's speed; a class without those columns,
// or a speed that is no number above 0, gives none.
TEST(DesignRoadModel, TheRoadClassIsTheRowsFunctionAndTheSpeedAtTheStation)
{
    struct Case {
        const char* name;
        // When false the class has neither column, and the function and row speed of the case are
        // not used.
        bool columns;
        const wchar_t* function;
        double rowSpeed;
        std::vector<std::pair<double, double>> speeds; // (station, km/h)
        double station;
        const wchar_t* wantType;
        double wantKmh;
    };
    const double nan = std::nan("");
    // A speed holds from its station up to the next one. With 50 at station 0 and 80 at 150,
    // station 100 gives 50 and station 200 gives 80, both ahead of the row's 70. NaN and -30 in
    // the row come out as 0.
    const Case cases[] = {
        {"row only", true, L"Collector", 70.0, {}, 100.0, L"Collector", 70.0},
        {"speeds over the row", true, L"Arterial", 70.0, {{0.0, 50.0}, {150.0, 80.0}}, 100.0, L"Arterial", 50.0},
        {"the next speed's stretch", true, L"Arterial", 70.0, {{0.0, 50.0}, {150.0, 80.0}}, 200.0, L"Arterial", 80.0},
        {"a speed that is no number", true, L"Local", nan, {}, 10.0, L"Local", 0.0},
        {"a negative speed", true, L"Local", -30.0, {}, 10.0, L"Local", 0.0},
        {"no such columns", false, nullptr, 0.0, {}, 10.0, L"", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        std::vector<fdo::ColumnDef> columns;
        if (c.columns)
            columns = {{kvon::Road::_Function(), fdo::DataType_String},
                       {kvon::Road::_MaxSpeed(), fdo::DataType_Double}};
        // A new database for each case, because the class is always called Road and its columns
        // differ.
        const DrawnRoad drawn = drawLRoad(dir, columns);
        ASSERT_TRUE(drawn.db && drawn.road.isValid());
        if (c.columns) {
            // Skipped for a class without the columns, where there would be nowhere to store the
            // values.
            kvon::CityObject row(drawn.db.get(), drawn.roadClass);
            ASSERT_TRUE(row.queryID(drawn.road.featureID));
            row.set(kvon::Road::_Function(), fdo::Value(std::wstring(c.function)));
            row.set(kvon::Road::_MaxSpeed(), fdo::Value(c.rowSpeed));
            ASSERT_TRUE(row.update());
        }
        const ClassFeatureID definition =
            kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(drawn.db.get(), drawn.road);
        auto* cache = ModelCore::CacheManager::Instance();
        const int64_t ctx = ModelCore::CacheManager::GenerateContext(drawn.db.get());
        cache->registerSession(ctx, drawn.db.get());
        kvon::DesignRoadModel::RegisterRoadModelFactory();
        const auto model = cache->getFeatureAs<ModelCore::IRoadModel>(ctx, definition);
        kvon::DesignRoadModel::UnregisterRoadModelFactory();
        cache->unregisterSession(ctx);
        ASSERT_TRUE(model);
        // The speeds are set after the model was made, on the constraint manager it holds, so
        // roadClass has to look them up when it is called.
        for (const auto& [station, kmh] : c.speeds)
            model->constraintManager()->designSpeeds().setSpeed(station, kmh);
        const ModelCore::RoadClass got = model->roadClass(c.station);
        // With no such column the type is an empty string and the speed 0, so a caller gets a
        // usable value and no error.
        EXPECT_EQ(got.roadType, c.wantType);
        EXPECT_DOUBLE_EQ(got.designSpeedKmh, c.wantKmh);
    }
}
