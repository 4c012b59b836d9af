// A roundabout keeps its roundel and arms as the record of its junction row:
// manipulator edits are stored by its updater and read back from the file,
// refused values leave the row alone, and a junction converts between
// intersection and roundabout in its rows.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IRoundaboutArmManip.h>
#include <Oriv_ModelCore/IRoundaboutModel.h>
#include <Oriv_ModelCore/IRoundaboutRoundelManip.h>
#include <Oriv_TransportationModel/IntersectionModel.h>
#include <Oriv_TransportationModel/RoundaboutModel.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace roundaboutmodeltest {

namespace mc = kvon::ModelCore;
using kvon::ClassFeatureID;
using kvon::Vec3d;

constexpr double kPi = 3.14159265358979323846;
const Vec3d kCentre(500, 600, 12);

// Each test runs against a fresh database file in its own temporary directory, with a cache
// session registered for it. The members are shared state: db and ctx belong together and change
// on reopening, and id names the junction that reread() and storedRecord() work on. make() sets id
// itself; a test that creates a junction in another way has to set id before it calls either
// helper.
class RoundaboutModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        open(true);
        // This is the one factory the fixture registers, and the tests load both intersections and
        // roundabouts after it. It stays registered while a test closes and reopens the file,
        // because close() and open() leave it alone.
        kvon::IntersectionModel::RegisterFeatureFactory();
    }
    void TearDown() override
    {
        kvon::IntersectionModel::UnregisterFeatureFactory();
        close();
    }
    // Creating and opening use the same file name, so open(false) after close() finds the rows
    // written earlier in the test.
    void open(bool create)
    {
        QString error;
        const std::wstring path = dir.filePath(QStringLiteral("R.sqlite")).toStdWString();
        db = create ? kvon::Database::Create(path, L"EPSG:32633", &error) : kvon::Database::Open(path, &error);
        ASSERT_TRUE(db) << error.toStdString();
        // The context is generated anew for each opened database, so a value of ctx copied before
        // a reopening must not be used after it.
        ctx = mc::CacheManager::GenerateContext(db.get());
        cache()->registerSession(ctx, db.get());
    }
    void close()
    {
        // GoogleTest runs TearDown even when SetUp ended in a fatal failure, so there may be no
        // database to close.
        if (!db)
            return;
        // The order matters: the cache was given a plain pointer to the database, so its features
        // and its session have to go before db.reset() destroys what they point to.
        cache()->clearCache(ctx);
        cache()->unregisterSession(ctx);
        db.reset();
    }
    static mc::CacheManager* cache() { return mc::CacheManager::Instance(); }
    // Unit vector in plan, counted anticlockwise from the x axis: 0 gives (1, 0), 90 gives (0, 1).
    static Vec3d heading(double degrees)
    {
        return Vec3d(std::cos(degrees * kPi / 180.0), std::sin(degrees * kPi / 180.0), 0.0);
    }
    // Builds a roundabout at kCentre with one arm for each angle. The empty braces leave the
    // roundel to its defaults, which the tests find to be a circle of 15, an apron of 10 and an
    // island of 8.
    std::shared_ptr<kvon::RoundaboutModel> make(std::initializer_list<double> angles, double length = 80.0)
    {
        std::vector<kvon::RoundaboutModel::ArmSpec> arms;
        for (double a : angles) {
            kvon::RoundaboutModel::ArmSpec spec;
            spec.direction = heading(a);
            spec.length = length;
            arms.push_back(spec);
        }
        QString error;
        auto model = kvon::RoundaboutModel::Create(db.get(), ctx, kCentre, arms, {}, &error);
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one. A failed creation therefore reaches the caller as null, and
        // id keeps its former value.
        EXPECT_TRUE(model) << error.toStdString();
        if (model)
            id = model->id();
        return model;
    }
    // T is the interface the caller expects; a test that has turned the row back into an
    // intersection asks for that one instead.
    template <typename T = mc::IRoundaboutModel>
    std::shared_ptr<T> reread()
    {
        // Without this removal the cache could hand back the very object the test has just edited,
        // and the checks would say nothing about the row.
        cache()->removeFeatureFromCache(ctx, id);
        return cache()->getFeatureAs<T>(ctx, id);
    }
    // Reads the junction's text straight from its table, past the cache and the model, so that two
    // calls can be compared to show that a refused edit wrote nothing.
    std::wstring storedRecord() const
    {
        kvon::DatabaseTable table(db.get(), id.classID);
        EXPECT_TRUE(table.queryID(id.featureID));
        return table.get(kvon::IntersectionModel::_JunctionData()).AsString();
    }
    // Height is left out on purpose: radii and blend distances are measured in plan, also when the
    // roundel's plane is tilted.
    static double planDistance(const Vec3d& a, const Vec3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

    QTemporaryDir dir;
    std::unique_ptr<kvon::Database> db;
    int64_t ctx = 0;
    ClassFeatureID id;
};

