#pragma once

// Which level of a tile to draw: the coarsest whose error, seen from the eye
// at the tile's nearest point, covers at most the allowed pixels on screen,
// with hysteresis: finer at once past the allowance, coarser only once the
// next level's error lies well below it, so a camera at rest never changes
// a tile's level. Plain maths, no GL.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Visualization/MeshSimplifier.h>

#include <vector>

namespace kvon {

class DetailLevelChoice {
public:
    // A coarser level is taken only below this share of the allowance.
    static constexpr double CoarserBelow = 0.7;

    // The level to draw (0: in full, n: levels[n - 1]) of a tile with
    // `bounds` and coarser `levels`, seen from `eye`, where one world unit at
    // unit distance covers `pixelsPerUnit` pixels; `drawn` is the level it
    // was drawn at last (0 when new).
    static int Choose(const std::vector<MeshDetailLevel>& levels, const BBox3d& bounds, const Vec3d& eye,
                      double pixelsPerUnit, double allowedPixels, int drawn);
};

} // namespace kvon
