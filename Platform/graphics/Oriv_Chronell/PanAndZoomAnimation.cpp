/*
 * Keeps the three slide distances in the item's stored object, each under its own key; they are
 * written as given and read back through number.
 */
#include "PanAndZoomAnimation.h"

namespace kvon {

void PanAndZoomAnimation::setSettings(double leftRightDistance, double upDownDistance, double inOutDistance)
{
    store("leftRightDistance", leftRightDistance);
    store("upDownDistance", upDownDistance);
    store("inOutDistance", inOutDistance);
}

double PanAndZoomAnimation::getLeftRightDistance() const
{
    return number("leftRightDistance");
}

double PanAndZoomAnimation::getUpDownDistance() const
{
    return number("upDownDistance");
}

double PanAndZoomAnimation::getInOutDistance() const
{
    return number("inOutDistance");
}

} // namespace kvon
