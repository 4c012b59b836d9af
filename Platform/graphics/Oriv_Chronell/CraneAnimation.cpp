/*
 * Keeps the crane move's settings in the item's stored object, each under its own key. The
 * distances are stored as given, with the vertical direction in the separate "up" flag; false is
 * the fallback for both flags.
 */
#include "CraneAnimation.h"

namespace kvon {

void CraneAnimation::setSettings(bool up, double upDownDistance, double leftRightDistance, double inOutDistance, bool lookAtCenter)
{
    store("up", up);
    store("upDownDistance", upDownDistance);
    store("leftRightDistance", leftRightDistance);
    store("inOutDistance", inOutDistance);
    store("lookAtCenter", lookAtCenter);
}

bool CraneAnimation::isUp() const
{
    return data()["up"].asBool(false);
}

double CraneAnimation::getUpDownDistance() const
{
    return number("upDownDistance");
}

double CraneAnimation::getLeftRightDistance() const
{
    return number("leftRightDistance");
}

double CraneAnimation::getInOutDistance() const
{
    return number("inOutDistance");
}

bool CraneAnimation::isLookAtCenter() const
{
    return data()["lookAtCenter"].asBool(false);
}

} // namespace kvon
