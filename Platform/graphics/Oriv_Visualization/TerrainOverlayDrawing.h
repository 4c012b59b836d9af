#pragma once

// One terrain overlay as the renderer drapes it: its image and where it
// lies (TerrainOverlayConfig's position and matrix).

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QImage>

#include <cstdint>

namespace kvon {

struct TerrainOverlayDrawing {
    uint64_t key = 0; // names its texture from frame to frame
    QImage image;     // straight alpha; Format_RGBA8888 uploads as it is
    Vec3d position;
    Mat<3, float> matrix;
    float opacity = 1.0f;
};

} // namespace kvon
