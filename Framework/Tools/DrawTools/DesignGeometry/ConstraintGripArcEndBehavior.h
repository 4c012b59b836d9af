#pragma once

// The drag rule of a curve's end grip.

#include "ConstraintGripArcBehavior.h"

namespace kvon {

class ConstraintGripArcEndBehavior : public ConstraintGripArcBehavior {
protected:
    bool moveArcPoint(ConstraintManager& manager, ConstraintGripGizmo* grip, const Vec3d& point, double& radius,
                      bool& tooLarge) override;
};

} // namespace kvon
