/*
 * Samples a model's terrain on a regular lattice: the box is brought to model coordinates, its
 * nodes go to TerrainAPI as one batch, and the heights that come back are put in their places.
 */
#include "TerrainService.h"

#include <Oriv_Platform/Geo/SRSTransform.h>

#include <algorithm>
#include <limits>

namespace kvon {

TerrainService& TerrainService::instance()
{
    static TerrainService service;
    return service;
}

TerrainTileData TerrainService::terrainForExtents(const BBox2d& box, TerrainType type,
                                                  const std::shared_ptr<SRSTransform>& toModel,
                                                  Database* db) const
{
    TerrainTileData tile;
    BBox2d area = box;
    if (!db)
        db = TerrainAPI::getCurrentDb();
    // Transform rewrites the area in place, so emptiness is tested before and after it.
    if (area.isEmpty() || !db || (toModel && !toModel->Transform(area)) || area.isEmpty())
        return tile;
    // About one node per model unit, at most MaxNodes a side.
    const auto nodes = [](double span) {
        // A span of 10.2 gives 12 nodes, 0 gives 2 and 200 gives 65.
        return std::clamp(int(std::ceil(span)) + 1, 2, MaxNodes);
    };
    tile.extent = area;
    tile.columns = nodes(area.max.x - area.min.x);
    tile.rows = nodes(area.max.y - area.min.y);
    SamplePointData samples;
    for (int r = 0; r < tile.rows; ++r)
        for (int c = 0; c < tile.columns; ++c) {
            SamplePointData::Sample s;
            const Vec2d p = tile.node(c, r);
            s.point = Vec3d(p.x, p.y, 0.0);
            s.weight = double(r * tile.columns + c); // finds the node again in the answer
            samples.samples.push_back(s);
        }
    SamplePointData answer;
    if (!TerrainAPI(db).sampleElevations(samples, answer, type))
        return TerrainTileData();
    // Nodes without terrain are absent from the answer and keep this NaN; the weight carries each
    // sample's index.
    tile.heights.assign(samples.samples.size(), std::numeric_limits<double>::quiet_NaN());
    for (const SamplePointData::Sample& s : answer.samples)
        tile.heights[size_t(s.weight)] = s.point.z;
    return tile;
}

} // namespace kvon