// Edits stay pending until apply(): changeState() reports them before it and none after it. Two
// rounds are applied, one for the geometry and one for the texts, and then the file is closed and
// reopened so that the values can come from nowhere but the database.
TEST_F(RoundaboutModelTest, ItsRoundelAndArmsAreStoredByTheUpdaterAndReadBackAfterReopening)
{
    auto model = make({0.0, 120.0, 240.0});
    ASSERT_TRUE(model);
    EXPECT_EQ(model->junctionKind(), 1);
    mc::IRoundaboutRoundelManip* roundel = model->roundelManip();
    mc::IRoundaboutArmManip* arms = model->armManip();
    mc::IRoundaboutModel::Updater* updater = model->updater();
    EXPECT_FALSE(updater->changeState()->hasChanges());

    ASSERT_TRUE(roundel->setIcdRadius(17.0));
    ASSERT_TRUE(roundel->setPlaneSlope(0.02));
    ASSERT_TRUE(roundel->setPlaneBearing(-90.0)); // kept in [0, 360)
    // The centre is given in world coordinates but read back below as an offset from the
    // junction's point: 502 - 500 = 2 and 599 - 600 = -1, with the height at 12 + 0.5 = 12.5.
    ASSERT_TRUE(roundel->setCentre(Vec3d(kCentre.x + 2.0, kCentre.y - 1.0, kCentre.z + 0.5)));
    // The point is left at zero and only the distance of 30 is filled in; that distance is what
    // blendDistance(1) returns after reloading.
    ASSERT_TRUE(arms->setBlendPoint(1, {Vec3d(), 30.0}));
    EXPECT_TRUE(updater->changeState()->hasChanges());
    ASSERT_TRUE(updater->apply());
    EXPECT_FALSE(updater->changeState()->hasChanges());
    // The junction's texts are changes of their own; an empty text is none.
    ASSERT_TRUE(model->setAttribute("Name", L"Ring \u00e9"));
    ASSERT_TRUE(model->setAttribute("Tag", L"gone"));
    // Setting a text and then emptying it before apply() is accepted; after reloading, the key
    // reads as an empty text.
    ASSERT_TRUE(model->setAttribute("Tag", L""));
    // An empty key is refused, unlike an empty value.
    EXPECT_FALSE(model->setAttribute("", L"no key"));
    EXPECT_TRUE(updater->changeState()->hasChanges());
    ASSERT_TRUE(updater->apply());

    close();
    open(false);
    const auto loaded = reread();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->junctionKind(), 1);
    mc::IRoundaboutModel::Roundel* r = loaded->roundel();
    EXPECT_DOUBLE_EQ(r->icdRadius(), 17.0);
    EXPECT_DOUBLE_EQ(r->planeSlope(), 0.02);
    EXPECT_DOUBLE_EQ(r->planeBearing(), 270.0);
    EXPECT_NEAR(r->centreOffset().x, 2.0, 1e-9);
    EXPECT_NEAR(r->centreOffset().y, -1.0, 1e-9);
    EXPECT_NEAR(r->centre().z, kCentre.z + 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(loaded->arms()->blendDistance(1), 30.0);
    EXPECT_EQ(loaded->arms()->count(), 3);
    EXPECT_EQ(loaded->attribute("Name"), L"Ring \u00e9");
    EXPECT_EQ(loaded->attribute("Tag"), L"");
    // The row's geometry is the outline round all arms: each arm's four
    // corners and the circle between them.
    kvon::DatabaseTable table(db.get(), id.classID);
    ASSERT_TRUE(table.queryID(id.featureID));
    kvon::GeometryBuffer outline;
    ASSERT_TRUE(table.getGeometryBuffer(outline));
    // Twelve corners for three arms and more than ten points for each of the three gaps between
    // them, so more than 42 in all.
    EXPECT_GT(outline.point_count(), 3u * 4u + 3u * 10u);
}

