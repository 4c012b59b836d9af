#pragma once

// The storyboards' camera paths flown by the camera library's path: the
// evaluator the document gives its timeline.

#include <Oriv_Chronell/CameraPathKeyframes.h>

#include <vector>

namespace kvon {

class TimelineCameraPath {
public:
    // The camera `time` seconds after the first key (held at the last one
    // after the end); a single key holds the camera there. False without keys.
    static bool Evaluate(const std::vector<CameraPathKey>& keys, double time, TimelineCamera& camera);
};

} // namespace kvon
