/*
 * Checks the plan operations of GeometryBuffer, which are buffering, tessellation and
 * intersection, against areas worked out by hand. Most cases start from the same frame, a 10 x 10
 * square with a 2 x 2 hole and an area of 96. Coordinates are chosen so that z would spoil the
 * result if it were taken into account.
 */
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <gtest/gtest.h>

#include <cmath>

using kvon::GeometryBuffer;
using kvon::Vec2d;
using kvon::Vec3d;

namespace {

constexpr double kGeosPi = 3.14159265358979323846;

// A square with a square hole, both counter-clockwise and left open (the
// operations close rings themselves).
GeometryBuffer geosFrame(double z = 0.0)
{
    GeometryBuffer g(10, GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(GeometryBuffer::GT_Polygon);
    g.MoveTo(0, 0, z);
    g.LineTo(10, 0, z);
    g.LineTo(10, 10, z);
    g.LineTo(0, 10, z);
    // A second MoveTo without NewGeometry starts another contour of the same polygon, which makes
    // it a hole.
    g.MoveTo(4, 4, z);
    g.LineTo(6, 4, z);
    g.LineTo(6, 6, z);
    g.LineTo(4, 6, z);
    return g;
}

// Adds the first contour of each geometry and subtracts the others as holes. PolygonArea is
// unsigned, so the direction of the rings does not matter: the frame gives 100 - 4 = 96.
double geosArea(const GeometryBuffer& g)
{
    double area = 0;
    for (int geom = 0; geom < g.geom_count(); ++geom) {
        const int first = g.geom_cntr_start(geom);
        for (int c = first; c < first + g.geom_cntr_count(geom); ++c)
            area += (c == first ? 1 : -1) * g.PolygonArea(c);
    }
    return area;
}

TEST(GeometryBufferGeos, BufferGrowsAndShrinksInPlan)
{
    GeometryBuffer line(2, GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(GeometryBuffer::GT_LineString);
    line.MoveTo(500000, 5500000, 7);
    line.LineTo(500010, 5500000, 9);

    GeometryBuffer out(8, GeometryBuffer::Dim_XY, true);
    ASSERT_TRUE(GeometryBuffer::BufferGeometry(out, line, 1.0));
    EXPECT_EQ(out.geom_type(), GeometryBuffer::GT_Polygon);
    EXPECT_FALSE(out.Is3D());
    EXPECT_TRUE(out.ignore_z());
    // A strip of 10 x 2 plus two half circles of radius 1. A 32-sided polygon in place of the
    // circle has an area of about 3.121, some 0.02 short of pi, which the tolerance allows for.
    EXPECT_NEAR(geosArea(out), 20 + kGeosPi, 0.05); // the round caps, as 8 segments a quarter
    EXPECT_TRUE(out.PointInPolygon(500005, 5500000.9));
    EXPECT_FALSE(out.PointInPolygon(500005, 5500001.1));

    // The hole of a polygon grows as the polygon shrinks; 3-D output has z 0.
    GeometryBuffer shrunk(8, GeometryBuffer::Dim_XYZ, false);
    ASSERT_TRUE(GeometryBuffer::BufferGeometry(shrunk, geosFrame(5), -1.0));
    // The outer square shrinks to 8 x 8. The hole grows to its own 2 x 2, four strips of 2 x 1 and
    // four quarter circles, about 15.14, leaving about 48.86.
    EXPECT_NEAR(geosArea(shrunk), 8 * 8 - (2 * 2 + 4 * 2 + kGeosPi), 0.05);
    EXPECT_EQ(shrunk.GetBBox3d().max.z, 0.0);

    // Shrunk away, not a number, nothing to buffer.
    EXPECT_FALSE(GeometryBuffer::BufferGeometry(out, geosFrame(), -6.0));
    EXPECT_FALSE(GeometryBuffer::BufferGeometry(out, line, std::nan("")));
    EXPECT_FALSE(GeometryBuffer::BufferGeometry(out, GeometryBuffer(), 1.0));
    // The buffer still held the first result before these calls, so this shows that a failure
    // clears the output.
    EXPECT_EQ(out.point_count(), 0u);

    // Two far-apart parts stay apart.
    GeometryBuffer points(2, GeometryBuffer::Dim_XY, false);
    points.SetGeometryType(GeometryBuffer::GT_MultiPoint);
    points.MoveTo(0, 0);
    points.NewGeometry();
    points.MoveTo(100, 0);
    // Output and input are the same object, so the source has to be read before the output is
    // cleared.
    ASSERT_TRUE(GeometryBuffer::BufferGeometry(points, points, 2.0)); // in place
    EXPECT_EQ(points.geom_type(), GeometryBuffer::GT_MultiPolygon);
    EXPECT_EQ(points.geom_count(), 2);
}

TEST(GeometryBufferGeos, TessellationCoversThePolygonWithoutItsHoles)
{
    GeometryBuffer triangles(8, GeometryBuffer::Dim_XYZ, false);
    ASSERT_TRUE(geosFrame(3).Tessellate(triangles, 25.0));
    EXPECT_EQ(triangles.geom_type(), GeometryBuffer::GT_MultiPolygon);
    // Eight vertices and one hole need 8 + 2 - 2 = 8 triangles; any further splitting just adds to
    // that.
    ASSERT_GE(triangles.geom_count(), 8); // at least one per vertex of the two rings
    double area = 0;
    for (int c = 0; c < triangles.cntr_count(); ++c) {
        // Each triangle is stored as a closed ring, three corners and the first one repeated.
        ASSERT_EQ(triangles.cntr_size(c), 4u);
        const size_t s = triangles.cntr_start(c);
        EXPECT_EQ(triangles.GetPoint(s), triangles.GetPoint(s + 3));
        EXPECT_EQ(triangles.GetPoint(s).z, 3.0);
        area += triangles.PolygonArea(c);
        // No triangle lies in the hole.
        const Vec2d centre = Vec2d((triangles.GetPoint(s).x + triangles.GetPoint(s + 1).x + triangles.GetPoint(s + 2).x) / 3,
                                   (triangles.GetPoint(s).y + triangles.GetPoint(s + 1).y + triangles.GetPoint(s + 2).y) / 3);
        EXPECT_FALSE(centre.x > 4 && centre.x < 6 && centre.y > 4 && centre.y < 6);
    }
    // The matching sum, with no triangle centred in the hole, speaks against both gaps and
    // overlaps.
    EXPECT_NEAR(area, 100 - 4, 1e-9);

    // Lines are linear already: copied into the caller's buffer as they are.
    GeometryBuffer line(2, GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(GeometryBuffer::GT_CurveString);
    line.MoveTo(0, 0, 1);
    line.LineTo(5, 5, 2);
    GeometryBuffer copy(8, GeometryBuffer::Dim_XYZ, false);
    ASSERT_TRUE(line.Tessellate(copy, 25.0));
    EXPECT_EQ(copy, line);
    EXPECT_FALSE(GeometryBuffer().Tessellate(copy, 25.0));
}

TEST(GeometryBufferGeos, IntersectionInPlan)
{
    auto point = [](double x, double y) {
        GeometryBuffer p(1, GeometryBuffer::Dim_XY, false);
        p.SetGeometryType(GeometryBuffer::GT_Point);
        p.MoveTo(x, y);
        return p;
    };
    // The z runs from 100 to -100 while the frame lies at 0. The expected results hold in plan,
    // whatever the heights.
    auto segment = [](Vec2d a, Vec2d b) {
        GeometryBuffer l(2, GeometryBuffer::Dim_XYZ, false);
        l.SetGeometryType(GeometryBuffer::GT_LineString);
        l.MoveTo(a.x, a.y, 100);
        l.LineTo(b.x, b.y, -100);
        return l;
    };
    const GeometryBuffer frame = geosFrame();
    const struct {
        const char* name;
        GeometryBuffer other;
        bool expected;
    } cases[] = {
        {"point inside", point(2, 2), true},
        {"point in the hole", point(5, 5), false},
        {"point on the edge", point(10, 5), true},
        {"point outside", point(11, 5), false},
        {"line crossing", segment({-5, 1}, {15, 1}), true},
        {"line in the hole", segment({4.5, 4.5}, {5.5, 5.5}), false},
        {"line beside, boxes meet", segment({11, -1}, {12, 11}), false},
        {"empty", GeometryBuffer(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frame.Intersects(c.other), c.expected) << c.name;
        // Swapping the operands must not change the answer, also when one side is empty.
        EXPECT_EQ(c.other.Intersects(frame), c.expected) << c.name;
    }
}

} // namespace