// As the program converts a crossing of two roads (arms of 30 m): a roundel
// of radius 13 (apron 8, island 6: a roadway of 5 m, one lane) in rows of
// its own. Hand-worked: an inscribed circle may grow until each arm's blend
// point is 1 m inside its road's end, 29 - 1 = 28, and shrink until the
// island is 0.1 across, 13 - 6 + 0.1 = 7.1; a circle of 20 keeps the roadway
// and apron (apron 15, island 13) and moves each blend point out with it
// (20 + 7 = 27); two lanes of 5 m widen the roadway inwards to 10 (apron
// 10, island 8), and a third would still fit, a fourth not.
TEST_F(RoundaboutModelTest, AConvertedCrossingTakesAFortyMetreCircleAndWidensItsRoadwayForTwoLanes)
{
    std::vector<kvon::IntersectionModel::ArmSpec> arms;
    for (double a : {0.0, 90.0, 180.0, 270.0})
        arms.push_back({heading(a), 3.6, 30.0, ClassFeatureID()});
    QString error;
    auto crossing = kvon::IntersectionModel::Create(db.get(), ctx, kCentre, arms, 10.0, &error);
    ASSERT_TRUE(crossing) << error.toStdString();
    // The junction was not built by make(), so id is set here for reread() and for the table query
    // further down.
    id = crossing->id();
    ASSERT_TRUE(crossing->typeConverter()->convert(true));
    auto model = reread();
    ASSERT_TRUE(model);
    // r and m belong to the same model, so r shows what m has set at once, before apply() writes
    // it.
    mc::IRoundaboutModel::Roundel* r = model->roundel();
    mc::IRoundaboutRoundelManip* m = model->roundelManip();
    EXPECT_DOUBLE_EQ(r->icdRadius(), 13.0);
    EXPECT_DOUBLE_EQ(r->apronRadius(), 8.0);
    EXPECT_DOUBLE_EQ(r->islandRadius(), 6.0);
    EXPECT_EQ(r->circulatingLanes(), 1);
    EXPECT_NEAR(r->icdRadiusRange().first, 7.1, 1e-9);
    EXPECT_NEAR(r->icdRadiusRange().second, 28.0, 1e-9);

    // Just over the upper limit of 28. The refusal leaves the radius at 13, from which the next
    // step grows by 7: apron 8 + 7 = 15, island 6 + 7 = 13.
    EXPECT_FALSE(m->setIcdRadius(28.01));
    ASSERT_TRUE(m->setIcdRadius(20.0));
    EXPECT_DOUBLE_EQ(r->apronRadius(), 15.0);
    EXPECT_DOUBLE_EQ(r->islandRadius(), 13.0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(model->arms()->blendDistance(i), 27.0, 1e-9) << i;
    // On a circle of 20, three lanes of 5 m leave an apron radius of 5, while four would use up
    // the whole 20 m.
    EXPECT_EQ(r->circulatingLanesRange(), (std::pair<int, int>{1, 3}));
    EXPECT_FALSE(m->setCirculatingLanes(4));
    EXPECT_FALSE(m->setCirculatingLanes(0));
    // The outer circle stays at 20 and the apron gives way, 20 - 2 * 5 = 10; the island keeps its
    // 2 m below the apron and comes to 8.
    ASSERT_TRUE(m->setCirculatingLanes(2));
    EXPECT_DOUBLE_EQ(r->icdRadius(), 20.0);
    EXPECT_DOUBLE_EQ(r->apronRadius(), 10.0);
    EXPECT_DOUBLE_EQ(r->islandRadius(), 8.0);
    ASSERT_TRUE(model->updater()->apply());

    const auto stored = reread();
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->roundel()->icdRadius(), 20.0);
    EXPECT_DOUBLE_EQ(stored->roundel()->apronRadius(), 10.0);
    EXPECT_EQ(stored->roundel()->circulatingLanes(), 2);
    // Its outline is round: every point on the circle but the arms' corners
    // at their blend points.
    kvon::DatabaseTable table(db.get(), id.classID);
    ASSERT_TRUE(table.queryID(id.featureID));
    kvon::GeometryBuffer outline;
    ASSERT_TRUE(table.getGeometryBuffer(outline));
    int corners = 0, round = 0;
    for (std::size_t i = 0; i < outline.point_count(); ++i) {
        const double d = planDistance(outline.GetPoint(i), kCentre);
        // A corner lies 27 m along its arm and 3.6 m to the side, so about 27.24 m from the
        // centre. The comparisons add 0 or 1 to the counters.
        corners += std::abs(d - std::hypot(27.0, 3.6)) < 1e-6;
        round += std::abs(d - 20.0) < 1e-6;
    }
    // Two corners at the blend point of each of four arms. The sum below must equal the point
    // count, so a point that is neither such a corner nor on the circle fails the test.
    EXPECT_EQ(corners, 8);
    EXPECT_GT(round, 40);
    EXPECT_EQ(std::size_t(corners + round), outline.point_count());
}

