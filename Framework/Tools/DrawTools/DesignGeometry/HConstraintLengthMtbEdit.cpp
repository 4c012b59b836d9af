/*
 * Shows the length of the line element at a start or end grip in a mini tool bar field and writes
 * a typed length back to the design geometry. Showing and writing both look the element up afresh
 * through element(), so its number and length fit the geometry as it is then. What the field gave
 * after the last refresh decides whether a value counts as changed.
 */
#include "HConstraintLengthMtbEdit.h"

#include "ConstraintGeometryGripGizmo.h"

#include <Framework/InteractionContext/InteractionContext.h>

#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <vector>

namespace kvon {

std::optional<std::pair<std::uint32_t, double>> HConstraintLengthMtbEdit::element(ConstraintGripGizmo* grip)
{
    auto* geometryGrip = dynamic_cast<ConstraintGeometryGripGizmo*>(grip);
    const auto geometry = grip ? grip->getDesignGeometry() : nullptr;
    std::vector<DesignGeom::HCurve> elements;
    if (!geometryGrip || !geometry || !geometry->getDesignGeomElements(elements))
        return std::nullopt;
    // The start grip sits on the first vertex, the end grip on the last.
    const std::uint32_t index = geometryGrip->PointId().key == 0 ? 0 : std::uint32_t(elements.size() - 1);
    return std::make_pair(index, elements[index].getLength());
}

void HConstraintLengthMtbEdit::updateToolBar(ConstraintGripGizmo* grip, const Vec3d&)
{
    if (!m_edit)
        return;
    if (const auto found = element(grip)) {
        m_edit->setMetres(found->second);
        // Read back from the field, so that rounding done by the field is not taken for a typed
        // change.
        m_shown = m_edit->metres();
    }
}

bool HConstraintLengthMtbEdit::updateValues(ConstraintGripGizmo* grip)
{
    if (!m_edit)
        return false;
    const double length = m_edit->metres();
    const auto found = element(grip);
    if (!(length > 0.0) || !found || length == m_shown)
        return false;
    // element() gave a value, so its dynamic_cast has already proved the type.
    auto* geometryGrip = static_cast<ConstraintGeometryGripGizmo*>(grip);
    if (!grip->getDesignGeometry()->setElementLength(found->first, length))
        return false;
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        context->fireConstraintsModifiedInCanvas(geometryGrip->PointId(), false);
    return true;
}

} // namespace kvon
