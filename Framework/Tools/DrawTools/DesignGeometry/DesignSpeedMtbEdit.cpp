/*
 * Carries a design speed between a grip and its text field. The grip's speed is shown in the
 * field, and a typed speed goes to the road's design speeds at the station of the grip's key.
 */
#include "DesignSpeedMtbEdit.h"

#include "DesignSpeedGripGizmo.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

namespace kvon {

void DesignSpeedMtbEdit::updateToolBar(ConstraintGripGizmo* grip, const Vec3d&)
{
    if (auto* speedGrip = dynamic_cast<DesignSpeedGripGizmo*>(grip); speedGrip && m_edit)
        m_edit->setValue(speedGrip->getDesignSpeed());
}

bool DesignSpeedMtbEdit::updateValues(ConstraintGripGizmo* grip)
{
    auto* speedGrip = dynamic_cast<DesignSpeedGripGizmo*>(grip);
    const auto geometry = grip ? grip->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!m_edit || !speedGrip || !manager)
        return false;
    const double speed = m_edit->getValue();
    double station = 0.0;
    // Negating the comparison refuses NaN together with zero and negative speeds. An unchanged
    // speed is no edit either.
    if (!(speed > 0.0) || speed == speedGrip->getDesignSpeed() || !speedGrip->keyStation(station))
        return false;
    return manager->designSpeeds().setSpeed(station, speed) != 0;
}

} // namespace kvon
