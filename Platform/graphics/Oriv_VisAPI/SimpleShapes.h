#pragma once

// The simple shapes gizmos are built from, in the gizmo's own coordinates.
// Every shape is made of triangles (the renderer draws nothing else): lines
// and outlines are thin square tubes of the given width. Segment counts
// below 3 count as 3.

#include <Oriv_VisAPI/Shape.h>

#include <Oriv_Platform/Math/BBox.h>

#include <functional>
#include <memory>
#include <vector>

namespace kvon {

class GeometryBuffer;
class SceneGraph;

namespace SimpleShapes {

// An axis-aligned box of the given edge lengths around its centre.
std::shared_ptr<Shape> CreateBox(const Vec3f& centre, const Vec3f& size, const Color& color);
// The twelve edges of the box, `width` thick (0: a hundredth of its
// longest side).
std::shared_ptr<Shape> CreateWiredBox(const BBox<3, float>& box, const Color& color, float width = 0.0f);
// The same edges, each cut into `pieces`, every piece as thick as `widthOf`
// answers for its two ends (0 or less leaves it out): edges that run from
// near the camera to far off keep one width on screen.
std::shared_ptr<Shape> CreateWiredBox(const BBox<3, float>& box, const Color& color, int pieces,
                                      const std::function<float(const Vec3f&, const Vec3f&)>& widthOf);
// A cone from its base disc's centre to its apex.
std::shared_ptr<Shape> CreateCone(const Vec3f& base, const Vec3f& apex, float radius, const Color& color,
                                  int segments);
// A closed cylinder from one end's centre to the other's.
std::shared_ptr<Shape> CreateCylinder(const Vec3f& from, const Vec3f& to, float radius, const Color& color,
                                      int segments);
// Part of a ring around the z axis in the xy plane: major radius, tube
// radius, from one angle to another (radians, counter-clockwise).
std::shared_ptr<Shape> CreateTorusArc(float majorRadius, float tubeRadius, double fromAngle, double toAngle,
                                      const Color& color, int segments);
// A flat arrow from `tail` to `head` in the plane that holds `up` (the
// plane's normal is the cross product of the direction and `up`): shaft
// width, head length, head width and thickness.
std::shared_ptr<Shape> CreateArrow(const Vec3f& tail, const Vec3f& head, const Vec3f& up, float shaftWidth,
                                   float headLength, float headWidth, float thickness, const Color& color);
// Triangles as three points each; a trailing incomplete triangle is left out.
std::shared_ptr<Shape> CreateTriangles(const std::vector<Vec3f>& points, const Color& color, int materialType);
// Every contour of the geometry as a polyline `width` thick; closed polygon
// rings include their closing edge.
std::shared_ptr<Shape> CreateOutlines(const GeometryBuffer& geometry, const Color& color, float width = 0.1f);

// Grip shapes (SimpleShapesGrips.cpp).
// The edges of the prism over the quad of the first four plan points,
// from z = fifth.x to z = fifth.y.
std::shared_ptr<Shape> CreateWiredExtrudedQuad(const Vec2f (&points)[5], const Color& color);
// The prism over the plan outline from z = bottom to z = top: sides and top
// in `fill`, the outline of the top in `edge` (closing edge when `closed`).
std::shared_ptr<SceneGraph> CreateExtrudedPolygon(const std::vector<Vec2f>& outline, float bottom, float top,
                                                  const Color& fill, const Color& edge, bool closed);
// The apex (first point) over the quad of the other four.
std::shared_ptr<Shape> CreateSquarePyramid(const Vec3f (&points)[5], const Color& color);
// An L along x and y from `corner` to the plan position of `reach`, at the
// corner's height; arms a tenth of the longer arm thick.
std::shared_ptr<Shape> CreateCorner(const Vec3f& corner, const Vec3f& reach, const Color& color);
// Lines `spacing` apart across a square `size` wide around `centre`.
std::shared_ptr<Shape> CreateGrid(float spacing, float size, const Vec3f& centre);
// A flat band `width` wide along the points, lying in the plane at right
// angles to `normal`.
std::shared_ptr<Shape> CreateRibbonPolyline(const std::vector<Vec3f>& points, const Vec3f& normal, float width,
                                            const Color& color, bool closed);
// A band `width` wide along the points, flat in plan.
std::shared_ptr<Shape> CreatePolylineQuadStripe(const std::vector<Vec3f>& points, float width, bool closed);

} // namespace SimpleShapes
} // namespace kvon
