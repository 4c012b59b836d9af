/*
 * Picks a culvert's two ends by plan geometry, with heights used only to judge each candidate
 * against the crossing and the road. get2NearestPtsToPt drives the work: it splits the candidates
 * into two sides, lets ccuPickEnd choose one from each, and accepts the pair if the road's
 * direction line passes between them. If the split by distance fails that test, the split by
 * crossed segment gets a second try. The functions keep no state between calls and return their
 * results through output parameters; the split functions append to theirs, so callers pass empty
 * lists.
 */
#include "CulvertCmUtils.h"

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IProfileGeomInfo.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertCmUtils {

namespace {

// How far the road's direction line reaches each way from the crossing.
constexpr double ccuDirectionReach = 1000.0;
// A first candidate below the crossing is an end only where the road's
// profile stands more than this above it.
constexpr double ccuProfileClearance = 0.1;
// Start value for the search of the nearest crossed segment; a hit lies within the 1000 reach, so
// the first one found replaces it.
constexpr double ccuNoCrossing = 9999999.0;

double ccuPlan(const Vec3d& a, const Vec3d& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The road's profile elevation at the station of the candidate's plan position.
bool ccuProfileElevation(const ModelCore::IHorizGeomInfo& horizontal, const ModelCore::IProfileGeomInfo& profile,
                         const Vec3d& candidate, double& elevation)
{
    ModelCore::HorizLocation at;
    // The elevation is usable only when both lookups succeed: the station comes from the first and
    // feeds the second.
    return horizontal.getGeomDataNearPoint(candidate, at) && profile.getElevationAtStationEx(at.station, elevation);
}

// The end of one side: the first candidate out from the crossing that its
// rule takes, else the side's first. An empty side leaves the end as it is.
void ccuPickEnd(const ModelCore::IHorizGeomInfo* horizontal, const ModelCore::IProfileGeomInfo* profile,
                const std::vector<Vec3d>& points, const std::vector<size_t>& side, const Vec3d& crossing, Vec3d& end)
{
    if (side.empty())
        return;
    for (size_t k = 0; k < side.size(); ++k) {
        const Vec3d& c = points[side[k]];
        const bool first = k == 0;
        double road = 0.0;
        bool take = false;
        // A candidate below the crossing is taken outright unless it is the side's first, which
        // must also clear the road when alignment and profile are given. With the crossing at 10,
        // a first candidate at 9.5 under a road at 9.55 clears by only 0.05 and is passed over,
        // and a second one at 9.4 is taken. A candidate level with the crossing or higher needs
        // both road inputs, a road above it, and a place after the first.
        if (c.z < crossing.z)
            take = !first || !horizontal || !profile
                   || (ccuProfileElevation(*horizontal, *profile, c, road) && road - c.z > ccuProfileClearance);
        else
            take = !first && horizontal && profile && ccuProfileElevation(*horizontal, *profile, c, road)
                   && road > c.z;
        if (take) {
            end = c;
            return;
        }
    }
    // No candidate met its rule, so the one nearest the crossing stands in.
    end = points[side.front()];
}

bool ccuAcross(const Vec3d& crossing, const Vec2d& direction, const Vec3d& a, const Vec3d& b)
{
    Vec3d at;
    double distance = 0.0;
    return intersectAlongDirection(crossing, direction, a, b, at, distance);
}

} // namespace

void filterDuplicateIntersectionPtsWithinTolerance(double tolerance,
                                                   const std::vector<CulvertOpsUtils::WaterpathCrossing>& crossings,
                                                   std::vector<CulvertOpsUtils::WaterpathCrossing>& kept)
{
    for (const auto& c : crossings) {
        // Distances are measured to kept crossings only, including those in the list on entry.
        // With a tolerance of 1 and crossings at 0, 0.6 and 1.2 along a line, 0.6 is dropped and
        // 1.2 stays, being 1.2 from 0.
        const bool near = std::any_of(kept.rbegin(), kept.rend(), [&](const CulvertOpsUtils::WaterpathCrossing& k) {
            return ccuPlan(k.point, c.point) < tolerance;
        });
        if (!near)
            kept.push_back(c);
    }
}

bool intersectAlongDirection(const Vec3d& point, const Vec2d& direction, const Vec3d& a, const Vec3d& b,
                             Vec3d& crossing, double& distance)
{
    const double length = std::hypot(direction.x, direction.y);
    // Written as a negation so that a NaN direction is refused along with a zero one.
    if (!(length > 0.0))
        return false;
    const double ux = direction.x / length, uy = direction.y / length;
    // The line from point - reach*u to point + reach*u against a-b.
    const double px = point.x - ccuDirectionReach * ux, py = point.y - ccuDirectionReach * uy;
    const double rx = 2.0 * ccuDirectionReach * ux, ry = 2.0 * ccuDirectionReach * uy;
    const double sx = b.x - a.x, sy = b.y - a.y;
    const double den = rx * sy - ry * sx;
    // The cross product vanishes for parallel lines, and the divisions below would fail.
    if (std::fabs(den) < 1e-12)
        return false;
    // Here t runs along the road line, with 0.5 at the point itself, and u runs from a to b; both
    // must lie in 0 to 1, ends included. For a point at the origin, direction (1, 0), a = (5, -2,
    // 10) and b = (5, 2, 14), den is 8000, t is 0.5025 and u is 0.5. The crossing is then (5, 0,
    // 12), its height interpolated along a-b, at distance 5.
    const double t = ((a.x - px) * sy - (a.y - py) * sx) / den;
    const double u = ((a.x - px) * ry - (a.y - py) * rx) / den;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return false;
    crossing = Vec3d(a.x + u * sx, a.y + u * sy, a.z + u * (b.z - a.z));
    distance = ccuPlan(crossing, point);
    return true;
}

size_t farthestPairStart(const std::vector<Vec3d>& points)
{
    size_t start = 0;
    // Starting below zero lets a point paired with itself count, so a single point is handled
    // without a special case.
    double farthest = -1.0;
    for (size_t j = 0; j < points.size(); ++j)
        for (size_t k = j; k < points.size(); ++k)
            if (const double d = ccuPlan(points[j], points[k]); d > farthest) {
                farthest = d;
                start = j;
            }
    return start;
}

bool splitByDistanceFromFarPoint(const std::vector<Vec3d>& points, const Vec3d& crossing,
                                 std::vector<size_t>& side0, std::vector<size_t>& side1)
{
    if (points.empty())
        return true;
    const Vec3d far = points[farthestPairStart(points)];
    std::vector<size_t> order(points.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return ccuPlan(points[a], far) < ccuPlan(points[b], far); });
    // With the crossing 5 from the far point, points at 0 and 4 go to side 0 and one at 9 to side
    // 1; a point at exactly 5 also goes to side 1.
    const double x = ccuPlan(crossing, far);
    for (const size_t i : order)
        (x > ccuPlan(points[i], far) ? side0 : side1).push_back(i);
    return true;
}

bool splitByCrossingLine(const std::vector<Vec3d>& points, const Vec3d& crossing, const Vec2d& direction,
                         std::vector<size_t>& side0, std::vector<size_t>& side1)
{
    if (points.size() < 2)
        return false;
    double best = ccuNoCrossing;
    size_t split = points.size();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec3d at;
        double distance = 0.0;
        if (intersectAlongDirection(crossing, direction, points[i], points[i + 1], at, distance)
            && std::fabs(distance) < best) {
            best = std::fabs(distance);
            split = i;
        }
    }
    if (split == points.size())
        return false;
    // The segment's start closes side 0 and its end opens side 1, so neither is empty. Of four
    // points crossed between the second and the third, indices 0 and 1 go to side 0, and 2 and 3
    // to side 1.
    for (size_t i = 0; i < points.size(); ++i)
        (i <= split ? side0 : side1).push_back(i);
    return true;
}

