#include <Oriv_Platform/Geo/MetricFrame.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <gtest/gtest.h>

#include <cmath>

using kvon::BBox2d;
using kvon::MetricFrame;
using kvon::SRSCoordSys;
using kvon::Vec2d;
using kvon::Vec3d;

namespace {

constexpr double kMetresPerDegree = 111319.49; // WGS 84 equator, for error sizes only

// Metres between two longitude-latitude points a short way apart.
double mfGroundMetres(const Vec3d& a, const Vec3d& b)
{
    double dx = std::remainder(a.x - b.x, 360.0) * std::cos(a.y * M_PI / 180.0);
    double dy = a.y - b.y;
    return std::hypot(dx, dy) * kMetresPerDegree;
}

struct MfPlace {
    const char* name;
    Vec2d origin;
    Vec3d point; // stored, near the origin
};

class MetricFrameRoundTrip : public ::testing::TestWithParam<MfPlace> {};

// Stored degrees to the frame and back come out where they went in, and the
// frame is in metres around its origin, x east and y north.
TEST_P(MetricFrameRoundTrip, WithinAMillimetre)
{
    const MfPlace& place = GetParam();
    const auto frame = MetricFrame::Create(SRSCoordSys::LL84(), place.origin);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->FrameSystem()->IsGeographic());

    Vec3d origin(place.origin.x, place.origin.y, 0.0);
    ASSERT_TRUE(frame->ToFrame(origin));
    EXPECT_NEAR(origin.x, 0.0, 1e-6);
    EXPECT_NEAR(origin.y, 0.0, 1e-6);

    Vec3d p = place.point;
    ASSERT_TRUE(frame->ToFrame(p));
    EXPECT_NEAR(p.z, place.point.z, 1e-9) << "heights stay metres";
    // A few kilometres off the origin: metres, its plan distance the
    // ground's within a percent (as coarse as this spherical estimate).
    const double ground = mfGroundMetres(place.point, Vec3d(place.origin.x, place.origin.y, 0.0));
    EXPECT_NEAR(std::hypot(p.x, p.y), ground, ground * 1e-2);
    EXPECT_EQ(p.x > 0.0, std::remainder(place.point.x - place.origin.x, 360.0) > 0.0) << "x is east";
    EXPECT_EQ(p.y > 0.0, place.point.y > place.origin.y) << "y is north";

    Vec3d back = p;
    ASSERT_TRUE(frame->ToStored(back));
    EXPECT_LT(mfGroundMetres(back, place.point), 1e-3);
    EXPECT_NEAR(back.z, place.point.z, 1e-6);

    // Geometry and boxes the same way.
    kvon::GeometryBuffer line;
    line.AddPoint(true, place.point);
    line.AddPoint(false, Vec3d(place.origin.x, place.origin.y, 5.0));
    ASSERT_TRUE(frame->ToFrame(line));
    ASSERT_TRUE(frame->ToStored(line));
    EXPECT_LT(mfGroundMetres(line.GetPoint(0), place.point), 1e-3);
    BBox2d box(Vec2d(-100.0, -50.0), Vec2d(100.0, 50.0));
    ASSERT_TRUE(frame->ToStored(box));
    EXPECT_NEAR((box.max.y - box.min.y) * kMetresPerDegree, 100.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Places, MetricFrameRoundTrip,
    ::testing::Values(MfPlace{"Equator", Vec2d(0.0, 0.0), Vec3d(0.03, -0.02, 12.5)},
                      MfPlace{"North60", Vec2d(10.0, 60.0), Vec3d(10.05, 60.01, 250.0)},
                      // The frame reaches across the antimeridian: a point at
                      // -179.99 lies east of an origin at 179.98.
                      MfPlace{"Antimeridian", Vec2d(179.98, -17.0), Vec3d(-179.99, -16.98, 3.0)},
                      MfPlace{"South45", Vec2d(-70.0, -45.0), Vec3d(-70.04, -45.03, -20.0)}),
    [](const ::testing::TestParamInfo<MfPlace>& info) { return std::string(info.param.name); });

// Only a geographic system gets a frame: a projected one is metres already.
TEST(MetricFrameTest, OnlyForGeographicSystems)
{
    EXPECT_FALSE(MetricFrame::Create(SRSCoordSys::Create(L"EPSG:32633"), Vec2d(15.0, 47.0)));
    EXPECT_FALSE(MetricFrame::Create(nullptr, Vec2d(0.0, 0.0)));
    EXPECT_FALSE(MetricFrame::Create(SRSCoordSys::LL84(), Vec2d(NAN, 0.0)));
    // Another datum's degrees: its own ellipsoid, no datum shift on the way.
    const auto nad83 = MetricFrame::Create(SRSCoordSys::Create(L"EPSG:4269"), Vec2d(-100.0, 40.0));
    ASSERT_TRUE(nad83);
    Vec3d p(-100.0, 40.0, 0.0);
    ASSERT_TRUE(nad83->ToFrame(p));
    EXPECT_NEAR(p.x, 0.0, 1e-6);
    EXPECT_NEAR(p.y, 0.0, 1e-6);
}

} // namespace
