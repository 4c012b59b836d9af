/*
 * Picks the curve's end point for the shared arc drag by passing false for atStart.
 */
#include "ConstraintGripArcEndBehavior.h"

namespace kvon {

bool ConstraintGripArcEndBehavior::moveArcPoint(ConstraintManager& manager, ConstraintGripGizmo* grip,
                                                  const Vec3d& point, double&, bool& tooLarge)
{
    return moveArcEnd(manager, grip, point, tooLarge, false);
}

} // namespace kvon
