#include "VisualThemeEngine.h"

#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ICamera.h>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace kvon {

VisualThemeEngine::VisualThemeEngine(ICanvas* canvas)
    : m_canvas(canvas), m_context(dynamic_cast<BrivoGraphicsContext*>(canvas))
{
    if (m_context)
        m_painter = m_context->addOverlayPainter(
            [this](QPainter& painter, const BrivoCamera& camera, int width, int height) {
                paint(painter, camera, width, height);
            });
}

VisualThemeEngine::~VisualThemeEngine()
{
    if (m_context && m_painter)
        m_context->removeOverlayPainter(m_painter);
}

void VisualThemeEngine::setFocusArea(const void* owner, FocusArea area)
{
    if (area.world.size() < 3) {
        removeFocusArea(owner);
        return;
    }
    m_areas[owner] = std::move(area);
}

void VisualThemeEngine::removeFocusArea(const void* owner)
{
    m_areas.erase(owner);
}

void VisualThemeEngine::clear()
{
    m_areas.clear();
}

void VisualThemeEngine::paint(QPainter& painter, const ICamera& camera, int width, int height) const
{
    if (m_areas.empty() || width <= 0 || height <= 0)
        return;
    auto colour = [](const Color& c) { return QColor(c.r, c.g, c.b, c.a); };
    QPainterPath areas;
    areas.setFillRule(Qt::WindingFill);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const auto& entry : m_areas) {
        QPolygonF outline;
        bool behind = false;
        for (const Vec3d& w : entry.second.world) {
            const Vec3d s = camera.world2Screen(w, width, height);
            // A point behind the eye has no place on screen: the area is not drawn.
            behind = behind || !(s.z > 0);
            outline << QPointF(s.x, s.y);
        }
        if (behind)
            continue;
        QPainterPath path;
        path.addPolygon(outline);
        path.closeSubpath();
        painter.fillPath(path, colour(entry.second.inside));
        areas.addPath(path);
    }
    // One veil for all areas: where two overlap nothing is darkened twice.
    QPainterPath veil;
    veil.addRect(0, 0, width, height);
    veil = veil.subtracted(areas);
    if (!m_areas.empty())
        painter.fillPath(veil, colour(m_areas.begin()->second.outside));
    painter.restore();
}

} // namespace kvon
