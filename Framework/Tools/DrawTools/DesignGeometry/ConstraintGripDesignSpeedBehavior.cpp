/*
 * Slides a design-speed key along the alignment: the unsnapped ground point becomes a station, and
 * the key is moved to it.
 */
#include "ConstraintGripDesignSpeedBehavior.h"

#include "ConstraintTransitionGripGizmo.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_VisAPI/MouseEvent.h>

namespace kvon {

bool ConstraintGripDesignSpeedBehavior::onDrag(ConstraintGripGizmo* grip, const MouseEvent& event, bool& abort)
{
    auto* transition = dynamic_cast<ConstraintTransitionGripGizmo*>(grip);
    const auto geometry = grip ? grip->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    Vec3d world;
    if (!transition || !manager || !groundPoint(grip, event, false, world))
        return false;
    double station = 0.0;
    // The key is moved only once a station was found. Either failure sets abort, which makes the
    // release answer false; missing ground above merely skips the event.
    const bool ok = manager->getStationAtPoint(grip->worldToGeometry(world), station)
                    && manager->designSpeeds().moveKey(transition->getTransitionKeyId().key, station)
                           == DesignGeom::StatusCode::Ok;
    if (!ok)
        abort = true;
    return ok;
}

} // namespace kvon
