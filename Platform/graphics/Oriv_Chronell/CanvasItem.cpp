/*
 * Keeps an item's transition in its stored object; the type is stored as given, while the duration
 * is limited on writing.
 */
#include "CanvasItem.h"

#include <cmath>

namespace kvon {

int CanvasItem::getTransitionType() const
{
    return int(data()["transitionType"].asInt(0));
}

void CanvasItem::setTransitionType(int type)
{
    store("transitionType", type);
}

double CanvasItem::getTransitionDuration() const
{
    return number("transitionDuration");
}

void CanvasItem::setTransitionDuration(double seconds)
{
    store("transitionDuration", std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0);
}

} // namespace kvon
