/*
 * Stores and reads the two orbit angles under the same keys that LookAnimation uses.
 */
#include "OrbitAnimation.h"

namespace kvon {

void OrbitAnimation::setSettings(double leftRightAngle, double upDownAngle)
{
    store("leftRightAngle", leftRightAngle);
    store("upDownAngle", upDownAngle);
}

double OrbitAnimation::getLeftRightAngle() const
{
    return number("leftRightAngle");
}

double OrbitAnimation::getUpDownAngle() const
{
    return number("upDownAngle");
}

} // namespace kvon
