/*
 * Turns a station typed for one end of a vertical curve into a new curve length. The base class
 * builds and fills the fields and remembers the station shown; updateValues compares the typed
 * station with it, finds the PVI the grip belongs to and sets the length there.
 */
#include "StationElevationForVCurveLengthMtbEdit.h"

#include "ConstraintGeometryGripGizmo.h"

#include <Framework/InteractionContext/InteractionContext.h>

#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>

#include <cmath>

namespace kvon {

StationElevationForVCurveLengthMtbEdit::StationElevationForVCurveLengthMtbEdit(bool followsGrip)
    : StationElevationMtbEdit(followsGrip, false)
{
}

void StationElevationForVCurveLengthMtbEdit::setupToolBar(ConstraintGripGizmo* grip, MiniToolBar* bar)
{
    // The base call creates m_elevationEdit, so it has to come before the field is locked.
    StationElevationMtbEdit::setupToolBar(grip, bar);
    if (m_elevationEdit)
        m_elevationEdit->setReadOnly(true);
}

bool StationElevationForVCurveLengthMtbEdit::updateValues(ConstraintGripGizmo* grip)
{
    auto* geometryGrip = dynamic_cast<ConstraintGeometryGripGizmo*>(grip);
    const auto profile = grip ? grip->getProfileManip() : nullptr;
    if (!m_stationEdit || !geometryGrip || !profile)
        return false;
    const double a = m_stationEdit->getValue();
    ModelCore::ProfileGeomData data;
    ModelCore::VerticalCurveProperties properties;
    if (std::isnan(a) || a == m_shownStation || !profile->getGeomDataAtPVI(geometryGrip->PointId(), data)
        || data.pvi < 0 || !profile->getVerticalCurveProperties(unsigned(data.pvi), properties))
        return false;
    // Either end moves by (a - c): the symmetric curve changes by twice that.
    const double c = m_shownStation;
    // A PVI beyond the shown station means the grip is the start. With the PVI at 100 and length
    // 40, moving the start from 80 to 70 gives 40 + 2 * 10 = 60; moving the end from 120 to 130
    // gives 60 too.
    const double length =
        properties.pviStation > c ? properties.length + 2.0 * (c - a) : properties.length + 2.0 * (a - c);
    if (!profile->setVerticalCurveLength(unsigned(data.pvi), length))
        return false;
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        context->fireConstraintsModifiedInCanvas(geometryGrip->PointId(), false);
    return true;
}

} // namespace kvon
