#include "StructureGripsGizmo.h"

#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/ICanvas.h>

#include <utility>

namespace kvon {

bool StructureGripPixel(const DrawToolBase* tool, const Vec3d& local, Vec2d& pixel)
{
    const ICanvas* target = tool ? tool->canvas() : nullptr;
    if (!target)
        return false;
    const Vec3d at = target->world2Screen(tool->localEdit2World_D(local));
    if (!(at.z > 0.0))
        return false;
    pixel = Vec2d(at.x, at.y);
    return true;
}

StructureGripsGizmo::StructureGripsGizmo(EditTool* tool, KvonDocument* document)
    : Gizmo3D(tool->canvas(), tool->localEditCS(), Vec3f(0.0f, 0.0f, 0.0f)),
      m_tool(tool),
      m_document(document),
      m_grips(tool)
{
}

StructureGripsGizmo::~StructureGripsGizmo()
{
    deselect();
}

void StructureGripsGizmo::deselect()
{
    if (const auto grip = std::exchange(m_selected, nullptr))
        grip->SetSelected(false);
}

bool StructureGripsGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    ObjectInfo picked;
    std::shared_ptr<CFGripGizmoBase> hit;
    if (event.button == Qt::LeftButton && hitTest(Vec2f(event.x, event.y), -1, picked))
        hit = m_grips.findHitGrip(picked);
    if (hit != m_selected)
        deselect();
    if (!hit || !pressed(hit))
        return false;
    m_dragged = hit;
    m_selected = hit;
    hit->SetSelected(true);
    return hit->OnMouseButtonDown(event);
}

bool StructureGripsGizmo::OnMousePosition(const MouseEvent& event)
{
    if (!m_dragged || !m_dragged->OnMousePosition(event))
        return false;
    dragged();
    m_grips.updateScaling(event.x, event.y, 0.0, this);
    return true;
}

bool StructureGripsGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    const std::shared_ptr<CFGripGizmoBase> grip = std::exchange(m_dragged, nullptr);
    if (!grip)
        return false;
    dragEnded();
    // A click keeps the grip selected, with its bar; a drag is saved.
    if (grip->OnMouseButtonUp(event)) {
        deselect();
        released(grip);
    }
    return true;
}

bool StructureGripsGizmo::KeyTest(int key)
{
    if (key == Qt::Key_Escape && m_dragged) {
        m_dragged.reset();
        dragEnded();
        deselect();
        putBack();
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_selected && !m_dragged)
        return m_selected->KeyTest(key);
    return false;
}

bool StructureGripsGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    if (!IsDone())
        m_grips.updateScaling(mouseX, mouseY, time, this);
    return Gizmo3D::onGizmoUpdate(mouseX, mouseY, time);
}

} // namespace kvon
