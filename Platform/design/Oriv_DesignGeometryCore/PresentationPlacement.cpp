#include "PresentationPlacement.h"

#include "ConstraintManager.h"
#include "IDesignGeometryDef.h"

#include <cmath>

namespace kvon::PresentationPlacement {

Vec2d offsetPoint(const DesignGeom::HCurve& element, double s, double offset)
{
    const Vec2d at = element.pointAt(s);
    const double heading = element.headingAt(s);
    return Vec2d(at.x - std::sin(heading) * offset, at.y + std::cos(heading) * offset);
}

std::vector<Vec2d> outline(const IDesignGeometryDef& geometry)
{
    std::vector<Vec2d> points;
    const auto manager = geometry.getConstraintManager();
    if (!manager)
        return points;
    for (const auto& element : manager->horizontal().elements()) {
        const std::vector<Vec2d> part = element.tessellate(0.05);
        // Each element starts where the one before ended.
        points.insert(points.end(), points.empty() ? part.begin() : std::next(part.begin()), part.end());
    }
    return points;
}

namespace {

// Twice the signed area of the closed ring and its first moments, about
// the first point, so that model coordinates far from the origin keep
// their precision; false for fewer than three points or no area.
bool ppShoelace(const std::vector<Vec2d>& ring, double& twice, double& cx, double& cy)
{
    twice = cx = cy = 0.0;
    if (ring.size() < 3)
        return false;
    const Vec2d o = ring.front();
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Vec2d a(ring[i].x - o.x, ring[i].y - o.y);
        const Vec2d& nb = ring[(i + 1) % ring.size()];
        const Vec2d b(nb.x - o.x, nb.y - o.y);
        const double cross = a.x * b.y - b.x * a.y;
        twice += cross;
        cx += (a.x + b.x) * cross;
        cy += (a.y + b.y) * cross;
    }
    return std::abs(twice) >= 1e-12;
}

} // namespace

double signedArea(const std::vector<Vec2d>& ring)
{
    double twice, cx, cy;
    return ppShoelace(ring, twice, cx, cy) ? twice / 2.0 : 0.0;
}

bool areaAndCentroid(const std::vector<Vec2d>& ring, double& area, Vec2d& centroid)
{
    double twice, cx, cy;
    if (!ppShoelace(ring, twice, cx, cy))
        return false;
    const Vec2d o = ring.front();
    area = std::abs(twice) / 2.0;
    centroid = Vec2d(o.x + cx / (3.0 * twice), o.y + cy / (3.0 * twice));
    return true;
}

} // namespace kvon::PresentationPlacement