// Nothing is applied here: the geometries, grips and zones are read from the edited model while
// its changes are still pending.
TEST_F(RoundaboutModelTest, ItsGeometryFollowsTheRoundelAndTheArms)
{
    auto model = make({0.0, 90.0, 180.0, 270.0});
    ASSERT_TRUE(model);
    mc::IRoundaboutModel::Roundel* r = model->roundel();
    ASSERT_TRUE(model->roundelManip()->setPlaneSlope(0.05));
    ASSERT_TRUE(model->roundelManip()->setPlaneBearing(0.0)); // level axis north-south, rising east
    mc::RoundaboutRoundelGeometries g;
    ASSERT_TRUE(r->geometries(g));
    struct Circle {
        const char* name;
        std::shared_ptr<kvon::GeometryBuffer> buffer;
        double radius;
    };
    // Every point must lie on its circle in plan and on the tilted plane in height. At the eastern
    // edge of the outer circle, x = 515, the height is 12 + 0.05 * 15 = 12.75.
    for (const Circle& c : {Circle{"island", g.r1, 8.0}, Circle{"apron", g.r2, 10.0}, Circle{"icd", g.r3, 15.0}}) {
        ASSERT_TRUE(c.buffer) << c.name;
        for (std::size_t i = 0; i < c.buffer->point_count(); ++i) {
            const Vec3d p = c.buffer->GetPoint(i);
            EXPECT_NEAR(planDistance(p, kCentre), c.radius, 1e-9) << c.name;
            EXPECT_NEAR(p.z, kCentre.z + 0.05 * (p.x - kCentre.x), 1e-9) << c.name;
        }
    }
    // The grips sit where their values say.
    struct Grip {
        Vec3d point;
        double radius;
    };
    for (const Grip& k : {Grip{r->icdGripPoint(), 15.0}, Grip{r->apronGripPoint(), 10.0},
                          Grip{r->islandGripPoint(), 8.0}, Grip{r->slopeGripPoint(), 15.0}}) {
        EXPECT_NEAR(planDistance(k.point, kCentre), k.radius, 1e-9);
    }
    // A rise of 0.75 over a radius of 15 is reached only due east, in the direction of steepest
    // slope; the bearing grip keeps the centre's height, as points on the level axis do.
    EXPECT_NEAR(r->slopeGripPoint().z - kCentre.z, 0.05 * 15.0, 1e-9);
    EXPECT_NEAR(r->bearingGripPoint().z, kCentre.z, 1e-9);

    mc::IRoundaboutModel::Arms* arms = model->arms();
    for (int i = 0; i < arms->count(); ++i) {
        SCOPED_TRACE(i);
        mc::RoundaboutArmGeometries a;
        ASSERT_TRUE(arms->armGeometries(i, a));
        ASSERT_TRUE(a.isValid());
        // The edge runs from the circle out to the blend point and back.
        EXPECT_NEAR(planDistance(a.a1->GetPoint(0), kCentre), 15.0, 1e-6);
        EXPECT_NEAR(planDistance(a.a1->GetPoint(3), kCentre), 15.0, 1e-6);
        EXPECT_NEAR(planDistance(arms->blendPoint(i), kCentre), arms->blendDistance(i), 1e-9);
        EXPECT_GT(arms->blendDistance(i), model->constraints()->minBlendDistance());
        // The arm road ends at the roundabout: its reference station is the road's end.
        const auto line = arms->armRoad(i)->horizontalAlignment();
        double s = 0.0;
        // The arm's road is 80 m long, the default of make(), and the station found for the centre
        // is 80: stations run from the far end towards the roundabout.
        ASSERT_TRUE(line->stationAt(kCentre.x, kCentre.y, s));
        EXPECT_DOUBLE_EQ(s, 80.0);
        EXPECT_EQ(arms->roundaboutAtArmEnd(i), 1);
        const auto zone = model->zoneGeometry()->zoneOutline(1, i);
        ASSERT_TRUE(zone);
        // Between the circle (15) and the blend point (21) the arm is its zone.
        const Vec3d b = arms->blendPoint(i);
        // The factors scale the way from the centre to the blend point at 21: 0.85 * 21 = 17.85
        // lies between circle and blend point, 0.5 * 21 = 10.5 lies inside the circle and so
        // outside the arm's zone.
        EXPECT_TRUE(zone->PointInPolygon(kCentre.x + 0.85 * (b.x - kCentre.x), kCentre.y + 0.85 * (b.y - kCentre.y)));
        EXPECT_FALSE(zone->PointInPolygon(kCentre.x + 0.5 * (b.x - kCentre.x), kCentre.y + 0.5 * (b.y - kCentre.y)));
    }
    EXPECT_TRUE(model->zoneGeometry()->zoneOutline(0, -1)->PointInPolygon(kCentre.x, kCentre.y));
    // Four arms have the indices 0 to 3, so index 4 yields no outline.
    EXPECT_FALSE(model->zoneGeometry()->zoneOutline(1, 4));
    EXPECT_TRUE(model->constraints()->warningCode().empty());
}

