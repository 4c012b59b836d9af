#include <Oriv_Platform/Math/GeometrySmoothing.h>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using kvon::GeometryBuffer;
using kvon::GeometrySmoothing;
using kvon::Vec3d;

namespace {

const auto Smooth = &GeometrySmoothing::Smooth;

// Rounded corners, against hand-worked figures: a 10 m square with 2 m arcs
// loses (4 - pi) r^2 = 3.434 m^2; an L of two 10 m legs with a 2 m arc is
// 20 - 2r + pi r / 2 = 19.142 m long; quadratic cuts 2 m from each corner
// take a third of each 2 m^2 corner triangle; an arc wider than the legs
// allow is held at half a leg (a 10 m square becomes a 5 m circle).
TEST(GeometrySmoothingTest, RoundsCornersByItsTypeAndMeasuresTheRoundedShape)
{
    GeometryBuffer square(8, GeometryBuffer::Dim_XY, false);
    square.SetGeometryType(GeometryBuffer::GT_Polygon);
    square.MoveTo(0, 0);
    square.LineTo(10, 0);
    square.LineTo(10, 10);
    square.LineTo(0, 10);
    square.Close();
    GeometryBuffer ell(8, GeometryBuffer::Dim_XYZ, false);
    ell.SetGeometryType(GeometryBuffer::GT_LineString);
    ell.MoveTo(0, 0, 1);
    ell.LineTo(10, 0, 2);
    ell.LineTo(10, 10, 3);
    GeometryBuffer flatEll = ell; // lengths are measured with z: a level L
    flatEll.To2D();
    const double pi = std::acos(-1.0);
    const struct {
        const GeometryBuffer* in;
        GeometryBuffer::CornerCurveType type;
        double parameter;
        bool area;
        double expected;
    } cases[] = {
        {&square, GeometrySmoothing::CircularArc, 2.0, true, 100.0 - (4.0 - pi) * 4.0},
        {&square, GeometrySmoothing::CircularArc, 100.0, true, pi * 25.0},
        {&square, GeometrySmoothing::Parabolic, 2.0, true, 100.0 - 4.0 * 2.0 / 3.0},
        {&flatEll, GeometrySmoothing::CircularArc, 2.0, false, 20.0 - 4.0 + pi},
    };
    for (const auto& c : cases) {
        GeometryBuffer out;
        ASSERT_TRUE(Smooth(*c.in, out, c.type, c.parameter, 3.0)) << c.expected;
        const double measured = c.area ? out.PolygonArea(0) : out.PolylineLength(0);
        // 3-degree chords fall short of the true curve by well under 0.1 %.
        EXPECT_NEAR(measured, c.expected, c.expected * 1e-3) << c.type << " " << c.parameter;
        EXPECT_EQ(out.geom_type(), c.in->geom_type());
        EXPECT_GT(out.point_count(), c.in->point_count());
    }

    // An open line keeps its ends; z follows the legs; a ring stays closed.
    GeometryBuffer line;
    ASSERT_TRUE(Smooth(ell, line, GeometrySmoothing::CircularArc, 2.0, 3.0));
    EXPECT_EQ(line.GetPoint(0), Vec3d(0, 0, 1));
    EXPECT_EQ(line.GetPoint(line.point_count() - 1), Vec3d(10, 10, 3));
    EXPECT_NEAR(line.GetPoint(1).z, 1.8, 1e-9); // 8 m along the first leg
    GeometryBuffer ring;
    ASSERT_TRUE(Smooth(square, ring, GeometrySmoothing::CircularArc, 2.0, 3.0));
    EXPECT_EQ(ring.GetPoint(0), ring.GetPoint(ring.point_count() - 1));
    // 90 degrees in 3-degree chords: 31 points a corner.
    EXPECT_EQ(ring.point_count(), 4u * 31u + 1u);

    // No rounding: a plain copy and false.
    for (const auto& [type, parameter] : {std::pair<int, double>{0, 2.0}, {7, 2.0}, {1, 0.0}, {1, -1.0}}) {
        GeometryBuffer copy;
        EXPECT_FALSE(Smooth(square, copy, GeometryBuffer::CornerCurveType(type), parameter, 3.0)) << type;
        EXPECT_EQ(copy, square);
    }
    // A straight run has no corner to round.
    GeometryBuffer straight(8, GeometryBuffer::Dim_XY, false);
    straight.MoveTo(0, 0);
    straight.LineTo(5, 0);
    straight.LineTo(10, 0);
    GeometryBuffer same;
    Smooth(straight, same, GeometrySmoothing::CircularArc, 2.0, 3.0);
    EXPECT_EQ(same.point_count(), 3u);
}

} // namespace
