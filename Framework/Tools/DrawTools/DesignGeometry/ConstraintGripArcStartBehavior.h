#pragma once

// The drag rule of a curve's start grip.

#include "ConstraintGripArcBehavior.h"

namespace kvon {

class ConstraintGripArcStartBehavior : public ConstraintGripArcBehavior {
protected:
    bool moveArcPoint(ConstraintManager& manager, ConstraintGripGizmo* grip, const Vec3d& point, double& radius,
                      bool& tooLarge) override;
};

} // namespace kvon