// The stored text is taken before any attempt and compared after all of them, so a single refused
// value that still reached the row would show.
TEST_F(RoundaboutModelTest, RefusedValuesChangeNothingAndLeaveTheRowAlone)
{
    auto model = make({0.0, 120.0, 240.0});
    ASSERT_TRUE(model);
    const std::wstring before = storedRecord();
    mc::IRoundaboutModel::Roundel* r = model->roundel();
    mc::IRoundaboutRoundelManip* m = model->roundelManip();
    // The limits are read once, up front; they stay valid through the loop because each case is
    // expected to leave the model as it was.
    const auto icd = r->icdRadiusRange();
    const auto apron = r->apronRadiusRange();
    struct Case {
        const char* what;
        std::function<bool()> set;
    };
    // The lambdas run only in the loop below, one after the other on the same model. Several sit
    // right at a limit: an island equal to the apron is refused, so it has to be smaller; a blend
    // distance of 80 equals the arm's length; a centre 16 m away lies outside the circle of 15;
    // and three arms end at index 2.
    const Case cases[] = {
        {"icd above its range", [&] { return m->setIcdRadius(icd.second + 0.01); }},
        {"icd below its range", [&] { return m->setIcdRadius(icd.first - 0.01); }},
        {"apron over the ring", [&] { return m->setApronRadius(apron.second + 0.01); }},
        {"island over the apron", [&] { return m->setIslandRadius(r->apronRadius()); }},
        {"slope too steep", [&] { return m->setPlaneSlope(0.2); }},
        {"centre beyond the circle", [&] { return m->setCentre(Vec3d(kCentre.x + 16.0, kCentre.y, kCentre.z)); }},
        {"centre too high", [&] { return m->setCentre(Vec3d(kCentre.x, kCentre.y, kCentre.z + 6.0)); }},
        {"blend inside its minimum", [&] { return model->armManip()->setBlendPoint(0, {Vec3d(), 19.0}); }},
        {"blend beyond the arm", [&] { return model->armManip()->setBlendPoint(0, {Vec3d(), 80.0}); }},
        {"no such arm", [&] { return model->armManip()->setBlendPoint(3, {Vec3d(), 30.0}); }},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.set()) << c.what;
    EXPECT_FALSE(model->updater()->changeState()->hasChanges());
    EXPECT_EQ(storedRecord(), before);
    // Loaded again from the row, the circle still has its default radius.
    EXPECT_DOUBLE_EQ(reread()->roundel()->icdRadius(), 15.0);
}

