#include "ScalingGrip.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DisplayLengthEdit.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/GizmoVerticalElevation.h>

#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QCoreApplication>

#include <limits>

namespace kvon {

ScalingGrip::ScalingGrip(EditTool* tool, const LocalCS* cs, const Vec3f& position, const Vec3f& base)
    : GripGizmo(tool, cs, position, 0, true, 0)
    , m_tool(tool)
    , m_base(base)
{
    const Color teal(0, 179, 179, 255);
    auto cylinder = std::make_shared<SceneGraph>();
    cylinder->addShape(SimpleShapes::CreateCylinder(Vec3f(0, 0, 0), Vec3f(0, 0, 0.65f), 0.325f, teal, 10));
    addShape(cylinder, 0, std::string());
    auto cone = std::make_shared<SceneGraph>();
    cone->addShape(SimpleShapes::CreateCone(Vec3f(0, 0, 0.65f), Vec3f(0, 0, 1.3f), 0.42249998f, teal, 10));
    addShape(cone, 0, std::string());
}

ScalingGrip::~ScalingGrip()
{
    if (KvonView* view = m_tool ? m_tool->View() : nullptr)
        view->setCursor(m_savedCursor);
}

bool ScalingGrip::OnMouseButtonDown(const MouseEvent& event)
{
    if (KvonView* view = m_tool ? m_tool->View() : nullptr)
        m_savedCursor = view->cursor();
    m_dragging = true;
    m_start = Position();
    if (m_tool && canvas()) {
        const Vec3d screen = canvas()->world2Screen(m_tool->localEdit2World_D(Vec3d(m_start)));
        m_offset = Vec2f(float(screen.x) - event.x, float(screen.y) - event.y);
    }
    UpdateToolBar();
    return true;
}

bool ScalingGrip::OnMousePosition(const MouseEvent& event)
{
    if (!m_dragging)
        return false;
    double z = m_start.z;
    const bool found = m_tool && canvas()
                       && GizmoVerticalElevation(*canvas(), *m_tool, Vec3d(m_start), float(int(event.x + m_offset.x)),
                                                 float(int(event.y + m_offset.y)), z);
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    if (found && z - m_base.z >= 0.0) {
        SetPosition(Vec3f(m_start.x, m_start.y, float(z)));
        if (view)
            view->setCursor(m_savedCursor);
    } else if (view) {
        view->setCursor(Qt::CursorShape(14)); // forbidden
    }
    UpdateToolBar();
    return true;
}

bool ScalingGrip::OnMouseButtonUp(const MouseEvent&)
{
    if (!m_dragging)
        return false;
    m_dragging = false;
    if (Position() == m_start)
        return false; // the bar stays for typing
    ClearToolBar();
    if (KvonView* view = m_tool ? m_tool->View() : nullptr)
        view->setCursor(m_savedCursor);
    return true;
}

bool ScalingGrip::SetupToolBar()
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    bar->addLabel(QCoreApplication::translate("kvon::ScalingGrip", "Height:"));
    m_heightEdit = NewDisplayLengthEdit(QStringLiteral("Height"), UT_Length, true);
    m_heightEdit->setRangeInMetres(0.0, std::numeric_limits<double>::max(),
                                   QCoreApplication::translate("kvon::ScalingGrip", "Define a value greater than 0."));
    bar->addEdit(m_heightEdit);
    return true;
}

void ScalingGrip::UpdateToolBarImpl()
{
    if (m_heightEdit)
        m_heightEdit->setMetres(heightAboveBase());
}

bool ScalingGrip::UpdateValues()
{
    if (!m_heightEdit)
        return false;
    const double v = m_heightEdit->metres();
    if (std::isnan(v))
        return false; // no number typed: nothing to apply
    SetPosition(Vec3f(m_start.x, m_start.y, float(v + m_base.z)));
    return !(Position() == m_start);
}

} // namespace kvon
