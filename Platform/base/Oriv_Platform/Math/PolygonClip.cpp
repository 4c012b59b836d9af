#include "PolygonClip.h"

#include "GeosOperations.h"

#include <cmath>

namespace kvon {

double planRingSignedArea(const std::vector<Vec2d>& ring)
{
    double twice = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vec2d& a = ring[i];
        const Vec2d& b = ring[(i + 1) % ring.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

PlanPolygonSet clipPolygon(PolygonClipType type, const PlanPolygon& subject, const PlanPolygon& clip, bool)
{
    const GeosOperations* geos = GeosOperationsTable();
    return geos ? geos->clipPolygon(type, subject, clip) : PlanPolygonSet{};
}

PlanPolygonSet clipPolygon(PolygonClipType type, const PlanPolygon& subject, const PlanPolygonSet& clip, bool)
{
    const GeosOperations* geos = GeosOperationsTable();
    return geos ? geos->clipPolygonBySet(type, subject, clip) : PlanPolygonSet{};
}

PlanPolygonSet unionPolygons(const PlanPolygonSet& polygons)
{
    const GeosOperations* geos = GeosOperationsTable();
    return geos ? geos->unionPolygons(polygons) : PlanPolygonSet{};
}

double getClipperPolygonArea(const PlanPolygon& polygon)
{
    if (polygon.ring.size() < 3)
        return 0.0;
    double area = std::abs(planRingSignedArea(polygon.ring));
    for (const auto& hole : polygon.holes)
        area -= std::abs(planRingSignedArea(hole));
    return area;
}

} // namespace kvon
