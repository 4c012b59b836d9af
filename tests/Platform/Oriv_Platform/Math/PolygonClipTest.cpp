#include <Oriv_Platform/Math/PolygonClip.h>

#include <gtest/gtest.h>

using namespace kvon;

namespace {

PlanPolygon box(double x0, double y0, double x1, double y1)
{
    return PlanPolygon{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {}};
}

double totalArea(const PlanPolygonSet& set)
{
    double area = 0.0;
    for (const auto& polygon : set)
        area += getClipperPolygonArea(polygon);
    return area;
}

} // namespace

TEST(PolygonClip, OperationsAndAreas)
{
    const PlanPolygon a = box(0, 0, 60, 100);
    const PlanPolygon b = box(40, 0, 100, 100);
    const struct {
        const char* name;
        PolygonClipType type;
        double area;
        size_t pieces;
    } cases[] = {
        {"intersection", PolygonClip_Intersection, 2000, 1},
        {"union", PolygonClip_Union, 10000, 1},
        {"difference", PolygonClip_Difference, 4000, 1},
    };
    for (const auto& c : cases) {
        const PlanPolygonSet result = clipPolygon(c.type, a, b);
        EXPECT_EQ(result.size(), c.pieces) << c.name;
        EXPECT_NEAR(totalArea(result), c.area, 1e-6) << c.name;
    }
    // Disjoint: nothing in common, the subject whole when cut.
    EXPECT_TRUE(clipPolygon(PolygonClip_Intersection, a, box(200, 0, 300, 10)).empty());
    EXPECT_NEAR(totalArea(clipPolygon(PolygonClip_Difference, a, box(200, 0, 300, 10))), 6000, 1e-6);
    // Clockwise input reads the same.
    const PlanPolygon clockwise{{{0, 0}, {0, 100}, {60, 100}, {60, 0}}, {}};
    EXPECT_NEAR(getClipperPolygonArea(clockwise), 6000, 1e-9);
}

// A piece with a hole counts the ring less the hole, and the pieces of a
// subject cut by a set add up to the subject.
TEST(PolygonClip, HolesSetsAndFaultyRings)
{
    const PlanPolygon whole = box(0, 0, 100, 100);
    const PlanPolygonSet cutters = {box(10, 10, 30, 30), box(20, 20, 40, 40), box(60, 60, 70, 70)};
    const PlanPolygonSet rest = clipPolygon(PolygonClip_Difference, whole, cutters);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].holes.size(), 2u);
    const double cut = 400 + 400 - 100 + 100; // the two overlapping boxes once, and the third
    EXPECT_NEAR(getClipperPolygonArea(rest[0]), 10000 - cut, 1e-6);
    EXPECT_NEAR(totalArea(clipPolygon(PolygonClip_Intersection, whole, cutters)), cut, 1e-6);
    EXPECT_NEAR(totalArea(unionPolygons(cutters)), cut, 1e-6);
    EXPECT_EQ(unionPolygons(cutters).size(), 2u);

    // A bow tie is mended into its two triangles; two points are nothing.
    const PlanPolygon bowTie{{{0, 0}, {10, 10}, {10, 0}, {0, 10}}, {}};
    EXPECT_NEAR(totalArea(clipPolygon(PolygonClip_Intersection, bowTie, whole)), 50, 1e-6);
    const PlanPolygon line{{{0, 0}, {10, 10}}, {}};
    EXPECT_TRUE(clipPolygon(PolygonClip_Intersection, line, whole).empty());
    EXPECT_EQ(getClipperPolygonArea(line), 0.0);
}
