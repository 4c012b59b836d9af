/*
 * Collects loose triangles and cuts their edges with the vertical plane through a plan ray. Each
 * query tests every triangle, sorts the cuts by plan distance from the origin and drops repeats,
 * so the points come out nearest first.
 */
#include "GeomScene.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvon {

void GeomScene::addTriangle(const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    m_triangles.push_back({a, b, c});
}

bool GeomScene::getIntersectPointsWithRayLine(const Vec3d& origin, const Vec3d& direction,
                                              std::vector<Vec3d>& points) const
{
    points.clear();
    const double length = std::hypot(direction.x, direction.y);
    // A vertical direction has no plan heading; the result is then false, with the points already
    // emptied.
    if (length <= 0.0)
        return false;
    const double dx = direction.x / length, dy = direction.y / length;
    std::vector<std::pair<double, Vec3d>> hits;
    for (const auto& triangle : m_triangles) {
        for (int k = 0; k < 3; ++k) {
            const Vec3d& p = triangle[k];
            const Vec3d& q = triangle[(k + 1) % 3];
            // Signed distances of the edge's ends from the ray's line.
            const double sp = (p.x - origin.x) * dy - (p.y - origin.y) * dx;
            const double sq = (q.x - origin.x) * dy - (q.y - origin.y) * dx;
            // Both ends on one side means no cut. Equal distances mean an edge parallel to the
            // plane or lying in it, which would divide by zero below.
            if ((sp > 0 && sq > 0) || (sp < 0 && sq < 0) || sp == sq)
                continue;
            // With ends at 1 and -3 the cut lies at 1 / 4, a quarter of the way from p to q.
            const double t = sp / (sp - sq);
            const Vec3d hit(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t);
            const double along = (hit.x - origin.x) * dx + (hit.y - origin.y) * dy;
            if (along >= 0.0)
                hits.emplace_back(along, hit);
        }
    }
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    double lastAlong = 0.0;
    for (const auto& hit : hits) {
        // An edge shared by two triangles is cut once.
        if (!points.empty() && std::abs(hit.first - lastAlong) < 1e-9)
            continue;
        points.push_back(hit.second);
        lastAlong = hit.first;
    }
    return !points.empty();
}

} // namespace kvon
