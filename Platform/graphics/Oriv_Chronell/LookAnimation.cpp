/*
 * Keeps the two turning angles in the item's stored object, as given and without converting units.
 */
#include "LookAnimation.h"

namespace kvon {

void LookAnimation::setSettings(double leftRightAngle, double upDownAngle)
{
    store("leftRightAngle", leftRightAngle);
    store("upDownAngle", upDownAngle);
}

double LookAnimation::getLeftRightAngle() const
{
    return number("leftRightAngle");
}

double LookAnimation::getUpDownAngle() const
{
    return number("upDownAngle");
}

} // namespace kvon
