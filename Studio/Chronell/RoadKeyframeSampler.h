#pragma once

// Samples camera view points along a road's centreline for a camera path
// that drives along it: a driver's eye above the centreline looking ahead
// along the road, up the vertical.

#include <Oriv_Visualization/ViewPoint.h>

#include <cstdint>
#include <functional>
#include <string>

namespace kvon {

namespace ModelCore {
class IRoadModel;
}

class RoadKeyframeSampler {
public:
    struct Parameters {
        int32_t mode = 0; // 1 the start keyframe only, 0 the whole path
        bool followInReverse = false;
        double speed = 0.0;           // metres a second; 0 or less: automatic
        double keyframeDensity = 0.0; // metres between keyframes; 0 or less: the default
    };
    // Station, seconds from the first sample at the path's speed, and the
    // view point there.
    using Callback = std::function<void(double station, double seconds, const ViewPoint& view)>;

    // Calls `callback` once per sample in path order and fills `name` with
    // the road's name. False when the road has no centreline to follow.
    static bool sample(const ModelCore::IRoadModel& road, const std::wstring& resourceDataPath,
                       const Callback& callback, std::wstring& name, const Parameters& parameters);

    static constexpr double kEyeHeight = 1.5;         // metres above the centreline
    static constexpr double kLookAhead = 20.0;        // metres along the road
    static constexpr double kDefaultSpacing = 20.0;   // metres between keyframes
    static constexpr double kAutomaticSpeed = 13.89;  // metres a second (50 km/h)
};

} // namespace kvon
