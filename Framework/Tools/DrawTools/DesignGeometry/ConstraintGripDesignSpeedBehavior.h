#pragma once

// The drag rule of a design-speed grip: its key follows the station of the
// ground point under the cursor. A key the core will not put there (past a
// neighbour, off the road) refuses the whole gesture.

#include "ConstraintGripBehaviorOriginal.h"

namespace kvon {

class ConstraintGripDesignSpeedBehavior : public ConstraintGripBehaviorOriginal {
public:
    bool onDrag(ConstraintGripGizmo* grip, const MouseEvent& event, bool& abort) override;
};

} // namespace kvon
