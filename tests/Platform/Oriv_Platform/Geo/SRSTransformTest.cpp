#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace kvon;

namespace {

std::shared_ptr<SRSTransform> tfBetween(const wchar_t* from, const wchar_t* to)
{
    return SRSTransform::Create(SRSCoordSys::Create(from), SRSCoordSys::Create(to));
}

TEST(SRSTransform, KnownProjectedCoordinates)
{
    struct Case {
        const wchar_t* target;
        double lon, lat;
        double x, y;
    };
    const Case cases[] = {
        // Web mercator: x = R * lon, y = R * ln(tan(pi/4 + lat/2)), R = 6378137 m.
        {L"EPSG:3857", 10.0, 50.0, 1113194.9079327357, 6446275.841017158},
        {L"EPSG:3857", 0.0, 0.0, 0.0, 0.0},
        {L"EPSG:3857", -180.0, 0.0, -20037508.342789244, 0.0},
        // UTM: the central meridian lies at easting 500 km, the equator at
        // northing 0 (north) or 10000 km (south).
        {L"EPSG:32633", 15.0, 0.0, 500000.0, 0.0},
        {L"EPSG:32633", 15.0, 52.0, 500000.0, 5761038.2126},
        {L"EPSG:32719", -69.0, 0.0, 500000.0, 10000000.0},
    };
    for (const Case& c : cases) {
        const auto toProjected = tfBetween(L"LL84", c.target);
        ASSERT_TRUE(toProjected);
        Vec3d p(c.lon, c.lat, 12.5);
        ASSERT_TRUE(toProjected->Transform(p));
        EXPECT_NEAR(p.x, c.x, 1e-4) << c.lon << " " << c.lat;
        EXPECT_NEAR(p.y, c.y, 1e-4) << c.lon << " " << c.lat;
        EXPECT_EQ(p.z, 12.5) << "heights pass through plan transformations";

        const auto back = tfBetween(c.target, L"LL84");
        ASSERT_TRUE(back);
        ASSERT_TRUE(back->Transform(p));
        EXPECT_NEAR(p.x, c.lon, 1e-9);
        EXPECT_NEAR(p.y, c.lat, 1e-9);
    }
}

// A projected system has no height axis of its own: its heights are in its
// plan unit, geographic heights in metres.
TEST(SRSTransform, HeightsFollowTheUnitOfTheSystems)
{
    constexpr double usFoot = 1200.0 / 3937.0;
    const auto toFeet = tfBetween(L"LL84", L"EPSG:2263"); // New York Long Island, US feet
    ASSERT_TRUE(toFeet);
    Vec3d p(-73.9, 40.7, 10.0);
    ASSERT_TRUE(toFeet->Transform(p));
    EXPECT_NEAR(p.x, 1011978.47, 0.5);
    EXPECT_NEAR(p.z, 10.0 / usFoot, 1e-9);
    ASSERT_TRUE(tfBetween(L"EPSG:2263", L"LL84")->Transform(p));
    EXPECT_NEAR(p.x, -73.9, 1e-9);
    EXPECT_NEAR(p.z, 10.0, 1e-9);

    Vec3d feet(1011978.47, 194318.16, 100.0);
    ASSERT_TRUE(tfBetween(L"EPSG:2263", L"EPSG:32618")->Transform(feet));
    EXPECT_NEAR(feet.z, 100.0 * usFoot, 1e-9);

    Vec3d sameUnit(1011978.47, 194318.16, 100.0);
    ASSERT_TRUE(tfBetween(L"EPSG:2263", L"EPSG:6539")->Transform(sameUnit));
    EXPECT_NEAR(sameUnit.z, 100.0, 1e-9);
}

TEST(SRSTransform, RoundTripOffTheCentralMeridian)
{
    const auto toUtm = tfBetween(L"LL84", L"EPSG:32633");
    const auto toLL = tfBetween(L"EPSG:32633", L"LL84");
    ASSERT_TRUE(toUtm && toLL);
    Vec2d vienna(16.37, 48.21);
    ASSERT_TRUE(toUtm->Transform(vienna));
    EXPECT_GT(vienna.x, 500000.0);
    ASSERT_TRUE(toLL->Transform(vienna));
    EXPECT_NEAR(vienna.x, 16.37, 1e-10);
    EXPECT_NEAR(vienna.y, 48.21, 1e-10);
}

TEST(SRSTransform, AxisOrderIsAlwaysEastingFirst)
{
    // EPSG:4326 declares latitude first; the platform keeps longitude first.
    Vec2d a(10.0, 50.0), b(10.0, 50.0);
    ASSERT_TRUE(tfBetween(L"LL84", L"EPSG:3857")->Transform(a));
    ASSERT_TRUE(tfBetween(L"EPSG:4326", L"EPSG:3857")->Transform(b));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(tfBetween(L"LL84", L"EPSG:4326")->IsIdentity());
}

TEST(SRSTransform, WhenThereIsNoTransformation)
{
    SRSTransform::Status status = SRSTransform::Status::Ok;
    EXPECT_FALSE(SRSTransform::Create(nullptr, SRSCoordSys::LL84().get(), &status));
    EXPECT_EQ(status, SRSTransform::Status::MissingSystem);

    EXPECT_FALSE(SRSTransform::Create(SRSCoordSys::Create(L"XY-M"), SRSCoordSys::LL84(), &status));
    EXPECT_EQ(status, SRSTransform::Status::NotTransformable);

    const auto same = SRSTransform::Create(SRSCoordSys::Create(L"XY-FT"), SRSCoordSys::Create(L"XY-FT"), &status);
    ASSERT_TRUE(same);
    EXPECT_EQ(status, SRSTransform::Status::Ok);
    EXPECT_TRUE(same->IsIdentity());
    Vec3d p(1, 2, 3);
    EXPECT_TRUE(same->Transform(p));
    EXPECT_EQ(p, Vec3d(1, 2, 3));
}

TEST(SRSTransform, FailedPointsKeepTheirValues)
{
    const auto toUtm = tfBetween(L"LL84", L"EPSG:32633");
    double x[] = {15.0, 15.0, 16.0};
    double y[] = {52.0, 95.0, 48.0}; // latitude 95 does not exist
    double z[] = {1.0, 2.0, 3.0};
    EXPECT_FALSE(toUtm->TransformPoints(x, y, z, 3));
    EXPECT_NEAR(x[0], 500000.0, 1e-6);
    EXPECT_EQ(x[1], 15.0);
    EXPECT_EQ(y[1], 95.0);
    EXPECT_EQ(z[1], 2.0);
    EXPECT_GT(x[2], 500000.0);

    Vec3d nowhere(std::nan(""), 10.0, 0.0);
    EXPECT_FALSE(toUtm->Transform(nowhere));
}

TEST(SRSTransform, BoxesAndGeometries)
{
    const auto toUtm = tfBetween(L"LL84", L"EPSG:32633");
    BBox2d box(Vec2d(14.0, 50.0), Vec2d(16.0, 52.0));
    ASSERT_TRUE(toUtm->Transform(box));
    // The corners at 14 and 16 degrees bulge: the box holds every edge point.
    for (const Vec2d corner : {Vec2d(14.0, 50.0), Vec2d(16.0, 52.0), Vec2d(14.0, 52.0), Vec2d(15.0, 50.0)}) {
        Vec2d p = corner;
        ASSERT_TRUE(toUtm->Transform(p));
        EXPECT_TRUE(box.contains(p)) << corner.x << " " << corner.y;
    }
    Vec2d southmost(15.0, 50.0); // parallels bow north away from the central meridian
    ASSERT_TRUE(toUtm->Transform(southmost));
    EXPECT_NEAR(box.min.y, southmost.y, 1e-6);
    BBox2d empty;
    EXPECT_FALSE(toUtm->Transform(empty));

    GeometryBuffer line(4, GeometryBuffer::Dim_XYZ, false);
    line.MoveTo(15.0, 0.0, 5.0);
    line.LineTo(15.0, 52.0, 6.0);
    ASSERT_TRUE(toUtm->Transform(line));
    EXPECT_NEAR(line.GetPoint(0).x, 500000.0, 1e-6);
    EXPECT_NEAR(line.GetPoint(1).y, 5761038.2126, 1e-4);
    EXPECT_EQ(line.GetPoint(1).z, 6.0);
}

TEST(SRSTransform, RepeatedRequestsShareOneTransformation)
{
    const auto ll84 = SRSCoordSys::LL84();
    const auto first = SRSTransform::Create(ll84, SRSCoordSys::Create(L"EPSG:2263"));
    const auto second = SRSTransform::Create(ll84, SRSCoordSys::Create(L"EPSG:2263"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
}

// One transformation used by many threads, each also making its own: PROJ
// objects must never be shared between threads unguarded.
TEST(SRSTransform, UsableFromManyThreads)
{
    const auto shared = tfBetween(L"LL84", L"EPSG:32633");
    ASSERT_TRUE(shared);
    Vec2d expected(16.37, 48.21);
    ASSERT_TRUE(shared->Transform(expected));

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            const auto own = tfBetween(L"LL84", t % 2 ? L"EPSG:32633" : L"EPSG:3857");
            for (int i = 0; i < 300; ++i) {
                Vec2d p(16.37, 48.21);
                if (!shared->Transform(p) || p != expected)
                    ++mismatches;
                Vec2d q(16.37, 48.21);
                if (!own || !own->Transform(q))
                    ++mismatches;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
