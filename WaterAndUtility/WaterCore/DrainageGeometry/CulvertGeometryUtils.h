#pragma once

// Where a plan line crosses the contours of a 3-D outline (a road's border
// or buffer boundary): the crossing points take the outline's height there.

#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon {
class GeometryBuffer;
}

namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertGeometryUtils {

// The crossings of every segment of `buff2D` with every segment of the
// contours of `buff3D`, z interpolated along the 3-D segment, in the order
// of the 2-D line. Contours of `buff3D` with fewer than `minPointCount`
// points, and contours lying inside another of its contours, are ignored.
// False when either buffer has no segment.
bool intersect3DGeomBuffWith2DGeomBuff(const GeometryBuffer& buff3D, const GeometryBuffer& buff2D, int minPointCount,
                                       std::vector<Vec3d>& points);

} // namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertGeometryUtils
