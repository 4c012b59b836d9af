#pragma once

// The drag rule of a PVI grip: a move that is mostly vertical on screen
// changes only the PVI's elevation, any other moves it along the road at
// its elevation. A vertical line's pass-through point has no station of
// its own to change: its first sideways move refuses the gesture.

#include "ConstraintGripBehaviorOriginal.h"

#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

class PVIGizmo;

class ConstraintGripPVIBehavior : public ConstraintGripBehaviorOriginal {
public:
    bool onDrag(ConstraintGripGizmo* grip, const MouseEvent& event, bool& abort) override;

    // The plan normal of the alignment at the PVI (unit, z 0); zero
    // without a profile or alignment there.
    static Vec3f pviPlaneNormal(const PVIGizmo& grip);

private:
    bool m_verticalMoveDone = false;
};

} // namespace kvon
