#include "ConstraintGripBehaviorOriginal.h"

#include "ConstraintGeometryGripGizmo.h"

#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_VisAPI/MouseEvent.h>

namespace kvon {

ConstraintGripBehaviorOriginal::~ConstraintGripBehaviorOriginal() = default;

bool ConstraintGripBehaviorOriginal::canSnap(const ConstraintGripGizmo* grip) const
{
    return grip && grip->isHorizontal();
}

bool ConstraintGripBehaviorOriginal::onDrag(ConstraintGripGizmo* grip, const MouseEvent& event, bool&)
{
    auto* geometryGrip = dynamic_cast<ConstraintGeometryGripGizmo*>(grip);
    DrawToolBase* tool = grip ? grip->getTool() : nullptr;
    const auto geometry = grip ? grip->getDesignGeometry() : nullptr;
    // A profile point is (station, elevation): a ground point would be
    // taken as one, so profile points move only by their own rules.
    if (!geometryGrip || !tool || !geometry || !geometryGrip->isHorizontal())
        return false;
    Vec3d world;
    if (!tool->HitTestTerrain(event.x, event.y, world))
        return false;
    return geometry->moveControlPoint(geometryGrip->PointId(), grip->worldToGeometry(world));
}

void ConstraintGripBehaviorOriginal::finishDrag(ConstraintGripGizmo*) {}

} // namespace kvon
