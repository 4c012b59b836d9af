/*
 * Picks the curve's start point for the shared arc drag by passing true for atStart.
 */
#include "ConstraintGripArcStartBehavior.h"

namespace kvon {

bool ConstraintGripArcStartBehavior::moveArcPoint(ConstraintManager& manager, ConstraintGripGizmo* grip,
                                                  const Vec3d& point, double&, bool& tooLarge)
{
    return moveArcEnd(manager, grip, point, tooLarge, true);
}

} // namespace kvon
