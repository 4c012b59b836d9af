#pragma once

// The keyframe lists a camera path is made from (see CameraPathBuilder).

#include <Oriv_Chronell/TimelineFrame.h>
#include <Oriv_Platform/Math/Vec.h>

#include <string>

namespace kvon {

// One keyframe of a camera path as it plays: the view it passes through,
// then how it goes on to the next one.
struct CameraPathKey {
    TimelineCamera camera;
    double duration = 0.0; // seconds to the next keyframe
    double hold = 0.0;     // seconds the camera stays here first
    double speed = 0.0;    // metres a second, when it sets the duration
    bool speedSetsDuration = false;
};

// A camera standing at a point and looking by angles. Every field starts at
// zero, so one whose source gave no value stays zero.
struct PointKeyframe {
    std::string name;              // UTF-8
    Vec3d position{0.0, 0.0, 0.0}; // geocentric
    double tilt = 0.0;             // degrees below the horizon
    double rotation = 0.0;         // heading, degrees clockwise from north
    double speedOrDuration = 0.0;  // seconds to the next keyframe, or a speed in metres a second
    double pause = 0.0;            // seconds the camera stays before it moves on
    bool isDuration = false;
};

// A camera view at a station along a line, with the time the camera
// reaches it (seconds from the first keyframe).
struct StationKeyframe {
    std::string name; // UTF-8
    TimelineViewInfo view;
    double station = 0.0;
    double time = 0.0;
};

} // namespace kvon
