/*
 * Covers the parts of GeometryBuffer that need no plan overlay: building contours and geometries,
 * switching between 2-D and 3-D, bounds, measures, point tests, centroids, clipping, appending and
 * comparing. Points belong to contours and contours to geometries, and the building calls act on
 * the last of each, so the order of calls decides the structure. Queries with an index that does
 * not exist are checked along with the regular ones.
 */
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using kvon::BBox2d;
using kvon::BBox3d;
using kvon::GeometryBuffer;
using kvon::Vec2d;
using kvon::Vec3d;

namespace {

// A closed ring through the points, as a new contour.
void addClosedRing(GeometryBuffer& g, std::initializer_list<Vec2d> points)
{
    bool first = true;
    for (const Vec2d& p : points) {
        g.AddPoint(first, p.x, p.y);
        first = false;
    }
    g.Close();
}

TEST(GeometryBuffer, ContoursAndGeometriesFromBuildingCalls)
{
    GeometryBuffer g(8, 1, false);
    EXPECT_TRUE(g.Is3D());
    g.SetGeometryType(GeometryBuffer::GT_MultiPolygon);
    addClosedRing(g, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    addClosedRing(g, {{1, 1}, {1, 2}, {2, 2}}); // hole of the first polygon
    g.NewGeometry();
    g.LineTo(10, 10, 3); // starts a contour of its own
    g.LineTo(11, 10, 3);
    g.Close();
    g.Close(); // already closed: nothing more

    // Each Close added one point: 4 + 1, 3 + 1 and 2 + 1.
    EXPECT_EQ(g.point_count(), 5u + 4u + 3u);
    ASSERT_EQ(g.cntr_count(), 3);
    EXPECT_EQ(g.cntr_start(1), 5u);
    EXPECT_EQ(g.cntr_size(0), 5u);
    EXPECT_EQ(g.cntr_size(2), 3u);
    EXPECT_EQ(g.GetPoint(4), g.GetPoint(0)); // closing point repeats the first
    ASSERT_EQ(g.geom_count(), 2);
    EXPECT_EQ(g.geom_cntr_count(0), 2);
    EXPECT_EQ(g.geom_cntr_start(1), 2);
    EXPECT_EQ(g.GetPoint(10), Vec3d(11, 10, 3));
    // A contour that does not exist has size 0, whereas a point index past the end throws: the
    // valid ones here are 0 to 11.
    EXPECT_EQ(g.cntr_size(7), 0u);
    EXPECT_THROW(g.GetPoint(12), std::out_of_range);

    GeometryBuffer single(1, 1, false);
    single.MoveTo(Vec3d(1, 2, 3));
    single.Close(); // a single point stays a single point
    EXPECT_EQ(single.point_count(), 1u);
}

TEST(GeometryBuffer, TwoDimensionalBufferKeepsZAtZero)
{
    GeometryBuffer g(8, GeometryBuffer::Dim_XY, true);
    EXPECT_FALSE(g.Is3D());
    EXPECT_TRUE(g.ignore_z());
    g.MoveTo(1, 2, 99);
    // Both ways of writing a point drop the z in a 2-D buffer, the 99 above as well as the 7 here.
    g.SetPoint(0, Vec3d(5, 6, 7));
    EXPECT_EQ(g.GetPoint(0), Vec3d(5, 6, 0));

    // Gives the existing points the z 12.5; points added afterwards bring their own.
    g.To3D(12.5);
    EXPECT_TRUE(g.Is3D());
    g.LineTo(7, 8, 9);
    EXPECT_EQ(g.GetPoint(0), Vec3d(5, 6, 12.5));
    EXPECT_EQ(g.GetPoint(1), Vec3d(7, 8, 9));
    // Flattening discards the heights, so the 9 of the second point reads as 0 afterwards.
    g.To2D();
    EXPECT_FALSE(g.Is3D());
    EXPECT_EQ(g.GetPoint(1), Vec3d(7, 8, 0));

    g.Reset(GeometryBuffer::Dim_XYZ, false);
    EXPECT_EQ(g.point_count(), 0u);
    EXPECT_EQ(g.cntr_count(), 0);
    EXPECT_EQ(g.geom_type(), GeometryBuffer::GT_None);
    EXPECT_TRUE(g.Is3D());
}

TEST(GeometryBuffer, BoundsFollowThePoints)
{
    GeometryBuffer g;
    EXPECT_TRUE(g.GetBBox2d().isEmpty());
    EXPECT_TRUE(g.GetBBox3d().isEmpty());

    g.MoveTo(1, 5, -2);
    g.LineTo(-3, 2, 4);
    g.LineTo(0, 9, 1);
    EXPECT_EQ(g.GetBBox2d(), BBox2d(Vec2d(-3, 2), Vec2d(1, 9)));
    EXPECT_EQ(g.GetBBox3d(), BBox3d(Vec3d(-3, 2, -2), Vec3d(1, 9, 4)));

    // Moving the point that made the maximum shrinks the box: never stale.
    g.SetPoint(2, Vec3d(0, 3, 1));
    EXPECT_EQ(g.GetBBox2d(), BBox2d(Vec2d(-3, 2), Vec2d(1, 5)));
}

TEST(GeometryBuffer, BoxConstructorMakesCounterClockwiseClosedRing)
{
    const GeometryBuffer g(BBox2d(Vec2d(2, 1), Vec2d(6, 4)));
    EXPECT_EQ(g.geom_type(), GeometryBuffer::GT_Polygon);
    EXPECT_FALSE(g.Is3D());
    ASSERT_EQ(g.point_count(), 5u);
    EXPECT_EQ(g.GetPoint(0), g.GetPoint(4));
    // 4 wide and 3 high; the positive sign means counter-clockwise.
    EXPECT_DOUBLE_EQ(g.PolygonSignedArea(0), 12.0);
    EXPECT_EQ(g.GetBBox2d(), BBox2d(Vec2d(2, 1), Vec2d(6, 4)));

    // The braces are needed: with round brackets this line would declare a function. An empty box
    // yields no points instead of a ring with swapped corners.
    const GeometryBuffer none{BBox2d()};
    EXPECT_EQ(none.point_count(), 0u);
}

TEST(GeometryBuffer, MeasuresKeepPrecisionAtDatabaseCoordinates)
{
    // A 0.1 x 0.1 square far from the origin: naive shoelace sums lose it.
    const double x0 = 512345.678, y0 = 6123456.789;
    GeometryBuffer g(8, 0, false);
    addClosedRing(g, {{x0, y0}, {x0 + 0.1, y0}, {x0 + 0.1, y0 + 0.1}, {x0, y0 + 0.1}});
    // Products of these coordinates are near 3e12, where neighbouring doubles lie about 0.0005
    // apart, far above the tolerance. Working relative to a nearby point avoids that loss.
    EXPECT_NEAR(g.PolygonArea(0), 0.01, 1e-9);
    EXPECT_NEAR(g.PolylineLength(0), 0.4, 1e-9);
    EXPECT_EQ(g.PolygonArea(3), 0.0); // no such contour

    GeometryBuffer cw(8, 0, false);
    addClosedRing(cw, {{0, 0}, {0, 2}, {3, 2}, {3, 0}});
    // A 3 x 2 rectangle drawn clockwise: the signed area is negative, the plain area is not.
    EXPECT_DOUBLE_EQ(cw.PolygonSignedArea(0), -6.0);
    EXPECT_DOUBLE_EQ(cw.PolygonArea(0), 6.0);

    GeometryBuffer line;
    line.MoveTo(0, 0, 0);
    line.LineTo(3, 4, 0);
    line.LineTo(3, 4, 12); // z counts in a 3-D buffer
    // 5 in plan (3-4-5 triangle) plus a vertical step of 12.
    EXPECT_DOUBLE_EQ(line.PolylineLength(0), 17.0);
}

// Each query looks at one contour and leaves the others out. Edges and corners count as inside,
// and a contour that does not exist contains nothing.
TEST(GeometryBuffer, PointInPolygonPerContour)
{
    GeometryBuffer g(8, 0, false);
    addClosedRing(g, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    addClosedRing(g, {{20, 0}, {30, 0}, {25, 8}});
    struct Case {
        double x, y;
        int contour;
        bool inside;
    } const cases[] = {
        {5, 5, 0, true},   {15, 5, 0, false}, {10, 5, 0, true}, // on an edge
        {0, 0, 0, true},   {25, 2, 1, true},  {5, 5, 1, false}, {25, 2, 0, false},
        {5, 5, 9, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.PointInPolygon(c.x, c.y, c.contour), c.inside)
            << c.x << "," << c.y << " in " << c.contour;
}

// The number passed to Centroid picks the method: 0 is the middle of the bounding box, 1 weights
// segments by length, 2 weights by area, and 3 is the mean of the vertices.
TEST(GeometryBuffer, CentroidOperations)
{
    // 4 x 4 square with a 2 x 2 hole in its right half, both drawn the same
    // way round: the hole still subtracts.
    GeometryBuffer g(8, 0, false);
    g.SetGeometryType(GeometryBuffer::GT_Polygon);
    addClosedRing(g, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    addClosedRing(g, {{2, 1}, {4, 1}, {4, 3}, {2, 3}});
    const Vec2d area = g.Centroid(2);
    // (32 - 12) / 12 = 1.667: the hole on the right pulls the centroid to the left of x = 2.
    EXPECT_NEAR(area.x, (16 * 2.0 - 4 * 3.0) / 12.0, 1e-12);
    EXPECT_NEAR(area.y, 2.0, 1e-12);

    GeometryBuffer square(8, 1, false);
    // The last corner is at x = 1, not 0, so that the vertex mean and the box centre differ.
    addClosedRing(square, {{0, 0}, {4, 0}, {4, 4}, {1, 4}});
    double z = 0;
    // (0 + 4 + 4 + 1) / 4 = 2.25; counting the closing point as well would give 9 / 5 = 1.8.
    EXPECT_EQ(square.Centroid(3, &z), Vec2d(2.25, 2)); // closing point counted once
    EXPECT_EQ(z, 0.0);
    EXPECT_EQ(square.Centroid(0), Vec2d(2, 2));

    GeometryBuffer line;
    line.MoveTo(0, 0, 0);
    line.LineTo(10, 0, 0);
    line.LineTo(10, 2, 0);
    const Vec2d mid = line.Centroid(1);
    // The segment of length 10 has its middle at x = 5 and the one of length 2 at x = 10, giving
    // 70 / 12, about 5.83.
    EXPECT_NEAR(mid.x, (10 * 5.0 + 2 * 10.0) / 12.0, 1e-12);
    EXPECT_NEAR(mid.y, (2 * 1.0) / 12.0, 1e-12);

    // Degenerate inputs give NaN for the caller to replace.
    GeometryBuffer point;
    point.MoveTo(3, 4, 5);
    // A lone point has neither area nor length, so both weights sum to zero. Its vertex mean is
    // still defined, while an empty buffer has not even that.
    EXPECT_TRUE(std::isnan(point.Centroid(2).x));
    EXPECT_TRUE(std::isnan(point.Centroid(1).y));
    EXPECT_EQ(point.Centroid(3), Vec2d(3, 4));
    EXPECT_TRUE(std::isnan(GeometryBuffer().Centroid(3).x));
}

TEST(GeometryBuffer, ClipPolylineKeepsThePiecesInTheBox)
{
    GeometryBuffer line;
    line.MoveTo(-5, 5, 0);
    line.LineTo(5, 5, 10);   // enters at x = 0 (z 5)
    line.LineTo(15, 5, 20);  // leaves at x = 10 (z 15)
    line.LineTo(15, 8, 20);
    line.LineTo(5, 8, 30);   // enters again
    GeometryBuffer out;
    ASSERT_TRUE(line.ClipPolyline(BBox2d(Vec2d(0, 0), Vec2d(10, 10)), out));
    ASSERT_EQ(out.cntr_count(), 2);
    EXPECT_EQ(out.geom_type(), GeometryBuffer::GT_MultiLineString);
    ASSERT_EQ(out.cntr_size(0), 3u);
    EXPECT_EQ(out.GetPoint(0), Vec3d(0, 5, 5));
    EXPECT_EQ(out.GetPoint(1), Vec3d(5, 5, 10));
    EXPECT_EQ(out.GetPoint(2), Vec3d(10, 5, 15));
    ASSERT_EQ(out.cntr_size(1), 2u);
    // The crossing lies halfway from (15, 8, 20) to (5, 8, 30), so z is interpolated to 25.
    EXPECT_EQ(out.GetPoint(3), Vec3d(10, 8, 25));
    EXPECT_EQ(out.GetPoint(4), Vec3d(5, 8, 30));

    // The output still holds the two pieces from before, so the zero count below shows that a miss
    // empties it.
    EXPECT_FALSE(line.ClipPolyline(BBox2d(Vec2d(100, 100), Vec2d(110, 110)), out));
    EXPECT_EQ(out.point_count(), 0u);
    EXPECT_FALSE(line.ClipPolyline(BBox2d(), out));
}

TEST(GeometryBuffer, AppendAndEquality)
{
    GeometryBuffer a(8, 1, false);
    a.MoveTo(0, 0, 1);
    a.LineTo(1, 0, 1);
    GeometryBuffer b(8, 1, false);
    b.SetGeometryType(GeometryBuffer::GT_LineString);
    b.MoveTo(5, 5, 2);
    b.LineTo(6, 5, 2);

    GeometryBuffer joined = a;
    EXPECT_EQ(joined, a);
    joined += b;
    EXPECT_NE(joined, a);
    EXPECT_EQ(joined.geom_type(), GeometryBuffer::GT_LineString); // taken over from b
    EXPECT_EQ(joined.cntr_count(), 2);
    // The appended line stays a geometry of its own and is not joined to the last one.
    EXPECT_EQ(joined.geom_count(), 2);
    EXPECT_EQ(joined.GetPoint(2), Vec3d(5, 5, 2));

    // Source and target are the same object here, so the append must not keep reading points it
    // has just added. Four points become eight.
    joined += joined; // appending itself doubles it
    EXPECT_EQ(joined.point_count(), 8u);
    EXPECT_EQ(joined.cntr_count(), 4);

    GeometryBuffer flat(8, 0, false);
    flat += b;
    // The target keeps its own dimensionality, so the z of 2 is dropped.
    EXPECT_EQ(flat.GetPoint(0), Vec3d(5, 5, 0));

    GeometryBuffer other = a;
    other.SetPoint(1, Vec3d(1, 0, 1.5));
    EXPECT_NE(other, a);
    // Built with the same calls as the first buffer; the dimensionality alone must make them
    // unequal.
    GeometryBuffer differentDim(8, 3, false);
    differentDim.MoveTo(0, 0, 1);
    differentDim.LineTo(1, 0, 1);
    EXPECT_NE(differentDim, a);
}

} // namespace
