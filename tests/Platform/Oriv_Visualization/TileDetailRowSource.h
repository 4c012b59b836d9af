#pragma once

// A tile mesh source for level-of-detail tests: a row of 10 m tiles along x,
// each covered by 10,000 tiny triangles of its own feature (its column); a
// ground tile made coarser has 100 / spacing along each side.

#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ITileMeshSource.h>
#include <Oriv_Visualization/RenderList.h>

#include <atomic>
#include <map>
#include <memory>

namespace kvon {

constexpr int kTileDetailSide = 100;                                         // tiny triangles along a tile's side
constexpr size_t kTileDetailFull = size_t(kTileDetailSide) * kTileDetailSide; // triangles of a full tile

class TileDetailRowSource : public ITileMeshSource {
public:
    explicit TileDetailRowSource(int count) : m_count(count) {}
    int tileLevel() const override { return 5; }
    std::vector<TileCoords> tiles(const TileSetInfo&) const override
    {
        std::vector<TileCoords> row;
        for (int i = 0; i < m_count; ++i)
            row.emplace_back(5, i, 0);
        return row;
    }
    BBox2d tileArea(const TileCoords& tile) const override
    {
        return BBox2d(Vec2d(tile.x * 10.0, 0.0), Vec2d(tile.x * 10.0 + 10.0, 10.0));
    }
    std::vector<std::shared_ptr<const SceneMesh>> generateTile(const TileSetInfo& set,
                                                               const TileCoords& tile) const override
    {
        return make(set, tile, 1);
    }
    // The ground coarser: a side of 100 / spacing triangles.
    std::vector<std::shared_ptr<const SceneMesh>> generateGroundTile(const TileSetInfo& set, const TileCoords& tile,
                                                                     int spacing) const override
    {
        return make(set, tile, spacing);
    }
    mutable std::atomic<int> calls{0};

private:
    std::vector<std::shared_ptr<const SceneMesh>> make(const TileSetInfo& set, const TileCoords& tile,
                                                       int spacing) const
    {
        ++calls;
        auto mesh = std::make_shared<SceneMesh>();
        const int side = kTileDetailSide / spacing;
        const double step = 10.0 / side;
        std::vector<Vec3d> corners;
        std::vector<uint32_t> indices;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                const Vec3d at(tile.x * 10.0 + i * step, j * step, 1.0);
                const auto base = uint32_t(corners.size());
                corners.insert(corners.end(), {at, at + Vec3d(step, 0, 0), at + Vec3d(0, step, 0)});
                indices.insert(indices.end(), {base, base + 1, base + 2});
            }
        mesh->addFeature(ObjectInfo(short(set.layerId()), tile.x), corners, indices, Color(200, 100, 50));
        return {mesh};
    }
    int m_count;
};

inline std::shared_ptr<const TileSetInfo> TileDetailSet()
{
    return std::make_shared<const TileSetInfo>(3, L"Buildings", std::vector<short>{3}, false, nullptr);
}

// The ground's row of tiles.
inline std::shared_ptr<const TileSetInfo> TileDetailGroundSet()
{
    return std::make_shared<const TileSetInfo>(1, L"Ground", std::vector<short>{}, true, nullptr);
}

// Triangles drawn per tile column (x).
inline std::map<int, size_t> TileDetailDrawn(const BrivoGraphicsContext& gc)
{
    std::map<int, size_t> drawn;
    for (const auto& entry : gc.renderList()->snapshot())
        for (const auto& tree : entry->meshes)
            drawn[entry->tile.x] += tree->mesh().triangleCount();
    return drawn;
}

} // namespace kvon
