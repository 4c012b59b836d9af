#pragma once

// One element of a road's profile as the 2-D views draw it: its points
// (station, elevation) bound its station range. `flag` is set for an
// element of the solved design; `kind` 2 is a vertical curve.

#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon::ModelCore {

struct ProfileElem {
    int kind = 0;
    int index = 0;
    std::vector<Vec2d> points;
    bool flag = false;
};

} // namespace kvon::ModelCore
