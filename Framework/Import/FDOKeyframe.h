#pragma once

#include <Oriv_Platform/Math/Vec.h>

#include <string>

namespace kvon {

// One camera keyframe read from a point feature. Every field starts at zero,
// so one whose expression gives no value stays zero.
struct FDOKeyframe {
    std::string name;                   // UTF-8
    Vec3d position{0.0, 0.0, 0.0};      // geocentric
    double tilt = 0.0;
    double rotation = 0.0;
    double speedOrDuration = 0.0;       // a duration, or a speed in metres a second
    double pause = 0.0;
    bool isDuration = false;
};

} // namespace kvon
