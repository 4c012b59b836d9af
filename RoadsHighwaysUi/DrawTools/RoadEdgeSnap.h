#pragma once

// Where a ramp meets a design road: the edge of the road's lanes on the
// cursor's side, the road's station, centreline point and direction there,
// and whether a ramp may attach at that station. Points and directions are
// in model (scene) coordinates; the two elevations are heights in the ramp
// drawing's frame, set when the ramp is finished.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <limits>

namespace kvon {

struct RoadEdgeSnap {
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();

    Vec3d edgePoint{nan, nan, nan};
    Vec3d centerlinePoint{nan, nan, nan};
    bool blocked = false;
    double station = nan;
    double tieInElevation = nan;
    double edgeElevation = nan;
    Vec3d direction{nan, nan, nan};
    ClassFeatureID road{-1, -1};
};

} // namespace kvon
