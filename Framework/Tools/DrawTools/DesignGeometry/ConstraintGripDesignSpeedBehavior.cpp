#include "ConstraintGripDesignSpeedBehavior.h"

#include "ConstraintTransitionGripGizmo.h"

#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_VisAPI/MouseEvent.h>

namespace kvon {

bool ConstraintGripDesignSpeedBehavior::onDrag(ConstraintGripGizmo* grip, const MouseEvent& event, bool& abort)
{
    auto* transition = dynamic_cast<ConstraintTransitionGripGizmo*>(grip);
    DrawToolBase* tool = grip ? grip->getTool() : nullptr;
    const auto geometry = grip ? grip->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!transition || !tool || !manager)
        return false;
    Vec3d world;
    if (!tool->HitTestTerrain(event.x, event.y, world))
        return false;
    double station = 0.0;
    const bool ok = manager->getStationAtPoint(grip->worldToGeometry(world), station)
                    && manager->designSpeeds().moveKey(transition->getTransitionKeyId().key, station)
                           == DesignGeom::StatusCode::Ok;
    if (!ok)
        abort = true;
    return ok;
}

} // namespace kvon
