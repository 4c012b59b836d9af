/*
 * Moves a horizontal control point to the ground under the cursor. onDrag asks groundPoint for a
 * model point, converts it to the geometry's frame through the grip and hands it to the design
 * geometry. Derived rules share groundPoint and choose with `snap` whether other features may
 * attract the point.
 */
#include "ConstraintGripBehaviorOriginal.h"

#include "ConstraintGeometryGripGizmo.h"

#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include <QtGlobal>

#include <set>

namespace kvon {

ConstraintGripBehaviorOriginal::~ConstraintGripBehaviorOriginal() = default;

bool ConstraintGripBehaviorOriginal::canSnap(const ConstraintGripGizmo* grip) const
{
    return grip && grip->isHorizontal();
}

bool ConstraintGripBehaviorOriginal::groundPoint(ConstraintGripGizmo* grip, const MouseEvent& event, bool snap,
                                                 Vec3d& world) const
{
    DrawToolBase* tool = grip ? grip->getTool() : nullptr;
    if (!tool || !tool->HitTestTerrain(event.x, event.y, world))
        return false;
    // From here on the terrain point is already a valid answer: a tool that is no EditTool,
    // missing settings or no snap target leave it unchanged and still return true. The modifiers
    // are compared for equality, so Control with Shift still snaps.
    auto* editTool = dynamic_cast<EditTool*>(tool);
    // Control alone switches snapping off.
    if (!snap || !editTool || !canSnap(grip) || event.modifiers == int(Qt::ControlModifier))
        return true;
    const DrawToolSettings* settings = editTool->GetDrawSettings(grip->classId(), -1);
    if (!settings)
        return true;
    // The edited feature itself is no target.
    std::set<ClassFeatureID> excluded;
    if (const DesignGeometryFeaturizerBase* featurizer = grip->getFeaturizer(); featurizer && featurizer->id().isValid())
        excluded.insert(featurizer->id());
    Vec3d snapped;
    if (tool->SnapGeom(world, *settings, snapped, true, &excluded))
        world = snapped;
    return true;
}

bool ConstraintGripBehaviorOriginal::onDrag(ConstraintGripGizmo* grip, const MouseEvent& event, bool&)
{
    auto* geometryGrip = dynamic_cast<ConstraintGeometryGripGizmo*>(grip);
    const auto geometry = grip ? grip->getDesignGeometry() : nullptr;
    // A profile point is (station, elevation): a ground point would be
    // taken as one, so profile points move only by their own rules.
    Vec3d world;
    if (!geometryGrip || !geometry || !geometryGrip->isHorizontal() || !groundPoint(grip, event, true, world))
        return false;
    return geometry->moveControlPoint(geometryGrip->PointId(), grip->worldToGeometry(world));
}

// Runs on release, but also from the grip's InitNode when a shape is selected, so an override must
// cope with no drag under way.
void ConstraintGripBehaviorOriginal::finishDrag(ConstraintGripGizmo*) {}

} // namespace kvon
