#pragma once

// Where a plan line crosses the contours of a 3-D outline (a road's border
// or buffer boundary): the crossing points take the outline's height there.

#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon {
class GeometryBuffer;
}

namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertGeometryUtils {

// Marks the contours to leave out: those of fewer than `minPoints` points,
// and those whose first point lies inside another contour not marked at
// that moment (holes and islands; visited in order). `skip` is filled with
// one entry per contour when empty. Returns how many are marked.
int filterInnerBoundaries(const GeometryBuffer& geometry, std::vector<bool>& skip, int minPoints);

// Appends to `points` the crossings of every segment of `buff2D` with every
// segment of the contours of `buff3D` that filterInnerBoundaries keeps, z
// interpolated along the 3-D segment, in the order of the 2-D line (along
// one 2-D segment by the distance from its start). False when either buffer
// has no segment.
bool intersect3DGeomBuffWith2DGeomBuff(const GeometryBuffer& buff3D, const GeometryBuffer& buff2D, int minPointCount,
                                       std::vector<Vec3d>& points);

// Appends the points of the plan buffer polygon of `geometry` at `distance`,
// in order over all its contours. False, `points` untouched, for a distance
// below 0.1 (or not a number), an empty geometry or a failed buffer.
bool getPolygonFromGeometryBufferWithBufferDistance(const GeometryBuffer& geometry, double distance,
                                                    std::vector<Vec3d>& points);

// Even-odd test of the point's x and y against the closed ring of `polygon`
// (the last point joins the first); false for fewer than three points.
bool isPointInPolygon(const Vec3d& point, const std::vector<Vec3d>& polygon);

// A longer plan line (z 0) from a culvert line, as one new contour of
// `output`: the first point moved away from the second by half the first
// segment's plan length, the last away from the one before by half the last
// segment's; inner points unchanged. Nothing for fewer than two points.
void extendPolylineEnds(const GeometryBuffer& line, GeometryBuffer& output);

} // namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertGeometryUtils
