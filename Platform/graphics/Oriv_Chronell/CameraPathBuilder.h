#pragma once

// Makes a camera path item of a storyboard from a list of keyframes, placed
// as Storyboard::addItem places a new item (after `afterItemId`, or last at
// `startTime` when it is empty). Each returns the new path, or null and
// leaves the storyboard as it was when no keyframe can be used.

#include <Oriv_Chronell/CameraPathKeyframes.h>
#include <Oriv_Chronell/Storyboard.h>

#include <functional>
#include <vector>

namespace kvon {

class CameraPathBuilder {
public:
    // Geocentric point to the view's world coordinates in place; false when
    // the point has no place there.
    using GeocentricToWorld = std::function<bool(Vec3d& point)>;

    // The camera stands at each keyframe's position and looks along its
    // heading and tilt; speeds become times by the distance to the next
    // keyframe. Keyframes whose position cannot be converted are left out.
    static StoryboardItem* fromPointKeyframes(Storyboard& storyboard, const TimelineID& afterItemId,
                                              double startTime, const std::vector<PointKeyframe>& keyframes,
                                              const GeocentricToWorld& toWorld);
    // The camera passes each view at its time; times that do not grow give
    // that step no time.
    static StoryboardItem* fromStationKeyframes(Storyboard& storyboard, const TimelineID& afterItemId,
                                                double startTime, const std::vector<StationKeyframe>& keyframes);
};

} // namespace kvon
