/*
 * Shows the length of the vertical curve at a grip's PVI and sets a typed length on it. Both
 * methods resolve the grip's point to a PVI index through the profile, and a negative index means
 * there is no curve to work on.
 */
#include "VCurveLengthMtbEdit.h"

#include "ConstraintGeometryGripGizmo.h"

#include <Framework/InteractionContext/InteractionContext.h>

#include <Oriv_ModelCore/IProfileGeomManip.h>

#include <cmath>

namespace kvon {

void VCurveLengthMtbEdit::updateToolBar(ConstraintGripGizmo* grip, const Vec3d&)
{
    auto* geometryGrip = dynamic_cast<ConstraintGeometryGripGizmo*>(grip);
    const auto profile = grip ? grip->getProfileManip() : nullptr;
    ModelCore::ProfileGeomData data;
    ModelCore::VerticalCurveProperties properties;
    if (m_edit && geometryGrip && profile && profile->getGeomDataAtPVI(geometryGrip->PointId(), data) && data.pvi >= 0
        && profile->getVerticalCurveProperties(unsigned(data.pvi), properties)) {
        m_edit->setMetres(properties.length);
        // Read back from the field, since its rounding could make an untouched value look edited.
        m_shown = m_edit->metres();
    }
}

bool VCurveLengthMtbEdit::updateValues(ConstraintGripGizmo* grip)
{
    auto* geometryGrip = dynamic_cast<ConstraintGeometryGripGizmo*>(grip);
    const auto profile = grip ? grip->getProfileManip() : nullptr;
    ModelCore::ProfileGeomData data;
    if (!m_edit || !geometryGrip || !profile || !profile->getGeomDataAtPVI(geometryGrip->PointId(), data) || data.pvi < 0)
        return false;
    const double length = m_edit->metres();
    // The tests run left to right, so the curve is touched only for a real number that differs
    // from the one shown.
    if (std::isnan(length) || length == m_shown || !profile->setVerticalCurveLength(unsigned(data.pvi), length))
        return false;
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        context->fireConstraintsModifiedInCanvas(geometryGrip->PointId(), false);
    return true;
}

} // namespace kvon
