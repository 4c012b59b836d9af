#pragma once
// A mesh source for tile generation tests: a tile set of `count` tiles in a
// row, one triangle each (its feature id the source's version), that counts
// the tiles being made at once and the calls to let idle memory go.

#include <Oriv_Visualization/ITileMeshSource.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kvon {

class TileBatchSource : public ITileMeshSource {
public:
    explicit TileBatchSource(int count) : count(count) {}
    int tileLevel() const override { return 8; }
    std::vector<TileCoords> tiles(const TileSetInfo&) const override
    {
        std::vector<TileCoords> all;
        for (int i = 0; i < count; ++i)
            all.emplace_back(8, i, 0);
        return all;
    }
    std::vector<std::shared_ptr<const SceneMesh>> generateTile(const TileSetInfo& set,
                                                               const TileCoords& tile) const override
    {
        const int now = ++making;
        for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        // Long enough for the workers to overlap.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        auto mesh = std::make_shared<SceneMesh>();
        const Vec3d at(tile.x * 10.0, 0.0, 0.0);
        mesh->addFeature(ObjectInfo(short(set.layerId()), version), {at, at + Vec3d(1, 0, 0), at + Vec3d(0, 1, 0)},
                         {0, 1, 2}, Color(1, 2, 3));
        --making;
        return {mesh};
    }
    void releaseIdleMemory() override { ++released; }

    const int count;
    std::atomic<int64_t> version{1};
    mutable std::atomic<int> making{0}, most{0};
    std::atomic<int> released{0};
};

} // namespace kvon