// The same id is used throughout: conversion rewrites the junction in its row, and what changes is
// the interface under which the row can be loaded.
TEST_F(RoundaboutModelTest, AJunctionConvertsBetweenIntersectionAndRoundaboutInItsRows)
{
    std::vector<kvon::IntersectionModel::ArmSpec> arms;
    for (double a : {90.0, 210.0, 330.0})
        arms.push_back({heading(a), 3.6, 60.0, ClassFeatureID()});
    QString error;
    auto intersection = kvon::IntersectionModel::Create(db.get(), ctx, kCentre, arms, 10.0, &error);
    ASSERT_TRUE(intersection) << error.toStdString();
    id = intersection->id();
    // The region's id is taken now because the conversion removes its row, and the check below
    // needs an id to look for.
    const ClassFeatureID region = intersection->regionManip()->regionId(0);
    ASSERT_TRUE(region.isValid());
    ASSERT_TRUE(intersection->typeConverter());
    EXPECT_FALSE(intersection->typeConverter()->convert(false)); // it is no roundabout
    ASSERT_TRUE(intersection->typeConverter()->convert(true));

    const auto roundabout = reread();
    ASSERT_TRUE(roundabout);
    EXPECT_EQ(roundabout->arms()->count(), 3);
    EXPECT_NEAR(roundabout->referencePoint().x, kCentre.x, 1e-9);
    kvon::DatabaseTable regions(db.get(), region.classID);
    EXPECT_FALSE(regions.queryID(region.featureID)) << "the regions went with the intersection";

    ASSERT_TRUE(roundabout->typeConverter()->convert(false));
    // The row holds an intersection again, so it is asked for by that interface; it has one region
    // for each of its three arms.
    const auto back = reread<mc::IIntersectionModel>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->regionReader()->regionCount(), 3);
    EXPECT_TRUE(back->regionReader()->region(0)->hasRadius);

    // Arms too short for any roundel: refused, the intersection stays.
    std::vector<kvon::IntersectionModel::ArmSpec> stubs;
    for (double a : {0.0, 120.0, 240.0})
        stubs.push_back({heading(a), 3.6, 12.0, ClassFeatureID()});
    auto small = kvon::IntersectionModel::Create(db.get(), ctx, Vec3d(900, 900, 0), stubs, 3.0, &error);
    ASSERT_TRUE(small) << error.toStdString();
    // From here the helpers work on the small junction, not on the one converted above.
    id = small->id();
    const std::wstring before = storedRecord();
    EXPECT_FALSE(small->typeConverter()->convert(true));
    // A refused conversion must leave the stored text as it was, and the row must still load as an
    // intersection.
    EXPECT_EQ(storedRecord(), before);
    EXPECT_TRUE(reread<mc::IIntersectionModel>());
}

} // namespace roundaboutmodeltest
