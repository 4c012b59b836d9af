#pragma once

// The far form of a tile: its meshes seen from above as a grid of flat
// cells, each at the height of the highest surface found in it, in that
// surface's colour and picking its feature. A tile of tens of thousands of
// triangles becomes at most two per cell.

#include <Oriv_Visualization/SceneMesh.h>

#include <memory>
#include <vector>

namespace kvon {

class CoarseTileMesh {
public:
    // Cells along the longer side of the meshes' plan box.
    static constexpr int DefaultCells = 24;

    // Null when the meshes hold no triangle.
    static std::shared_ptr<const SceneMesh> Make(const std::vector<std::shared_ptr<const SceneMesh>>& meshes,
                                                 int cells = DefaultCells);
};

} // namespace kvon
