#pragma once

// The plain drag rule of a constraint grip: the control point follows the
// terrain point under the cursor, snapped to other features unless Control
// alone is held. Other rules derive from it.

#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

class ConstraintGripGizmo;
struct MouseEvent;

class ConstraintGripBehaviorOriginal {
public:
    virtual ~ConstraintGripBehaviorOriginal();
    virtual bool canSnap(const ConstraintGripGizmo* grip) const;
    // True when the design geometry changed; `abort` refuses the gesture
    // for good (never set here).
    virtual bool onDrag(ConstraintGripGizmo* grip, const MouseEvent& event, bool& abort);
    virtual void finishDrag(ConstraintGripGizmo* grip);

protected:
    // The terrain point under the cursor (model coordinates), snapped when
    // `snap` and the grip may snap; false where there is no ground.
    bool groundPoint(ConstraintGripGizmo* grip, const MouseEvent& event, bool snap, Vec3d& world) const;
};

} // namespace kvon
