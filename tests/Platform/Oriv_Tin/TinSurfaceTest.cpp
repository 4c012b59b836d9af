#include <Oriv_Tin/DrainageBasinGenerator.h>
#include <Oriv_Tin/TinSurface.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <gtest/gtest.h>

using namespace kvon;

namespace {

GeometryBuffer rectangle(double x0, double y0, double x1, double y1)
{
    GeometryBuffer outline;
    outline.SetGeometryType(GeometryBuffer::GT_Polygon);
    outline.AddPoint(true, x0, y0, 0);
    outline.AddPoint(false, x1, y0, 0);
    outline.AddPoint(false, x1, y1, 0);
    outline.AddPoint(false, x0, y1, 0);
    outline.Close();
    return outline;
}

} // namespace

TEST(TinSurface, ElevationsAndVolumes)
{
    // A plane tilted in x over a 10 × 10 square, z = 2 + 0.1 x, against flat 2.5.
    const auto tilted = TinSurface::FromTriangles({{0, 0, 2}, {10, 0, 3}, {10, 10, 3}, {0, 0, 2}, {10, 10, 3}, {0, 10, 2}});
    const auto flat = TinSurface::CreateFromFlatPlane(2.5, rectangle(0, 0, 10, 10));
    ASSERT_TRUE(tilted && flat);
    double z = 0;
    ASSERT_TRUE(tilted->GetPointElevation(4, 7, z));
    EXPECT_NEAR(z, 2.4, 1e-12);
    EXPECT_FALSE(tilted->GetPointElevation(11, 5, z));
    // Above the flat plane where x > 5: a wedge of 0.5 × 5 / 2 × 10 = 12.5 each way.
    double otherAbove = 0, thisAbove = 0, net = 0;
    ASSERT_TRUE(flat->Volume(*tilted, otherAbove, thisAbove, net));
    EXPECT_NEAR(otherAbove, 12.5, 1e-9);
    EXPECT_NEAR(thisAbove, 12.5, 1e-9);
    EXPECT_NEAR(net, 0.0, 1e-9);
    // Only the shared plan area counts; none shared is false.
    const auto half = TinSurface::CreateFromFlatPlane(0.0, rectangle(5, 0, 20, 10));
    ASSERT_TRUE(half->Volume(*tilted, otherAbove, thisAbove, net));
    EXPECT_NEAR(otherAbove, 5 * 10 * 2.75, 1e-9);
    EXPECT_FALSE(TinSurface::CreateFromFlatPlane(0.0, rectangle(50, 50, 60, 60))->Volume(*tilted, otherAbove, thisAbove, net));
    EXPECT_FALSE(TinSurface::FromTriangles({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}})); // no plan area
}

// 40 × 20 m at berm 10.0, inside slopes 3:1, a flat bottom at 8.0 (28 × 8 m):
// to 9.5, 28·8·1.5 + 36·3·1.5² + (4/3)·9·1.5³ = 619.5 m³; to the berm, 976 m³.
TEST(TinSurface, BasinInnerSurfaceVolumes)
{
    const GeometryBuffer outline = rectangle(0, 0, 40, 20);
    const auto inner = DrainageBasinGenerator::CreateBasinInnerSurface(outline, 10.0, 3.0, {20, 10, 8.0}, {30, 10, 8.0});
    ASSERT_TRUE(inner);
    double z = 0;
    ASSERT_TRUE(inner->GetPointElevation(20, 10, z));
    EXPECT_NEAR(z, 8.0, 1e-9);
    ASSERT_TRUE(inner->GetPointElevation(1.5, 10, z)); // half way down the slope
    EXPECT_NEAR(z, 9.5, 1e-9);
    const struct {
        double plane, water;
    } cases[] = {{9.5, 619.5}, {10.0, 976.0}, {8.0, 0.0}};
    for (const auto& c : cases) {
        double above = 0, water = 0, net = 0;
        ASSERT_TRUE(TinSurface::CreateFromFlatPlane(c.plane, rectangle(-10, -10, 50, 30))->Volume(*inner, above, water, net));
        EXPECT_NEAR(water, c.water, 1e-6) << c.plane;
    }
    // A bottom sloping from 8.5 at the flow point to 7.5 at the low point holds more.
    const auto sloped = DrainageBasinGenerator::CreateBasinInnerSurface(outline, 10.0, 3.0, {6, 10, 7.5}, {34, 10, 8.5});
    ASSERT_TRUE(sloped);
    double above = 0, water = 0, net = 0;
    ASSERT_TRUE(TinSurface::CreateFromFlatPlane(9.5, rectangle(-10, -10, 50, 30))->Volume(*sloped, above, water, net));
    EXPECT_NEAR(water, 619.5, 10.0);
    // Too deep for its slopes, or no depth: no surface.
    EXPECT_FALSE(DrainageBasinGenerator::CreateBasinInnerSurface(outline, 10.0, 3.0, {20, 10, 0.0}, {20, 10, 0.0}));
    EXPECT_FALSE(DrainageBasinGenerator::CreateBasinInnerSurface(outline, 10.0, 3.0, {20, 10, 10.0}, {20, 10, 10.0}));
}
