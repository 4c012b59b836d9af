#include "GradingBoundaryProvider.h"

#include <Framework/Tools/DrawTools/GripMovePath.h>
#include <Framework/Tools/DrawTools/IGradingStationConvertor.h>

#include <Oriv_Platform/Math/PlanCrossing.h>

#include <cmath>
#include <limits>

namespace kvon {

struct GradingBoundaryProvider::Lines {
    Lines(const SightAnalysisRoadLine& path, const SightAnalysisRoadLine& line,
          std::shared_ptr<IGradingStationConvertor> convertor)
        : movePath(path, std::move(convertor))
        , daylight(line)
    {
    }
    GripMovePath movePath;
    SightAnalysisRoadLine daylight;
};

namespace {

// Plan distance along the ray (from `origin` in unit direction `v`) to its
// nearest crossing of the polyline, and the crossing; false when it misses.
bool boundaryRayHit(const std::vector<Vec3d>& line, const Vec3d& origin, const Vec2d& v, double& distance, Vec3d& hit)
{
    bool found = false;
    distance = std::numeric_limits<double>::max();
    for (size_t i = 1; i < line.size(); ++i) {
        const Vec3d& a = line[i - 1];
        const Vec3d& b = line[i];
        double t = 0.0, s = 0.0;
        if (!planRaySegmentCrossing(origin, v, a, b, t, s))
            continue;
        if (t < 0.0 || s < 0.0 || s > 1.0 || t >= distance)
            continue;
        distance = t;
        hit = a + (b - a) * s;
        found = true;
    }
    return found;
}

} // namespace

GradingBoundaryProvider::GradingBoundaryProvider(const SightAnalysisRoadLine& movingPath,
                                                 const SightAnalysisRoadLine& daylight,
                                                 std::shared_ptr<IGradingStationConvertor> convertor)
    : m_lines(std::make_unique<Lines>(movingPath, daylight, std::move(convertor)))
{
}

GradingBoundaryProvider::~GradingBoundaryProvider() = default;

IComponentRangeGrip* GradingBoundaryProvider::getMovePath()
{
    return &m_lines->movePath;
}

bool GradingBoundaryProvider::getBoundaryPoints(const IComponentRangeGrip::PathLocationData& location,
                                                Vec3d& pathPoint, Vec3d& boundaryPoint) const
{
    const SightAnalysisRoadLine& path = m_lines->movePath.pathLine();
    SightAnalysisRoadLine::ClosestPoint closest;
    if (m_lines->daylight.empty() || !path.getClosestPointTo(Vec3d(location.x, location.y, location.z), closest))
        return false;
    Vec3d along;
    Vec2d t;
    if (!path.GetPointByDistance(closest.distance, along, t))
        return false;
    const double plan = std::hypot(t.x, t.y);
    if (!(plan > 0.0))
        return false;
    pathPoint = closest.point;
    const Vec2d n(-t.y / plan, t.x / plan);
    // A ray that meets the path again before the daylight line is on the
    // wrong side.
    const auto test = [&](const Vec2d& v, double& distance, Vec3d& hit) {
        const Vec3d origin = pathPoint + Vec3d(v.x, v.y, 0.0) * 0.0001;
        if (!boundaryRayHit(m_lines->daylight.rawPoints(), origin, v, distance, hit))
            return false;
        double back = 0.0;
        Vec3d crossing;
        return !(boundaryRayHit(path.rawPoints(), origin, v, back, crossing) && back < distance);
    };
    double dLeft = 0.0, dRight = 0.0;
    Vec3d left, right;
    const bool hasLeft = test(n, dLeft, left);
    const bool hasRight = test(Vec2d(-n.x, -n.y), dRight, right);
    if (hasRight && (!hasLeft || dRight <= dLeft))
        boundaryPoint = right;
    else if (hasLeft)
        boundaryPoint = left;
    else
        boundaryPoint = pathPoint;
    return true;
}

} // namespace kvon