bool get2NearestPtsToPt(const std::shared_ptr<const ModelCore::IHorizGeomInfo>& horizontal,
                        const std::shared_ptr<const ModelCore::IProfileGeomInfo>& profile,
                        const std::vector<Vec3d>& candidates, const Vec3d& crossing, const Vec2d& direction,
                        Vec3d& first, Vec3d& second)
{
    if (candidates.size() < 2)
        return false;
    if (candidates.size() == 2) {
        // Both ends are written before the test, so they are set even when the result is false.
        first = candidates[0];
        second = candidates[1];
        return ccuAcross(crossing, direction, first, second);
    }
    for (int attempt = 1; attempt <= 2; ++attempt) {
        std::vector<size_t> side0, side1;
        const bool split = attempt == 1 ? splitByDistanceFromFarPoint(candidates, crossing, side0, side1)
                                        : splitByCrossingLine(candidates, crossing, direction, side0, side1);
        // A side without candidates has no end: the attempt fails rather
        // than keep an end from before.
        if (!split || side0.empty() || side1.empty())
            continue;
        // Both sides from near the crossing outwards.
        std::reverse(side0.begin(), side0.end());
        // The picks go into copies, so a failed attempt leaves the caller's ends unchanged for the
        // next one.
        Vec3d a = first, b = second;
        ccuPickEnd(horizontal.get(), profile.get(), candidates, side0, crossing, a);
        ccuPickEnd(horizontal.get(), profile.get(), candidates, side1, crossing, b);
        if (ccuAcross(crossing, direction, a, b)) {
            first = a;
            second = b;
            return true;
        }
    }
    return false;
}

} // namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertCmUtils
