/*
 * Puts two read-only fields, the grade into and the grade out of a PVI, on a grip's mini toolbar
 * and fills them from the profile. The first field is held in the base class's m_edit, the second
 * in a member of its own. setupToolBar must have run before updateToolBar has anything to fill.
 */
#include "GradeInOutMtbEdit.h"

#include "ConstraintGeometryGripGizmo.h"

#include <Framework/Tools/DrawTools/GripGizmo.h>

#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QCoreApplication>

namespace kvon {

GradeInOutMtbEdit::GradeInOutMtbEdit(bool followsGrip)
    : ConstraintGripMtbEdit(std::string(), 0, QString(), followsGrip)
{
}

void GradeInOutMtbEdit::setupToolBar(ConstraintGripGizmo* grip, MiniToolBar* bar)
{
    if (!bar || !grip || !grip->getTool())
        return;
    const char* context = "kvon::RoadCurvePropertiesWidget";
    m_edit = new MiniToolBarEdit(QStringLiteral("PVI_GradeIn"), UnitType(0), false, false);
    m_edit->setReadOnly(true);
    bar->addLabel(QCoreApplication::translate(context, "Grade In"));
    bar->addEdit(m_edit);
    m_gradeOutEdit = new MiniToolBarEdit(QStringLiteral("PVI_GradeOut"), UnitType(0), false, false);
    m_gradeOutEdit->setReadOnly(true);
    bar->addLabel(QCoreApplication::translate(context, "Grade Out"));
    bar->addEdit(m_gradeOutEdit);
}

void GradeInOutMtbEdit::updateToolBar(ConstraintGripGizmo* grip, const Vec3d&)
{
    auto* geometryGrip = dynamic_cast<ConstraintGeometryGripGizmo*>(grip);
    const auto profile = grip ? grip->getProfileManip() : nullptr;
    if (!m_edit || !m_gradeOutEdit || !geometryGrip || !profile)
        return;
    // The key of the grip's point serves as the PVI index in the profile.
    const unsigned index = geometryGrip->PointId().key;
    Vec2d v;
    // The grade is rise over run: v = (50, -1.5) gives -0.03. With a zero run the division is
    // skipped and the field keeps its earlier value.
    if (profile->getPVIModelGradeIn(index, v) && v.x != 0.0)
        m_edit->setValue(v.y / v.x);
    if (profile->getPVIModelGradeOut(index, v) && v.x != 0.0)
        m_gradeOutEdit->setValue(v.y / v.x);
}

void GradeInOutMtbEdit::toDom(Dom& record) const
{
    GripGizmo::ToolEditToDom(record, "editGradeIn", m_edit);
    GripGizmo::ToolEditToDom(record, "editGradeOut", m_gradeOutEdit);
}

} // namespace kvon
