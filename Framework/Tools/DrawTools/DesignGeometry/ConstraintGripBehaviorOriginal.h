#pragma once

// The plain drag rule of a constraint grip: the control point follows the
// terrain point under the cursor. Other rules derive from it.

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
};

} // namespace kvon
