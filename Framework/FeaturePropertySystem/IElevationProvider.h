#pragma once

// What lies under a pixel of the 3-D view, for code without a tool at hand.

#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

class IElevationProvider {
public:
    virtual ~IElevationProvider();
    // The world point under the pixel; false when there is none.
    virtual bool hitTestTerrain(float x, float y, Vec3d& result) = 0;
};

} // namespace kvon
