#pragma once

// The two ends of a culvert among the places where its waterpath crosses the
// road's border: one on each side of the road's direction line through the
// crossing, each the nearest one out from the crossing that lies below the
// road there. Model coordinates (the plane of the database, metres).

#include "CulvertPlacement.h"

#include <Oriv_Platform/Math/Vec.h>

#include <memory>
#include <vector>

namespace kvon::ModelCore {
class IHorizGeomInfo;
class IProfileGeomInfo;
} // namespace kvon::ModelCore

namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertCmUtils {

// Appends to `kept`, in order, each crossing at least `tolerance` in plan
// from every one already kept (a dropped one hides nothing).
void filterDuplicateIntersectionPtsWithinTolerance(double tolerance,
                                                   const std::vector<CulvertOpsUtils::WaterpathCrossing>& crossings,
                                                   std::vector<CulvertOpsUtils::WaterpathCrossing>& kept);

// Whether the plan line through `point` along `direction`, 1000 each way,
// crosses the segment a-b; the crossing and its plan distance from `point`.
bool intersectAlongDirection(const Vec3d& point, const Vec2d& direction, const Vec3d& a, const Vec3d& b,
                             Vec3d& crossing, double& distance);

// The first index of the pair of points farthest apart in plan (the first
// pair met on a tie); 0 for one point or none.
size_t farthestPairStart(const std::vector<Vec3d>& points);

// The points by plan distance from the end of the farthest pair: those
// nearer to it than the crossing to side 0, the others to side 1 (indices,
// in that order). Always succeeds.
bool splitByDistanceFromFarPoint(const std::vector<Vec3d>& points, const Vec3d& crossing,
                                 std::vector<size_t>& side0, std::vector<size_t>& side1);

// The points in their order, split at the segment between two consecutive
// ones that the road's direction line crosses nearest the crossing. False
// with fewer than two points or when no segment is crossed.
bool splitByCrossingLine(const std::vector<Vec3d>& points, const Vec3d& crossing, const Vec2d& direction,
                         std::vector<size_t>& side0, std::vector<size_t>& side1);

// The two ends among `candidates` for the crossing at `crossing` of a road
// running along `direction`. Two candidates are taken as given; more are
// split into the two sides (by distance from the far point, then by the
// crossing line) and on each side the first one out from the crossing that
// lies below the road's profile is taken. True when the ends lie on either
// side of the road's direction line; the ends are otherwise left as found.
bool get2NearestPtsToPt(const std::shared_ptr<const ModelCore::IHorizGeomInfo>& horizontal,
                        const std::shared_ptr<const ModelCore::IProfileGeomInfo>& profile,
                        const std::vector<Vec3d>& candidates, const Vec3d& crossing, const Vec2d& direction,
                        Vec3d& first, Vec3d& second);

} // namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertCmUtils
