#pragma once

// The waterpath at a point: the stream (or water area drawn as a 2-D line)
// that a culvert serves, found through the tables' spatial extent filter.
// Among the waterpaths near the point, the main one is taken: a stream of
// higher magnitude, a water area of larger buffer width; between equals the
// longer line (the later one when they are equally long). The placement
// also joins the waterpath that continues it, so that a stream split near
// the road still leads beyond both sides. Model coordinates (the plane of
// the database, metres) throughout.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

namespace kvon {
class Database;
class GeometryBuffer;
} // namespace kvon

namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertWaterpathUtils {

// The main stream whose extent meets the square of half-size `tolerance`
// round `point`, skipping the feature `id` names on entry. On a find `id`
// and `geometry` become the stream's; otherwise both stay as they were.
bool findStreamNearPoint(const Database* db, const Vec3d& point, double tolerance, ClassFeatureID& id,
                         GeometryBuffer& geometry);

// The same for water areas; one drawn in 3-D or not as a line is never taken
// and does not displace the one taken.
bool findWaterAreaNearPoint(const Database* db, const Vec3d& point, double tolerance, ClassFeatureID& id,
                            GeometryBuffer& geometry);

// The waterpath of `waterpathType` (streams for ClassType_Stream, water
// areas otherwise) at `point`: searched within 2 and then within 12; when an
// end of it lies within `distance` of the point, the waterpath found within
// 10 of the nearer end is appended as a further contour. The result is
// clipped to the square of half-size `distance` round the point (the whole
// line when the clip fails). False when nothing was found.
bool locateWaterpaths(const Database* db, const Vec3d& point, ClassType waterpathType, GeometryBuffer& waterpath,
                      double distance);

} // namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertWaterpathUtils
