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
    if (!geometryGrip || !tool || !geometry)
        return false;
    Vec3d world;
    if (!tool->HitTestTerrain(event.x, event.y, world))
        return false;
    return geometry->moveControlPoint(geometryGrip->PointId(), grip->worldToGeometry(world));
}

void ConstraintGripBehaviorOriginal::finishDrag(ConstraintGripGizmo*) {}

} // namespace kvon
