#pragma once

// The drag rule of a curve's start or end: the point slides the curve's
// end along its tangent, which changes the radius. A drag that asks for a
// larger radius than the curve can take sets the largest whole radius
// that fits instead.

#include "ConstraintGripBehaviorOriginal.h"

#include <memory>

namespace kvon {

class ConstraintManager;

class ConstraintGripArcBehavior : public ConstraintGripBehaviorOriginal {
public:
    bool onDrag(ConstraintGripGizmo* grip, const MouseEvent& event, bool& abort) override;

protected:
    // Moves the curve's end to a point of the geometry's frame; `tooLarge`
    // when the core refused because the radius would be too large.
    virtual bool moveArcPoint(ConstraintManager& manager, ConstraintGripGizmo* grip, const Vec3d& point,
                              double& radius, bool& tooLarge) = 0;
    bool moveArcEnd(ConstraintManager& manager, ConstraintGripGizmo* grip, const Vec3d& point, bool& tooLarge,
                    bool atStart) const;

private:
    // The largest radius the curve allows, read once.
    const double* largestRadius(const ConstraintManager& manager, unsigned vertex);

    std::unique_ptr<double> m_maxRadius;
};

} // namespace kvon
