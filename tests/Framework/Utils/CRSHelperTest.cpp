#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Utils/CRSHelper.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <cmath>

using kvon::CRSHelper;
using kvon::LocalCS;
using kvon::SRSCoordSys;
using kvon::Vec3d;

namespace {

constexpr double kCrsUsFoot = 1200.0 / 3937.0;

// A point of the sample model (UTM zone 33N, metres).
const Vec3d kCrsSamplePoint(500010.0, 5500020.0, 12.0);

void expectNearPoint(const Vec3d& actual, const Vec3d& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Longitude and latitude to 1e-9 degrees (0.1 mm), height to a micrometre.
void expectNearLL(const Vec3d& actual, const Vec3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

Vec3d crsWorldOf(const Vec3d& ll)
{
    Vec3d world = ll;
    kvon::GlobeMath::LL2Geocentric(world);
    return world;
}

// The view of DocumentViewFixture over the sample model, whose database
// system may be replaced before the model opens. Its scene is earth-centred
// unless the test says otherwise (a helper reads that when it is made).
class CrsViewFixture : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        ASSERT_TRUE(view && view->GetGC());
        view->GetGC()->setGeocentric(true);
    }

    void prepareDatabase(kvon::Database& db) override
    {
        if (!databaseSystem.empty()) {
            ASSERT_TRUE(db.SetMetaValue("CoordinateSystem", databaseSystem));
        }
    }

    std::wstring databaseSystem;
};

// The same model, placed in a local engineering system: nothing relates it
// to longitude and latitude.
class CrsArbitraryDbFixture : public CrsViewFixture {
protected:
    CrsArbitraryDbFixture() { databaseSystem = L"XY-M"; }
};

TEST_F(CrsViewFixture, SystemsComeFromTheModelOfTheView)
{
    const CRSHelper forView(view);
    ASSERT_TRUE(forView.DatabaseCRS());
    EXPECT_EQ(forView.DatabaseCRS()->GetCode(), L"EPSG:32633");
    EXPECT_EQ(forView.UserCRS(), nullptr);

    // The default helper takes the active document view; it reads the user
    // system when it is made.
    model->setUserCS(SRSCoordSys::Create(L"EPSG:2263"));
    const CRSHelper forActiveView;
    ASSERT_TRUE(forActiveView.UserCRS());
    EXPECT_EQ(forActiveView.UserCRS()->GetCode(), L"EPSG:2263");
    EXPECT_EQ(forActiveView.DatabaseCRS()->GetCode(), L"EPSG:32633");
    EXPECT_EQ(forView.UserCRS(), nullptr);

    // Without a model there is no database system: its steps fail rather
    // than pass the point off as longitude and latitude.
    const CRSHelper withoutView(nullptr);
    EXPECT_EQ(withoutView.DatabaseCRS(), nullptr);
    Vec3d out;
    EXPECT_FALSE(withoutView.TransformDB2LL(kCrsSamplePoint, out));
    EXPECT_EQ(out, kCrsSamplePoint);
    EXPECT_FALSE(withoutView.TransformDB2World(Vec3d(15.0, 50.0, 3.0), out));
}

TEST_F(CrsViewFixture, LongitudeLatitudeToWorldAndBack)
{
    const CRSHelper helper(view);
    const Vec3d places[] = {{15.0, 49.6, 250.0}, {-73.9, 40.7, -12.0}, {179.5, -45.0, 0.0}, {0.0, 89.99, 1000.0}};
    for (const Vec3d& ll : places) {
        SCOPED_TRACE(testing::Message() << ll.x << " " << ll.y << " " << ll.z);
        Vec3d p = ll;
        ASSERT_TRUE(helper.TransformLL2World(p, p)); // in place
        EXPECT_EQ(p, crsWorldOf(ll));
        ASSERT_TRUE(helper.TransformWorld2LL(p, p));
        expectNearLL(p, ll);
    }
}

TEST_F(CrsViewFixture, DatabaseToWorldGoesThroughLongitudeLatitude)
{
    const CRSHelper helper(view);
    Vec3d ll;
    ASSERT_TRUE(helper.TransformDB2LL(kCrsSamplePoint, ll));
    EXPECT_NEAR(ll.x, 15.0, 0.001); // the central meridian of zone 33
    EXPECT_NEAR(ll.y, 49.65, 0.01);
    EXPECT_EQ(ll.z, 12.0);
    Vec3d db;
    ASSERT_TRUE(helper.TransformLL2DB(ll, db));
    expectNearPoint(db, kCrsSamplePoint, 1e-6);

    Vec3d world;
    ASSERT_TRUE(helper.TransformDB2World(kCrsSamplePoint, world));
    expectNearPoint(world, crsWorldOf(ll), 1e-6);
    ASSERT_TRUE(helper.TransformWorld2DB(world, db));
    expectNearPoint(db, kCrsSamplePoint, 1e-6);

    // A failed step answers false.
    Vec3d broken(std::nan(""), 5500000.0, 0.0);
    EXPECT_FALSE(helper.TransformDB2World(broken, world));
    EXPECT_FALSE(helper.TransformWorld2DB(broken, db));
}

// A local engineering system has no transform to longitude and latitude:
// every step through the database side says so instead of passing the
// model's own coordinates off as degrees.
TEST_F(CrsArbitraryDbFixture, WithoutATransformToLongitudeLatitudeDatabaseStepsFail)
{
    CRSHelper helper(view);
    ASSERT_TRUE(helper.DatabaseCRS());
    EXPECT_TRUE(helper.DatabaseCRS()->IsArbitrary());

    const Vec3d p(10.0, 50.0, 5.0);
    Vec3d out;
    EXPECT_FALSE(helper.TransformDB2LL(p, out));
    EXPECT_EQ(out, p) << "the output holds the input";
    EXPECT_FALSE(helper.TransformLL2DB(p, out));
    EXPECT_FALSE(helper.TransformDB2World(p, out));
    EXPECT_FALSE(helper.TransformWorld2DB(crsWorldOf(p), out));
    EXPECT_FALSE(helper.TransformLocal2DB(nullptr, crsWorldOf(p), out));
    LocalCS frame;
    EXPECT_FALSE(helper.TransformDB2Local(&frame, p, out));
    // Steps that do not touch the database system still work.
    EXPECT_TRUE(helper.TransformLL2World(p, out));
}

TEST(CRSHelperWithoutView, DatabaseStepsFailAndUserSideIsLongitudeLatitude)
{
    CRSHelper helper(nullptr);
    EXPECT_FALSE(helper.DatabaseCRS());
    const Vec3d ll(15.0, 49.6, 12.0);
    Vec3d out;
    EXPECT_FALSE(helper.TransformDB2LL(ll, out));
    EXPECT_FALSE(helper.TransformDB2World(ll, out));
    Vec3d world;
    ASSERT_TRUE(helper.TransformUser2World(ll, world, false));
    ASSERT_TRUE(helper.TransformWorld2User(world, out, false));
    expectNearLL(out, ll);
}

TEST_F(CrsViewFixture, DatabaseToLocalAnchorsAnUninitialisedFrame)
{
    CRSHelper helper(view);
    Vec3d out;
    EXPECT_FALSE(helper.TransformDB2Local(nullptr, kCrsSamplePoint, out));

    LocalCS frame;
    ASSERT_TRUE(helper.TransformDB2Local(&frame, kCrsSamplePoint, out));
    ASSERT_TRUE(frame.isInitialized());
    expectNearPoint(out, Vec3d(), 1e-6);
    Vec3d world;
    ASSERT_TRUE(helper.TransformDB2World(kCrsSamplePoint, world));
    expectNearPoint(frame.local2WorldPoint(Vec3d()), world, 1e-6);

    // The frame stays where it is: 100 m east on the grid is about 100 m
    // east on the ground (scale 0.9996 on the central meridian).
    const Vec3d east = kCrsSamplePoint + Vec3d(100.0, 0.0, 0.0);
    ASSERT_TRUE(helper.TransformDB2Local(&frame, east, out));
    EXPECT_NEAR(out.x, 100.04, 0.01);
    EXPECT_NEAR(out.y, 0.0, 0.01);
    EXPECT_NEAR(out.z, 0.0, 0.01);

    // And back, through the frame or, without one, from the world point.
    Vec3d db;
    ASSERT_TRUE(helper.TransformLocal2DB(&frame, out, db));
    expectNearPoint(db, east, 1e-6);
    ASSERT_TRUE(helper.TransformLocal2DB(nullptr, world, db));
    expectNearPoint(db, kCrsSamplePoint, 1e-6);
}

TEST_F(CrsViewFixture, UserSystemInFeet)
{
    model->setUserCS(SRSCoordSys::Create(L"EPSG:2263")); // New York Long Island, US feet
    CRSHelper helper(view);
    ASSERT_TRUE(helper.UserCRS());
    const Vec3d world = crsWorldOf(Vec3d(-73.9, 40.7, 10.0));

    Vec3d inFeet, inMetres;
    ASSERT_TRUE(helper.TransformWorld2User(world, inFeet, false));
    ASSERT_TRUE(helper.TransformWorld2User(world, inMetres, true));
    EXPECT_NEAR(inFeet.x, 1011978.47, 0.5);
    EXPECT_NEAR(inFeet.y, 194318.16, 0.5);
    EXPECT_NEAR(inFeet.z, 10.0 / kCrsUsFoot, 1e-6);
    EXPECT_EQ(inMetres.x, inFeet.x);
    EXPECT_EQ(inMetres.y, inFeet.y);
    EXPECT_NEAR(inMetres.z, 10.0, 1e-6);

    // Back: the flag says how the input's z is to be read.
    Vec3d out;
    ASSERT_TRUE(helper.TransformUser2World(inMetres, out, true));
    expectNearPoint(out, world, 1e-5);
    ASSERT_TRUE(helper.TransformUser2World(inFeet, out, false));
    expectNearPoint(out, world, 1e-5);

    // Through a local frame at the point; a null frame gives the world point.
    LocalCS frame;
    frame.initialize(world);
    ASSERT_TRUE(helper.TransformLocal2User(&frame, Vec3d(0.0, 0.0, 1.0), out, true));
    EXPECT_NEAR(out.x, inMetres.x, 1e-4);
    EXPECT_NEAR(out.z, 11.0, 1e-6);
    ASSERT_TRUE(helper.TransformUser2Local(&frame, inMetres, out, true));
    expectNearPoint(out, Vec3d(), 1e-5);
    ASSERT_TRUE(helper.TransformUser2Local(nullptr, inFeet, out, false));
    expectNearPoint(out, world, 1e-5);
}

// No user system, or one that nothing relates to the earth: the user side
// is longitude and latitude, and the height stays in metres either way.
TEST_F(CrsViewFixture, WithoutATransformToTheUserSystemUserPointsAreLongitudeLatitude)
{
    const Vec3d ll(15.0, 49.65, 20.0);
    const Vec3d world = crsWorldOf(ll);
    for (const wchar_t* code : {L"", L"XY-FT"}) {
        SCOPED_TRACE(testing::Message() << "user system '" << QString::fromWCharArray(code).toStdString() << "'");
        model->setUserCS(*code ? SRSCoordSys::Create(code) : nullptr);
        CRSHelper helper(view);
        EXPECT_EQ(helper.UserCRS() != nullptr, *code != 0);
        for (bool elevationInMeters : {false, true}) {
            Vec3d out;
            ASSERT_TRUE(helper.TransformWorld2User(world, out, elevationInMeters));
            expectNearLL(out, ll);
            ASSERT_TRUE(helper.TransformUser2World(ll, out, elevationInMeters));
            EXPECT_EQ(out, world);
            ASSERT_TRUE(helper.TransformUser2Local(nullptr, ll, out, elevationInMeters));
            EXPECT_EQ(out, world);
        }
    }
}

// The scene drawn in the model's own coordinates (the canvas is not
// geocentric): world points are database points, and every step that leads
// to longitude, latitude or the user system starts from them.
TEST_F(CrsViewFixture, InAProjectedSceneWorldPointsAreDatabasePoints)
{
    view->GetGC()->setGeocentric(false);
    CRSHelper helper(view);
    Vec3d out;
    ASSERT_TRUE(helper.TransformDB2World(kCrsSamplePoint, out));
    EXPECT_EQ(out, kCrsSamplePoint);
    ASSERT_TRUE(helper.TransformWorld2DB(kCrsSamplePoint, out));
    EXPECT_EQ(out, kCrsSamplePoint);

    Vec3d ll, expectedLL;
    ASSERT_TRUE(helper.TransformDB2LL(kCrsSamplePoint, expectedLL));
    ASSERT_TRUE(helper.TransformWorld2LL(kCrsSamplePoint, ll));
    expectNearLL(ll, expectedLL);
    ASSERT_TRUE(helper.TransformLL2World(ll, out));
    expectNearPoint(out, kCrsSamplePoint, 1e-6);

    // Without a user system the user side is longitude and latitude.
    EXPECT_TRUE(helper.UserIsGeographic());
    ASSERT_TRUE(helper.TransformWorld2User(kCrsSamplePoint, out, true));
    expectNearLL(out, expectedLL);
    ASSERT_TRUE(helper.TransformUser2World(expectedLL, out, true));
    expectNearPoint(out, kCrsSamplePoint, 1e-6);

    // The model's own system as the user's: the same numbers; one in feet
    // converts the plan coordinates and, on request, keeps heights in metres.
    model->setUserCS(SRSCoordSys::Create(L"EPSG:32633"));
    const CRSHelper utm(view);
    EXPECT_FALSE(utm.UserIsGeographic());
    ASSERT_TRUE(utm.TransformWorld2User(kCrsSamplePoint, out, true));
    expectNearPoint(out, kCrsSamplePoint, 1e-6);
    model->setUserCS(SRSCoordSys::Create(L"+proj=utm +zone=33 +datum=WGS84 +units=us-ft +type=crs"));
    const CRSHelper feet(view);
    ASSERT_TRUE(feet.UserCRS());
    EXPECT_FALSE(feet.UserIsGeographic());
    Vec3d inFeet, inMetres;
    ASSERT_TRUE(feet.TransformWorld2User(kCrsSamplePoint, inFeet, false));
    ASSERT_TRUE(feet.TransformWorld2User(kCrsSamplePoint, inMetres, true));
    EXPECT_NEAR(inFeet.x, kCrsSamplePoint.x / kCrsUsFoot, 1e-3);
    EXPECT_NEAR(inFeet.z, kCrsSamplePoint.z / kCrsUsFoot, 1e-6);
    EXPECT_NEAR(inMetres.z, kCrsSamplePoint.z, 1e-6);
    ASSERT_TRUE(feet.TransformUser2World(inMetres, out, true));
    expectNearPoint(out, kCrsSamplePoint, 1e-5);

    // A local frame at a database point keeps the scene's axes.
    LocalCS frame(LocalCS::Axes::World);
    ASSERT_TRUE(helper.TransformDB2Local(&frame, kCrsSamplePoint, out));
    expectNearPoint(out, Vec3d(), 1e-9);
    ASSERT_TRUE(helper.TransformDB2Local(&frame, kCrsSamplePoint + Vec3d(100.0, 0.0, 0.0), out));
    expectNearPoint(out, Vec3d(100.0, 0.0, 0.0), 1e-9);
    ASSERT_TRUE(helper.TransformLocal2DB(&frame, out, out));
    expectNearPoint(out, kCrsSamplePoint + Vec3d(100.0, 0.0, 0.0), 1e-9);
}

// A projected scene of a model in a local engineering system: the model's
// own coordinates are all there is, and the user side shows them.
TEST_F(CrsArbitraryDbFixture, InAProjectedSceneTheUserSideKeepsTheModelsCoordinates)
{
    view->GetGC()->setGeocentric(false);
    const CRSHelper helper(view);
    const Vec3d p(10.0, 50.0, 5.0);
    Vec3d out;
    EXPECT_FALSE(helper.UserIsGeographic());
    ASSERT_TRUE(helper.TransformDB2World(p, out));
    EXPECT_EQ(out, p);
    ASSERT_TRUE(helper.TransformWorld2User(p, out, false));
    EXPECT_EQ(out, p);
    ASSERT_TRUE(helper.TransformUser2World(p, out, false));
    EXPECT_EQ(out, p);
    EXPECT_FALSE(helper.TransformWorld2LL(p, out));
}

} // namespace
