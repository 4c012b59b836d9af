#pragma once

// The grips of one roundabout zone, attached under the owning edit gizmo
// only while the set is visible.

#include <Framework/Tools/DrawTools/Intersections/IntersectionGripGizmos.h>

namespace kvon {

class RoundaboutGripGizmos : public IntersectionGripGizmos {
public:
    using IntersectionGripGizmos::IntersectionGripGizmos;

    void updateGrips(float mouseX, float mouseY, double time) { updateParentScaling(mouseX, mouseY, time); }

protected:
    void clearPreview(GripGizmo* grip) const override;
};

} // namespace kvon
