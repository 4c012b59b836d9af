/*
 * Keeps a list of control points and paints the outline they give as upright walls over a frame.
 * The constructor registers an overlay painter whose callback runs paint, and the destructor takes
 * it out again, since the callback holds a raw this. Painting and the validity test both ask the
 * virtual Polygon, so a derived shape changes them by overriding that method. The setters only
 * store values, which the next call of paint reads.
 */
#include "ExtrudedPolygonGizmo.h"

#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QColor>
#include <cmath>
#include <QPainter>
#include <QPolygonF>

namespace kvon {

ExtrudedPolygonGizmo::ExtrudedPolygonGizmo(ICanvas* canvas, const LocalCS* localCS, float, float)
    : Gizmo3D(canvas, localCS, Vec3f())
{
    // With a canvas of another type no painter is registered and the id stays 0, which the
    // destructor reads as nothing to remove.
    if (auto* context = dynamic_cast<BrivoGraphicsContext*>(canvas)) {
        m_painterId = context->addOverlayPainter(
            [this](QPainter& painter, const BrivoCamera& camera, int width, int height) {
                paint(painter, camera, width, height);
            });
    }
}

ExtrudedPolygonGizmo::~ExtrudedPolygonGizmo()
{
    if (m_painterId)
        if (auto* context = dynamic_cast<BrivoGraphicsContext*>(canvas()))
            context->removeOverlayPainter(m_painterId);
}

void ExtrudedPolygonGizmo::AppendControlPoint(float x, float y)
{
    m_controlPoints.push_back(Vec2f(x, y));
}

void ExtrudedPolygonGizmo::UpdateControlPoint(int index, float x, float y)
{
    if (index >= 0 && index < ControlPointCount())
        m_controlPoints[size_t(index)] = Vec2f(x, y);
}

void ExtrudedPolygonGizmo::RemoveLastControlPoint()
{
    if (!m_controlPoints.empty())
        m_controlPoints.pop_back();
}

void ExtrudedPolygonGizmo::RemoveShape()
{
    m_controlPoints.clear();
}

std::vector<Vec2f> ExtrudedPolygonGizmo::Polygon() const
{
    return m_controlPoints;
}

void ExtrudedPolygonGizmo::SetPolygon(const std::vector<Vec2f>& polygon)
{
    m_controlPoints = polygon;
}

bool ExtrudedPolygonGizmo::IsPolygonValid() const
{
    // Twice the signed area (shoelace): a non-zero area needs three corners
    // that are not on one line.
    const std::vector<Vec2f> outline = Polygon();
    if (outline.size() < 3)
        return false;
    double twiceArea = 0.0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2f& a = outline[i];
        const Vec2f& b = outline[(i + 1) % outline.size()];
        // Corners (0,0), (2,0), (2,1) add up to 0 + 2 + 0 = 2 for an area of 1. Listed the other
        // way round they give -2, hence the absolute value below.
        twiceArea += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::abs(twiceArea) > 1e-9;
}

void ExtrudedPolygonGizmo::SetVerticalExtent(float bottom, float top)
{
    m_bottom = bottom;
    m_top = top;
}

void ExtrudedPolygonGizmo::SetFillColor(float red, float green, float blue, float alpha)
{
    m_fill = Color::fromFloats(red, green, blue, alpha);
}

void ExtrudedPolygonGizmo::Show()
{
    m_shown = true;
}

void ExtrudedPolygonGizmo::Hide()
{
    m_shown = false;
}

void ExtrudedPolygonGizmo::paint(QPainter& painter, const BrivoCamera& camera, int width, int height) const
{
    const std::vector<Vec2f> outline = Polygon();
    if (!m_shown || outline.size() < 2 || width <= 0 || height <= 0)
        return;
    const LocalCS* cs = localCS();
    // Takes a local point through the world to a pixel. The pixel is written even for a point
    // behind the camera, so the result must be checked before it is used.
    auto toScreen = [&](const Vec2f& p, float z, QPointF& out) {
        Vec3d world(p.x, p.y, z);
        if (cs && cs->isInitialized())
            world = cs->local2WorldPoint(world);
        const Vec3d screen = camera.world2Screen(world, width, height);
        out = QPointF(screen.x, screen.y);
        return screen.z > 0.0; // in front of the camera
    };
    const QColor fill(m_fill.r, m_fill.g, m_fill.b, m_fill.a);
    // The edges keep full opacity, so a wall stays outlined even when its fill is almost
    // see-through.
    const QColor edge(m_fill.r, m_fill.g, m_fill.b, 255);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(edge, 1.5));
    painter.setBrush(fill);
    // An open outline (two points) is one wall; a closed one wraps around.
    const size_t walls = outline.size() == 2 ? 1 : outline.size();
    for (size_t i = 0; i < walls; ++i) {
        const Vec2f& a = outline[i];
        const Vec2f& b = outline[(i + 1) % outline.size()];
        // The corners run along the bottom from a to b and back along the top, so that the
        // quadrilateral does not cross itself.
        QPointF corners[4];
        // Walls partly behind the eye would project folded: skip them.
        if (!toScreen(a, m_bottom, corners[0]) || !toScreen(b, m_bottom, corners[1])
            || !toScreen(b, m_top, corners[2]) || !toScreen(a, m_top, corners[3]))
            continue;
        painter.drawPolygon(corners, 4);
    }
    painter.restore();
}

} // namespace kvon
