#include "GradingMeshProvider.h"

#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Oriv_Visualization/GeomScene.h>

#include <cmath>
#include <map>

namespace kvon {
namespace ui {

GradingMeshProvider::GradingMeshProvider(std::shared_ptr<GeomScene> scene, std::shared_ptr<RoadWidthSolver> widthSolver,
                                         RoadSideGradingType gradingType, double gradingDistance)
    : m_scene(std::move(scene))
    , m_widthSolver(std::move(widthSolver))
    , m_gradingDistance(gradingDistance)
    , m_gradingType(gradingType)
{
}

bool GradingMeshProvider::getTangentLineOnRoad(const GeomLocationPnt& location, Vec3d& a, Vec3d& b, bool extend) const
{
    double w1 = 0.0, w2 = 0.0;
    if (!m_widthSolver || !m_widthSolver->getRoadWidths(location.station, w1, w2))
        return false;
    const double e = extend ? m_gradingDistance : 0.0;
    auto sign = [](double w) { return w > 0 ? 1.0 : -1.0; };
    const Vec2d r(location.direction.y, -location.direction.x);
    const Vec3d& p = location.point;
    const double da = w1 + sign(w1) * e, db = w2 + sign(w2) * e;
    a = Vec3d(p.x + da * r.x, p.y + da * r.y, p.z);
    b = Vec3d(p.x + db * r.x, p.y + db * r.y, p.z);
    return true;
}

bool GradingMeshProvider::getGradingBoundaryPoints(const GeomLocationPnt& location, Vec3d& a, Vec3d& b) const
{
    double w1 = 0.0, w2 = 0.0;
    if (!m_scene || !m_widthSolver || !m_widthSolver->getRoadWidths(location.station, w1, w2))
        return false;
    // Side A is the road's left (w1), side B its right.
    const double width = std::abs(m_gradingType == RoadSideGrading_SideA ? w1 : w2);
    const Vec3d& p = location.point;
    const Vec3d r(location.direction.y, -location.direction.x, 0.0);
    std::vector<Vec3d> hits;
    if (!m_scene->getIntersectPointsWithRayLine(Vec3d(p.x + width * r.x, p.y + width * r.y, p.z), r, hits)
        && !m_scene->getIntersectPointsWithRayLine(Vec3d(p.x - width * r.x, p.y - width * r.y, p.z), r, hits))
        return false;
    if (hits.size() < 2)
        return false;
    std::multimap<double, Vec3d> byDistance;
    for (const Vec3d& hit : hits)
        byDistance.emplace(std::hypot(hit.x - p.x, hit.y - p.y) - width, hit);
    const double nearest = byDistance.begin()->first;
    if (nearest >= m_gradingDistance)
        return false;
    a = byDistance.begin()->second;
    bool found = false;
    for (auto it = std::next(byDistance.begin()); it != byDistance.end() && it->first - nearest <= m_gradingDistance + 1;
         ++it) {
        b = it->second;
        found = true;
    }
    return found;
}

} // namespace ui
} // namespace kvon
