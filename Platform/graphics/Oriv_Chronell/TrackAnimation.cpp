/*
 * Stores the settings under string keys that the getters repeat, with false as the fallback for
 * the two flags, so a key must change in both places.
 */
#include "TrackAnimation.h"

namespace kvon {

void TrackAnimation::setSettings(bool right, double distance, bool lookAtCenter)
{
    store("right", right);
    store("distance", distance);
    store("lookAtCenter", lookAtCenter);
}

bool TrackAnimation::isRight() const
{
    return data()["right"].asBool(false);
}

double TrackAnimation::getDistance() const
{
    return number("distance");
}

bool TrackAnimation::isLookAtCenter() const
{
    return data()["lookAtCenter"].asBool(false);
}

} // namespace kvon
