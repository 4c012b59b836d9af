/*
 * Reads and writes one keyframe of a camera path without holding its data. Each access asks the
 * path for the stored object by id, so a handle sees edits made elsewhere and survives changes in
 * the array. It keeps a plain pointer to the path and must not be used after the path is gone.
 * Writes go through store, which also reports the change.
 */
#include "KeyframeModel.h"

#include "CameraPathAnimation.h"

#include <cmath>

namespace kvon {

KeyframeModel::KeyframeModel(CameraPathAnimation* path, const TimelineID& id) : m_path(path), m_id(id) {}

TimelineViewInfo KeyframeModel::getView() const
{
    const Dom* stored = m_path->keyframeData(m_id);
    // A keyframe that has left the path reads as a default view.
    return stored ? StoryboardItem::ViewFromDom((*stored)["view"]) : TimelineViewInfo();
}

std::string KeyframeModel::getName() const
{
    const Dom* stored = m_path->keyframeData(m_id);
    return stored ? (*stored)["name"].asString() : std::string();
}

void KeyframeModel::setName(const std::string& name)
{
    store("name", name);
}

double KeyframeModel::getDuration() const
{
    return number("duration", 0.0);
}

void KeyframeModel::setDuration(double seconds)
{
    store("duration", std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0);
}

double KeyframeModel::getWaitingTime() const
{
    return number("waitingTime", 0.0);
}

void KeyframeModel::setWaitingTime(double seconds)
{
    store("waitingTime", std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0);
}

double KeyframeModel::getSpeed() const
{
    return number("speed", 0.0);
}

// Unlike the times, a negative speed is kept.
void KeyframeModel::setSpeed(double speed)
{
    store("speed", std::isfinite(speed) ? speed : 0.0);
}

int KeyframeModel::getViewTransition() const
{
    return int(number("viewTransition", 0.0));
}

void KeyframeModel::setViewTransition(int transition)
{
    store("viewTransition", transition);
}

int KeyframeModel::getSpeedControl() const
{
    return int(number("speedControl", 0.0));
}

void KeyframeModel::setSpeedControl(int control)
{
    store("speedControl", control);
}

// Gives the default when the keyframe is gone, or when the value is missing, not a number or not
// finite.
double KeyframeModel::number(const char* key, double defaultValue) const
{
    const Dom* stored = m_path->keyframeData(m_id);
    if (!stored || !(*stored)[key].isNumber())
        return defaultValue;
    const double n = (*stored)[key].asDouble(defaultValue);
    return std::isfinite(n) ? n : defaultValue;
}

void KeyframeModel::store(const char* key, const Dom& value)
{
    // A keyframe the path no longer holds keeps nothing.
    if (Dom* stored = m_path->keyframeData(m_id)) {
        (*stored)[key] = value;
        // Reported on each call, so setting five fields reports five changes.
        m_path->keyframeChanged();
    }
}

} // namespace kvon
