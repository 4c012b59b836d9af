/*
 * Keeps a camera path's keyframes as an ordered array under "keyframes" in the item's stored
 * object. That array is the source of truth: ids, order and playback keys are read from it on
 * demand, and a KeyframeModel is only a handle that finds its entry again by id. Handles are made
 * on first request and kept in m_keyframes. Edits made here or through a handle end in
 * keyframeChanged, which passes them on to changed().
 */
#include "CameraPathAnimation.h"

#include <QUuid>

#include <algorithm>

namespace kvon {

namespace {

const double kCameraPathKeyframeSeconds = 5.0;

} // namespace

CameraPathAnimation::CameraPathAnimation(Storyboard* owner, const TimelineID& id) : CanvasItem(owner, id) {}

CameraPathAnimation::~CameraPathAnimation() = default;

TimelineID CameraPathAnimation::getFirstKeyframeId() const
{
    const std::vector<TimelineID> ids = getKeyframeIds();
    return ids.empty() ? TimelineID() : ids.front();
}

TimelineID CameraPathAnimation::getLastKeyframeId() const
{
    const std::vector<TimelineID> ids = getKeyframeIds();
    return ids.empty() ? TimelineID() : ids.back();
}

std::vector<TimelineID> CameraPathAnimation::getKeyframeIds() const
{
    std::vector<TimelineID> ids;
    const Dom& keyframes = data()["keyframes"];
    if (keyframes.isArray())
        for (const Dom& keyframe : keyframes.array())
            if (keyframe.isObject() && keyframe["id"].isString())
                ids.push_back(keyframe["id"].asString());
    return ids;
}

KeyframeModel* CameraPathAnimation::getKeyframe(const TimelineID& keyframeId)
{
    // The stored array is checked before the cached handles, so an id that has left the array
    // gives null even if a handle for it still exists.
    if (keyframeId.empty() || !keyframeData(keyframeId))
        return nullptr;
    for (const auto& keyframe : m_keyframes)
        if (keyframe->getId() == keyframeId)
            return keyframe.get();
    // Holding handles by unique_ptr keeps the returned pointers valid when the vector grows.
    m_keyframes.push_back(std::make_unique<KeyframeModel>(this, keyframeId));
    return m_keyframes.back().get();
}

TimelineID CameraPathAnimation::insertKeyframeAfter(const TimelineID& afterKeyframeId, const TimelineViewInfo& view)
{
    Dom& object = data();
    if (!object.isObject())
        return TimelineID();
    Dom& keyframes = object["keyframes"];
    if (!keyframes.isArray())
        keyframes = Dom::Array();
    Dom::Elements& list = keyframes.array();
    auto at = list.end();
    if (!afterKeyframeId.empty()) {
        at = std::find_if(list.begin(), list.end(), [&](const Dom& keyframe) {
            return keyframe.isObject() && keyframe["id"].asString() == afterKeyframeId;
        });
        if (at == list.end())
            return TimelineID();
        // insert places before the iterator, so it moves one past the match: with A, B and an
        // insert after A, the result is A, new, B.
        ++at;
    }
    Dom keyframe = Dom::Object();
    const TimelineID id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    keyframe["id"] = id;
    keyframe["name"] = std::string();
    keyframe["duration"] = kCameraPathKeyframeSeconds;
    keyframe["waitingTime"] = 0.0;
    keyframe["speed"] = 0.0;
    keyframe["viewTransition"] = 0;
    keyframe["speedControl"] = 0;
    keyframe["view"] = ViewToDom(view);
    list.insert(at, std::move(keyframe));
    keyframeChanged();
    return id;
}

// Returns the first match, as a pointer into the stored array. An insert may move the elements, so
// fetch it again for each access, as KeyframeModel does.
Dom* CameraPathAnimation::keyframeData(const TimelineID& keyframeId)
{
    // Looked up without adding members: reading leaves the stored item as it is.
    Dom& object = data();
    if (!object.isObject() || !object.has("keyframes") || !object["keyframes"].isArray())
        return nullptr;
    for (Dom& keyframe : object["keyframes"].array())
        if (keyframe.isObject() && keyframe["id"].isString() && keyframe["id"].asString() == keyframeId)
            return &keyframe;
    return nullptr;
}

std::vector<CameraPathKey> CameraPathAnimation::getPathKeys()
{
    std::vector<CameraPathKey> keys;
    for (const TimelineID& id : getKeyframeIds()) {
        const KeyframeModel* keyframe = getKeyframe(id);
        if (!keyframe)
            continue;
        CameraPathKey key;
        key.camera = keyframe->getView().camera;
        key.duration = keyframe->getDuration();
        key.hold = keyframe->getWaitingTime();
        key.speed = keyframe->getSpeed();
        // Any other control value leaves the duration in charge.
        key.speedSetsDuration = keyframe->getSpeedControl() == 1;
        keys.push_back(key);
    }
    return keys;
}

void CameraPathAnimation::keyframeChanged()
{
    changed();
}

} // namespace kvon
