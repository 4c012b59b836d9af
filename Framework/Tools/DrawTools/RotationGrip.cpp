/*
 * Builds a quarter-circle handle and turns horizontal mouse travel, or an angle typed in the mini
 * tool bar, into a rotation in radians. The angle is held in two parts, the initial angle and the
 * drag angle; the mouse handlers and UpdateValues write only the drag part, and RotationAngle()
 * gives the sum. A left press fixes the start point and the turning direction, and the moves and
 * the release measure from that press. A release away from the press point marks the grip done and
 * deselects it.
 */
#include "RotationGrip.h"

#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <QCoreApplication>

#include <cmath>

namespace kvon {

namespace {

void rotationGripAdd(Gizmo3D& grip, std::shared_ptr<Shape> shape)
{
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(std::move(shape));
    grip.addShape(graph, 0, std::string());
}

} // namespace

RotationGrip::RotationGrip(EditTool* tool, const LocalCS* cs, const RotationAxis& axis, const Vec3f& position,
                           float arcStart, float initialAngle)
    : GripGizmo(tool, cs, position, 0, true, 0)
    , m_axis(axis)
    , m_initialAngle(initialAngle)
{
    const Color orange(255, 128, 0, 255);
    // The arc covers 90 degrees from arcStart. Each cone runs along the tangent at its end, away
    // from the arc: with arcStart 0 they go from (1, 0) to (1, -1) and from (0, 1) to (-1, 1).
    const double a = arcStart, b = a + M_PI / 2;
    const float ca = float(std::cos(a)), sa = float(std::sin(a)), cb = float(std::cos(b)), sb = float(std::sin(b));
    rotationGripAdd(*this, SimpleShapes::CreateTorusArc(1.0f, 0.1f, a, b, orange, 10));
    rotationGripAdd(*this, SimpleShapes::CreateCone(Vec3f(ca, sa, 0), Vec3f(ca + sa, sa - ca, 0), 0.2f, orange, 10));
    rotationGripAdd(*this, SimpleShapes::CreateCone(Vec3f(cb, sb, 0), Vec3f(cb - sb, sb + cb, 0), 0.2f, orange, 10));
}

RotationGrip::~RotationGrip() = default;

void RotationGrip::setInitialRotationAngle(float angle)
{
    // The new angle becomes the base, so the old drag must go to zero or RotationAngle() would
    // count it twice.
    m_initialAngle = angle;
    m_dragAngle = 0.0f;
    ClearDone();
}

int RotationGrip::BrivoRotationAxis() const
{
    // With several nonzero components the first match in the order y, z, x wins, so (1, 1, 0)
    // gives 1. A zero axis gives 0.
    if (m_axis.axis.y != 0.0f)
        return 1;
    if (m_axis.axis.z != 0.0f)
        return 2;
    return 0;
}

float RotationGrip::dragAngleAt(float x) const
{
    // Measured from the press, not from the last event, so repeated moves do not add up. A press
    // at x 200 and a move to 250 with direction -1 give -0.5 radian.
    return (x - m_press.x) * 0.01f * m_direction;
}

bool RotationGrip::OnMouseButtonDown(const MouseEvent& event)
{
    // Stored before the button test, because the move and release handlers check the stored button
    // to decide whether the drag is theirs.
    m_pressEvent = event;
    m_press = Vec2f(event.x, event.y);
    m_dragAngle = 0.0f;
    if (event.button != 1)
        return false;
    m_dragging = true;
    SetSelected(true);
    const ViewPoint vp = viewPoint();
    const Vec3d dir = (vp.target - vp.eye).normalized();
    Vec3d toGrip = Vec3d(Position() - m_axis.centre);
    if (const LocalCS* frame = gripTool() ? gripTool()->localEditCS() : nullptr)
        toGrip = frame->local2WorldVec(toGrip);
    // A grip beyond the centre as seen from the camera turns the opposite way to one in front of
    // it. The offset is brought into world axes first, to be compared with the view direction.
    m_direction = dot(dir, toGrip) >= 0.0 ? -1.0f : 1.0f;
    return true;
}

bool RotationGrip::OnMousePosition(const MouseEvent& event)
{
    if (m_pressEvent.button != 1)
        return false;
    m_dragAngle = dragAngleAt(event.x);
    UpdateToolBar();
    return true;
}

bool RotationGrip::OnMouseButtonUp(const MouseEvent& event)
{
    if (m_pressEvent.button != 1)
        return false;
    m_dragAngle = dragAngleAt(event.x);
    if (m_dragging) {
        m_dragging = false;
        // A click without movement leaves the grip selected and not done.
        if (event.x != m_press.x || event.y != m_press.y) {
            SetDone();
            SetSelected(false);
        }
    }
    m_press = Vec2f();
    m_pressEvent = MouseEvent();
    return true;
}

bool RotationGrip::KeyTest(int key)
{
    if (key == Qt::Key_Escape && m_angleEdit) {
        SetDone();
        SetSelected(false);
        return true;
    }
    return GripGizmo::KeyTest(key);
}

Dom RotationGrip::GetDom(const GDCallback& callback, const std::string& name, bool) const
{
    Dom answer;
    if (!callback)
        return answer;
    for (const int id : getShapes()) {
        const ObjectInfo object = shapeSelectionID(id);
        answer = callback(shapeHotSpot(id), name, "RotationGrip", &object);
    }
    return answer;
}

bool RotationGrip::SetupToolBar()
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    bar->addLabel(QCoreApplication::translate("kvon::RotationGrip", "Angle:"));
    m_angleEdit = new MiniToolBarEdit(QStringLiteral("Rotation"), UnitType(1), true, false);
    m_angleEdit->setRange(-360.0, 360.0, QString(), false, false);
    bar->addEdit(m_angleEdit);
    return true;
}

void RotationGrip::UpdateToolBarImpl()
{
    if (m_angleEdit)
        m_angleEdit->setValue((m_initialAngle + m_dragAngle) * 57.29578f);
}

bool RotationGrip::UpdateValues()
{
    if (!m_angleEdit)
        return false;
    // The edit holds the total angle, so the initial part is taken off: 90 degrees with an initial
    // 0.5 radian gives a drag angle of about 1.071.
    m_dragAngle = float(m_angleEdit->getValue() * M_PI / 180.0 - m_initialAngle);
    return true;
}

} // namespace kvon
