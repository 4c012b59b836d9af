#include "CanvasGizmoManager.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_VisAPI/AGizmo2D.h>
#include <Oriv_VisAPI/Gizmo.h>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace kvon {

CanvasGizmoManager::CanvasGizmoManager() = default;

CanvasGizmoManager::~CanvasGizmoManager()
{
    deleteDoneGizmos();
}

void CanvasGizmoManager::Animate(double)
{
    // Gizmos get the platform clock's time, not the frame's step.
    const double now = TimingTool::s_time;
    // A gizmo's update may add or remove gizmos: walk a copy, and skip the
    // ones that left meanwhile.
    const std::vector<Gizmo*> targets = m_gizmos;
    for (Gizmo* gizmo : targets) {
        if (!Contains(gizmo))
            continue;
        if (!gizmo->onGizmoUpdate(m_mouseX, m_mouseY, now)) {
            Remove(gizmo);
            delete gizmo;
        }
    }
}

void CanvasGizmoManager::Add(Gizmo* gizmo)
{
    deleteDoneGizmos();
    if (!gizmo || Contains(gizmo))
        return;
    m_gizmos.push_back(gizmo);
    if (auto* flat = dynamic_cast<AGizmo2D*>(gizmo))
        flat->Show();
}

void CanvasGizmoManager::Remove(Gizmo* gizmo)
{
    const auto it = std::find(m_gizmos.begin(), m_gizmos.end(), gizmo);
    if (it == m_gizmos.end()) {
        Log::Add(Log::Warning, L"gizmo not contained in gizmo list", "Widgets\\CanvasGizmoManager", 124,
                 "kvon::CanvasGizmoManager::Remove");
        return;
    }
    m_gizmos.erase(it);
    if (auto* flat = dynamic_cast<AGizmo2D*>(gizmo))
        flat->Hide();
}

bool CanvasGizmoManager::Contains(const Gizmo* gizmo) const
{
    return std::find(m_gizmos.begin(), m_gizmos.end(), gizmo) != m_gizmos.end();
}

void CanvasGizmoManager::setMousePosition(float x, float y)
{
    m_mouseX = x;
    m_mouseY = y;
}

bool CanvasGizmoManager::FilterEvent(QEvent* event, const std::function<bool()>& deliver)
{
    const auto handOn = [&deliver] { return deliver ? deliver() : false; };
    if (!event)
        return handOn();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        setMousePosition(float(mouse->localPos().x()), float(mouse->localPos().y()));
        return handOn();
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        setMousePosition(float(mouse->localPos().x()), float(mouse->localPos().y()));
        m_mouseOver = handOn();
        return m_mouseOver;
    }
    case QEvent::Enter:
    case QEvent::Leave:
        m_mouseOver = handOn();
        return m_mouseOver;
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        setMousePosition(float(wheel->position().x()), float(wheel->position().y()));
        return handOn();
    }
    default:
        return handOn();
    }
}

void CanvasGizmoManager::Paint(QPainter& painter, int width, int height, bool pictureOnly) const
{
    if (width <= 0 || height <= 0)
        return;
    for (Gizmo* gizmo : m_gizmos) {
        const auto* flat = dynamic_cast<const AGizmo2D*>(gizmo);
        if (!flat || !flat->IsShown() || flat->IsDone() || (pictureOnly && flat->IsGUI()))
            continue;
        painter.save();
        flat->paint(painter, width, height);
        painter.restore();
    }
}

void CanvasGizmoManager::deleteDoneGizmos()
{
    std::vector<Gizmo*> done;
    for (Gizmo* gizmo : m_gizmos)
        if (gizmo->IsDone())
            done.push_back(gizmo);
    for (Gizmo* gizmo : done) {
        m_gizmos.erase(std::find(m_gizmos.begin(), m_gizmos.end(), gizmo));
        delete gizmo;
    }
}

} // namespace kvon
