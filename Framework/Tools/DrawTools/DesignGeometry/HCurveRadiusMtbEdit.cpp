/*
 * Shows the radius of the curve at a grip's PI in a mini tool bar field and writes a typed radius
 * back, then announces the change. A refresh remembers the value as the field gives it, and a
 * commit does nothing while the field still holds that value.
 */
#include "HCurveRadiusMtbEdit.h"

#include "ConstraintGeometryGripGizmo.h"

#include <Framework/InteractionContext/InteractionContext.h>

#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <cmath>

namespace kvon {

void HCurveRadiusMtbEdit::updateToolBar(ConstraintGripGizmo* grip, const Vec3d&)
{
    auto* geometryGrip = dynamic_cast<ConstraintGeometryGripGizmo*>(grip);
    const auto geometry = grip ? grip->getDesignGeometry() : nullptr;
    IDesignGeometryDef::CurveValues values;
    if (m_edit && geometryGrip && geometry && geometry->getPICurveValues(geometryGrip->PointId(), values))
    {
        m_edit->setMetres(values.radius);
        m_shown = m_edit->metres();
    }
}

bool HCurveRadiusMtbEdit::updateValues(ConstraintGripGizmo* grip)
{
    auto* geometryGrip = dynamic_cast<ConstraintGeometryGripGizmo*>(grip);
    const auto geometry = grip ? grip->getDesignGeometry() : nullptr;
    if (!m_edit || !geometryGrip || !geometry)
        return false;
    const double radius = m_edit->metres();
    IDesignGeometryDef::CurveValues values;
    if (!(radius > 0.0) || !geometry->getPICurveValues(geometryGrip->PointId(), values) || radius == m_shown)
        return false;
    // The rest of the values were just read from the geometry, so only the radius and the curve
    // type can differ when they are set.
    values.radius = radius;
    values.curveType = 1;
    if (!geometry->setPICurveValues(geometryGrip->PointId(), values))
        return false;
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        context->fireHorizontalConstraintsModified(geometryGrip->PointId().key);
    return true;
}

} // namespace kvon
