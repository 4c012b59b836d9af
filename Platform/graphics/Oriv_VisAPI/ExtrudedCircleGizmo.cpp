/*
 * Turns a centre and a rim point into a 64-sided outline, which the inherited wall painting then
 * treats like any other polygon.
 */
#include "ExtrudedCircleGizmo.h"

#include <cmath>

namespace kvon {

ExtrudedCircleGizmo::ExtrudedCircleGizmo(ICanvas* canvas, const LocalCS* localCS, float first, float second)
    : ExtrudedPolygonGizmo(canvas, localCS, first, second)
{
}

float ExtrudedCircleGizmo::Radius() const
{
    if (m_controlPoints.size() < 2)
        return 0.0f;
    const Vec2f& c = m_controlPoints.front();
    const Vec2f& r = m_controlPoints.back();
    return std::hypot(r.x - c.x, r.y - c.y);
}

std::vector<Vec2f> ExtrudedCircleGizmo::Polygon() const
{
    const float radius = Radius();
    if (radius <= 0.0f)
        return m_controlPoints;
    constexpr int kSides = 64;
    std::vector<Vec2f> outline;
    outline.reserve(kSides);
    const Vec2f& c = m_controlPoints.front();
    for (int i = 0; i < kSides; ++i) {
        // Corner 16 lies a quarter turn on, at 2 pi * 16 / 64, straight along +y from the centre.
        // The first corner is not repeated at the end, because the wall loop wraps around by
        // itself.
        const double angle = 2.0 * M_PI * i / kSides;
        outline.push_back(Vec2f(float(c.x + radius * std::cos(angle)), float(c.y + radius * std::sin(angle))));
    }
    return outline;
}

bool ExtrudedCircleGizmo::IsPolygonValid() const
{
    return Radius() > 0.0f;
}

} // namespace kvon
