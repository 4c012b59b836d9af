#pragma once

// A cross-section outline swept along a road's centreline: a band of quads
// for each edge of the outline between consecutive centreline points,
// mitred at bends, and the outline itself closing each end.

#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <vector>

namespace kvon {

class RoadSectionSweep {
public:
    // `centreline` holds at least two distinct points (with their heights);
    // outline points are x metres to the right of the direction of travel
    // and y metres up. Appends to `corners` and `indices`; false (nothing
    // added) for fewer than three outline points or two centreline points.
    static bool Sweep(const std::vector<Vec2d>& outline, const std::vector<Vec3d>& centreline,
                      std::vector<Vec3d>& corners, std::vector<uint32_t>& indices,
                      const std::vector<Vec2d>* bank = nullptr);
    // As Sweep, with the outline blending from `from` to `to` (as many
    // points each): at each centreline point by its share `along` (0..1) of
    // the way.
    // `bank`, when given (one per centreline point), tilts each side by
    // how much more it rises outward there than its section does (x the
    // left side, y the right, rise over run): a superelevated curve.
    static bool SweepBlended(const std::vector<Vec2d>& from, const std::vector<Vec2d>& to,
                             const std::vector<Vec3d>& centreline, const std::vector<double>& along,
                             std::vector<Vec3d>& corners, std::vector<uint32_t>& indices,
                             const std::vector<Vec2d>* bank = nullptr);
    // The lowest point of the outline's upper edge (the height of its top
    // surface where that is lowest); 0 for fewer than three points.
    static double LowestTop(const std::vector<Vec2d>& outline);
};

} // namespace kvon
