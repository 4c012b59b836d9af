#pragma once

// The terrain of an area as a lattice of heights, for callers that need
// more than single points (clearances under a structure, previews).

#include <Oriv_Tessaly/TerrainAPI.h>

#include <Oriv_Platform/Math/BBox.h>

#include <cmath>
#include <memory>
#include <vector>

namespace kvon {

class Database;
class SRSTransform;

// Heights over `extent` (model coordinates): `columns` x `rows` nodes, row
// by row from the minimum corner; NaN where there is no terrain.
struct TerrainTileData {
    BBox2d extent;
    int columns = 0;
    int rows = 0;
    std::vector<double> heights;

    bool isEmpty() const { return heights.empty(); }
    double height(int column, int row) const { return heights[size_t(row) * size_t(columns) + size_t(column)]; }
    Vec2d node(int column, int row) const
    {
        const double dx = columns > 1 ? (extent.max.x - extent.min.x) / (columns - 1) : 0.0;
        const double dy = rows > 1 ? (extent.max.y - extent.min.y) / (rows - 1) : 0.0;
        return Vec2d(extent.min.x + column * dx, extent.min.y + row * dy);
    }
};

class TerrainService {
public:
    // Nodes along a side of a tile, at most.
    static constexpr int MaxNodes = 65;

    static TerrainService& instance();

    // The terrain of `db` (null: the current model) over `box`, given in
    // longitude/latitude and brought to model coordinates by `toModel`
    // (null: the box is in model coordinates already). Empty without a
    // model, for an empty box or one that cannot be transformed.
    TerrainTileData terrainForExtents(const BBox2d& box, TerrainType type,
                                      const std::shared_ptr<SRSTransform>& toModel, Database* db = nullptr) const;

private:
    TerrainService() = default;
};

} // namespace kvon
