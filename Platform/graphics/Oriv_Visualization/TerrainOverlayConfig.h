#pragma once

// How a canvas draws one terrain overlay: where its image lies in plan and
// its display state. The image's own plan coordinates (u, v), each from 0
// to 1 across it, land at
//   world (x, y) = position (x, y) + (u, v, 1) * matrix
// with the matrix in row-vector form (its last row the plan translation).

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

struct TerrainOverlayConfig {
    Vec3d position;
    Mat<3, float> matrix; // identity: a one-metre image at the position
    float opacity = 1.0f;
    bool visible = true;
    int renderPriority = 0;

    // The point (u, v, 1) * matrix: a plan offset from the position.
    static Vec2d planOffset(const Mat<3, float>& matrix, double u, double v)
    {
        return Vec2d(u * matrix(0, 0) + v * matrix(1, 0) + matrix(2, 0),
                     u * matrix(0, 1) + v * matrix(1, 1) + matrix(2, 1));
    }
};

} // namespace kvon
