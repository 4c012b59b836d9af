/*
 * Writes both settings under string keys that the getters repeat, with false as the fallback for
 * the flag.
 */
#include "ZoomAnimation.h"

namespace kvon {

void ZoomAnimation::setSettings(bool out, double distance)
{
    store("out", out);
    store("distance", distance);
}

bool ZoomAnimation::isOut() const
{
    return data()["out"].asBool(false);
}

double ZoomAnimation::getDistance() const
{
    return number("distance");
}

} // namespace kvon
