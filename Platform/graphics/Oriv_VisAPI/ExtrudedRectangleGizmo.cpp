/*
 * Derives a rectangle's corners from its control points in one of two modes fixed at construction.
 * In box mode the first and last points are opposite corners; otherwise the first two give a side
 * and the last one the depth. SetPolygon goes the other way and reduces an outline to the few
 * points that Polygon needs for the current mode.
 */
#include "ExtrudedRectangleGizmo.h"

#include <algorithm>
#include <cmath>

namespace kvon {

ExtrudedRectangleGizmo::ExtrudedRectangleGizmo(ICanvas* canvas, const LocalCS* localCS, float first, float second,
                                               bool axisAligned)
    : ExtrudedPolygonGizmo(canvas, localCS, first, second)
    , m_axisAligned(axisAligned)
{
}

std::vector<Vec2f> ExtrudedRectangleGizmo::Polygon() const
{
    if (m_controlPoints.size() < 2)
        return m_controlPoints;
    const Vec2f& a = m_controlPoints[0];
    if (m_axisAligned) {
        const Vec2f& b = m_controlPoints.back();
        return {Vec2f(a.x, a.y), Vec2f(b.x, a.y), Vec2f(b.x, b.y), Vec2f(a.x, b.y)};
    }
    const Vec2f& b = m_controlPoints[1];
    const double ex = double(b.x) - a.x, ey = double(b.y) - a.y;
    const double length = std::hypot(ex, ey);
    if (m_controlPoints.size() < 3 || length == 0.0)
        return {a, b};
    // The opposite side, at the third point's distance from the first side.
    const Vec2f& c = m_controlPoints.back();
    // (nx, ny) is the unit normal of the first side, and offset the signed distance of c along it.
    // With a = (0,0), b = (4,0), c = (1,3) the normal is (0,1) and the offset 3, giving corners
    // (4,3) and (0,3). A c on the other side makes the offset negative.
    const double nx = -ey / length, ny = ex / length;
    const double offset = (double(c.x) - a.x) * nx + (double(c.y) - a.y) * ny;
    const auto moved = [&](const Vec2f& p) { return Vec2f(float(p.x + nx * offset), float(p.y + ny * offset)); };
    return {a, b, moved(b), moved(a)};
}

void ExtrudedRectangleGizmo::SetPolygon(const std::vector<Vec2f>& polygon)
{
    m_controlPoints.clear();
    if (polygon.empty())
        return;
    if (!m_axisAligned) {
        // Two sides of the rectangle are enough to give it again.
        m_controlPoints.assign(polygon.begin(), polygon.begin() + std::min<size_t>(polygon.size(), 3));
        return;
    }
    // Points (1,5), (4,2), (3,7) become the box from (1,2) to (4,7).
    Vec2f lo = polygon.front(), hi = polygon.front();
    for (const Vec2f& p : polygon) {
        lo = Vec2f(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vec2f(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    m_controlPoints = {lo, hi};
}

bool ExtrudedRectangleGizmo::IsPolygonValid() const
{
    if (!m_axisAligned)
        return ExtrudedPolygonGizmo::IsPolygonValid();
    // Opposite corners that share an x or a y span no area.
    return m_controlPoints.size() >= 2 && m_controlPoints.front().x != m_controlPoints.back().x
        && m_controlPoints.front().y != m_controlPoints.back().y;
}

} // namespace kvon
