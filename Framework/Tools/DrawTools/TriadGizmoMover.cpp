#include "TriadGizmoMover.h"

#include <Framework/Tools/DrawTools/DisplayLengthEdit.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/GizmoVerticalElevation.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_VisAPI/TriadGizmo.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>

namespace kvon {

TriadGizmoMover::TriadGizmoMover(EditTool* tool, const LocalCS* cs, const Vec3f& position)
    : GripGizmo(tool, cs, position, 0, true, 0)
    , m_tool(tool)
{
    m_triad = new TriadGizmo(tool ? tool->canvas() : nullptr, cs, TriadGizmo::AllParts, position);
    if (addChildGizmoShape(m_triad) < 0) {
        delete m_triad;
        m_triad = nullptr;
    }
}

TriadGizmoMover::~TriadGizmoMover()
{
    delete m_triad;
}

bool TriadGizmoMover::hit(const ObjectInfo& info) const
{
    // The box asks with the pick's parent, which names the triad but no
    // part: the press itself finds the part.
    return m_triad && IsGizmo(info) && info.featureID() == m_triad->SelectionID();
}

bool TriadGizmoMover::IsSelected() const
{
    const TriadGizmo::Part* part = m_triad && m_activePart ? m_triad->part(m_activePart) : nullptr;
    return part && part->IsSelected();
}

void TriadGizmoMover::SetSelected(bool selected)
{
    if (m_triad && m_activePart)
        m_triad->selectPart(selected ? m_activePart : int(TriadGizmo::NoPart));
    if (selected)
        UpdateToolBar();
    else
        ClearToolBar();
}

Dom TriadGizmoMover::GetDom(const GDCallback& callback, const std::string& name, bool flag) const
{
    // The triad stands at the mover's own position already.
    return m_triad ? m_triad->GetDom(callback, name, flag) : Gizmo3D::GetDom(callback, name, flag);
}

void TriadGizmoMover::SetPosition(const Vec3f& position)
{
    GripGizmo::SetPosition(position);
    if (m_triad)
        m_triad->SetPosition(position);
}

void TriadGizmoMover::SetSize(float x, float y, float z)
{
    GripGizmo::SetSize(x, y, z);
    if (m_triad)
        m_triad->SetSize(x, y, z);
}

Vec3f TriadGizmoMover::dragPoint(const MouseEvent& event, bool useTerrain)
{
    if (useTerrain && m_tool) {
        Vec3d world;
        if (m_tool->HitTestTerrain(event.x, event.y, world))
            return m_tool->world2LocalEditCS(world);
    }
    m_followTerrain = false;
    const Vec3f at = Position();
    double z = at.z;
    if (m_tool && canvas())
        GizmoVerticalElevation(*canvas(), *m_tool, Vec3d(at), float(int(event.x)), float(int(event.y)), z);
    return Vec3f(at.x, at.y, float(z));
}

bool TriadGizmoMover::OnMouseButtonDown(const MouseEvent& event)
{
    if (event.button == Qt::RightButton)
        return false;
    m_cancelled = false;
    ObjectInfo picked;
    hitTest(Vec2f(float(int(event.x)), float(int(event.y))), -1, picked);
    m_press = Vec2f(event.x, event.y);
    m_activePart = m_triad ? m_triad->hitPart(picked, 0xFFFF) : int(TriadGizmo::NoPart);
    if (m_activePart == TriadGizmo::NoPart)
        return false;
    m_followTerrain = true;
    m_start = m_current = dragPoint(event, m_activePart != TriadGizmo::ZPart);
    m_dragging = true;
    UpdateToolBar();
    return true;
}

bool TriadGizmoMover::OnMousePosition(const MouseEvent& event)
{
    if (!m_dragging || m_cancelled)
        return false;
    const int travelled = std::abs(int(event.x) - int(m_press.x)) + std::abs(int(event.y) - int(m_press.y));
    if (travelled <= 3)
        return false;
    const Vec3f h = dragPoint(event, m_activePart != TriadGizmo::ZPart && m_followTerrain);
    Vec3f d = h - m_current;
    switch (m_activePart) {
    case TriadGizmo::XPart:
        d.y = 0.0f;
        break;
    case TriadGizmo::YPart:
        d.x = 0.0f;
        break;
    case TriadGizmo::ZPart:
        d.x = d.y = 0.0f;
        break;
    default:
        break;
    }
    if (m_activePart == TriadGizmo::XPart || m_activePart == TriadGizmo::YPart) {
        // Along an arrow the preview rides on the terrain, or stays level.
        Vec3d world = m_tool ? m_tool->localEdit2World(m_current + Vec3f(d.x, d.y, d.z)) : Vec3d();
        if (m_followTerrain && m_tool && canvas() && canvas()->findElevationECEF(world))
            d.z = m_tool->world2LocalEditCS(world).z - m_current.z;
        else
            d.z = 0.0f;
    }
    m_current = m_current + d;
    SetPosition(Position() + d);
    UpdateToolBar();
    return true;
}

bool TriadGizmoMover::OnMouseButtonUp(const MouseEvent&)
{
    if (m_cancelled) {
        m_current = m_start;
        m_cancelled = false;
        m_dragging = false;
        return true;
    }
    if (!m_dragging)
        return false;
    m_dragging = false;
    if (m_current == m_start)
        return false;
    if (m_activePart != TriadGizmo::ZPart)
        m_current.z = m_start.z;
    m_activePart = TriadGizmo::NoPart;
    return true;
}

bool TriadGizmoMover::KeyTest(int key)
{
    if (key == Qt::Key_Escape && m_dragging) {
        ClearToolBar();
        m_cancelled = true;
    }
    return GripGizmo::KeyTest(key);
}

bool TriadGizmoMover::SetupToolBar()
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    m_xEdit = NewDisplayLengthEdit(QStringLiteral("TriadX"), UT_Length, true);
    m_yEdit = NewDisplayLengthEdit(QStringLiteral("TriadY"), UT_Length, true);
    m_zEdit = NewDisplayLengthEdit(QStringLiteral("TriadZ"), UT_Length, true);
    const auto place = [bar](const char* label, MiniToolBarEdit* edit) {
        bar->addLabel(QCoreApplication::translate("kvon::TriadGizmoMover", label));
        bar->addEdit(edit);
    };
    const bool plane = m_activePart == TriadGizmo::PlanePart;
    if (plane || m_activePart == TriadGizmo::XPart)
        place("dx:", m_xEdit);
    if (plane || m_activePart == TriadGizmo::YPart)
        place("dy:", m_yEdit);
    if (m_activePart == TriadGizmo::ZPart)
        place("dz:", m_zEdit);
    // Edits left off the bar still go with it.
    for (MiniToolBarEdit* edit : {m_xEdit, m_yEdit, m_zEdit})
        if (!edit->parent()) {
            edit->setParent(bar);
            edit->hide();
        }
    return true;
}

void TriadGizmoMover::UpdateToolBarImpl()
{
    if (!m_xEdit)
        return;
    const Vec3f d = Delta();
    m_xEdit->setMetres(d.x);
    m_yEdit->setMetres(d.y);
    m_zEdit->setMetres(d.z);
}

bool TriadGizmoMover::UpdateValues()
{
    if (!m_xEdit)
        return false;
    const double x = m_xEdit->metres(), y = m_yEdit->metres(), z = m_zEdit->metres();
    if (std::isnan(x) || std::isnan(y) || std::isnan(z))
        return false; // no number typed: nothing to apply
    m_current = m_start + Vec3f(float(x), float(y), float(z));
    return !(m_current == m_start);
}

void TriadGizmoMover::ClearToolBar()
{
    GripGizmo::ClearToolBar();
    m_xEdit = m_yEdit = m_zEdit = nullptr;
}

} // namespace kvon
