#include "ExtrudedRectangleGizmo.h"

#include <algorithm>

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
    const Vec2f& b = m_controlPoints.back();
    return {Vec2f(a.x, a.y), Vec2f(b.x, a.y), Vec2f(b.x, b.y), Vec2f(a.x, b.y)};
}

void ExtrudedRectangleGizmo::SetPolygon(const std::vector<Vec2f>& polygon)
{
    m_controlPoints.clear();
    if (polygon.empty())
        return;
    Vec2f lo = polygon.front(), hi = polygon.front();
    for (const Vec2f& p : polygon) {
        lo = Vec2f(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vec2f(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    m_controlPoints = {lo, hi};
}

bool ExtrudedRectangleGizmo::IsPolygonValid() const
{
    return m_controlPoints.size() >= 2 && m_controlPoints.front().x != m_controlPoints.back().x
        && m_controlPoints.front().y != m_controlPoints.back().y;
}

} // namespace kvon
