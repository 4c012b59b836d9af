#pragma once

// What a click or key on the view hit, as the component-road tools hand it
// to their controllers: the object, the point (world), a second point (zero
// unless a tool sets one) and whether Shift alone was held.

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>

namespace kvon::ComponentModel {

struct HitInfo {
    ObjectInfo object;
    Vec3d hitPoint;
    Vec3d secondPoint;
    bool shift = false;
};

} // namespace kvon::ComponentModel
