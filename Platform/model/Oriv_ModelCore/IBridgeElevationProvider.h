#pragma once

// Elevation questions about the ground under one bridge, answered by the
// running application (the bridge services make the provider). Points are
// in model coordinates.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon {
struct TerrainTileData;
}

namespace kvon::ModelCore {

class IBridgeElevationProvider {
public:
    virtual ~IBridgeElevationProvider();

    // Sets the point's z to the ground's; false when there is no ground there.
    virtual bool fitElevation(Vec3d& point) const = 0;
    // Mean ground elevation under the bridge's alignment over `count`
    // stations from `a`, every |a - b| / count (never `b` itself); 0 when
    // no station has ground under it or `count` is 0.
    virtual double midElevation(double a, double b, unsigned count) const = 0;
    // The points that have ground under them, z set to it, in input order;
    // false when the ground cannot be sampled this way.
    virtual bool sampleElevations(const std::vector<Vec3d>& points, std::vector<Vec3d>& result) const = 0;
    // The ground over a plan box; empty when it cannot be had.
    virtual TerrainTileData terrainForExtents(const BBox2d& box) const = 0;
};

} // namespace kvon::ModelCore
