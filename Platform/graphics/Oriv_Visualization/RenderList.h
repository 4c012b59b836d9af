#pragma once

// What a graphics context draws: meshes per tile and layer, each with its
// picking tree. The tile generator fills it (from any thread: the trees are
// built on the caller's thread, outside the lock); the renderer draws a
// snapshot of it; picking walks the same snapshot.
//
// Drawing order: ground layers first, then the other layers by id; within a
// layer tiles by their coordinates, then meshes and triangles in their own
// order. Where two triangles lie at the same depth the later drawn wins, on
// screen and in a pick alike.

#include <Oriv_TileCache/TileCoords.h>
#include <Oriv_Visualization/MeshBVH.h>
#include <Oriv_Visualization/MeshSimplifier.h>
#include <Oriv_Visualization/ModelInstances.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace kvon {

struct ScenePick {
    double distance = 0.0;
    Vec3d point;
    Vec3d normal;
    ObjectInfo object;
    int64_t layer = 0;
    TileCoords tile;
};

class RenderList {
public:
    struct Entry {
        int64_t layer = 0;
        TileCoords tile;
        bool ground = false;
        std::vector<std::shared_ptr<const MeshBVH>> meshes;
        BBox3d bounds;
        // Coarser forms for drawing from afar, the finest first (none:
        // always drawn in full). Picking keeps to the full meshes.
        std::vector<MeshDetailLevel> levels;
        // Models placed many times (ModelInstances.h), drawn after the
        // meshes; each place is picked as its own feature.
        std::vector<std::shared_ptr<const ModelInstances>> instances;
    };
    using Snapshot = std::vector<std::shared_ptr<const Entry>>;
    // Which layers take part (layer id, ground layer).
    using LayerFilter = std::function<bool(int64_t layer, bool ground)>;

    // Replaces the meshes of one tile of one layer; no meshes removes the
    // tile. Invalid meshes are left out.
    void setTile(int64_t layer, const TileCoords& tile, const std::vector<std::shared_ptr<const SceneMesh>>& meshes,
                 bool ground = false);
    // The same with picking trees built already (on the thread that made
    // the meshes), so the caller's thread only swaps them in, and the
    // tile's placed models. A tile of neither is removed.
    void setTileTrees(int64_t layer, const TileCoords& tile, const std::vector<std::shared_ptr<const MeshBVH>>& trees,
                      bool ground = false, std::vector<MeshDetailLevel> levels = {},
                      std::vector<std::shared_ptr<const ModelInstances>> instances = {});
    void removeLayer(int64_t layer);
    void clear();

    bool isEmpty() const;
    // Counts changes, so a view knows to draw again.
    uint64_t revision() const;
    // Counts the changes of ground entries only: what rests on the ground
    // alone (its picks) stays valid while features come and go.
    uint64_t groundRevision() const;
    // The entries in drawing order.
    Snapshot snapshot() const;
    // What one tile of one layer draws now; null: nothing.
    std::shared_ptr<const Entry> entry(int64_t layer, const TileCoords& tile, bool ground) const;
    BBox3d bounds() const;

    // The nearest hit along the ray among the layers the filter lets
    // through (all without one). A hit on an underlay area (SceneMesh::
    // underlay) gives way to a feature's (not the ground's) that lies at
    // most UnderlayReach farther along the ray: a road drawn on it; and
    // likewise to an underlay of a higher SceneMesh::underlayRank (a
    // watershed over its land uses), whatever their drawing order.
    static constexpr double UnderlayReach = 1.0;
    bool pick(const Ray& ray, const LayerFilter& filter, ScenePick& pick) const;

    // Picks as pick() does along many rays (a grid of them, each frame)
    // among what the list held when it was made: one snapshot and one
    // filter call per tile for all of them.
    class Picker {
    public:
        bool pick(const Ray& ray, ScenePick& pick) const;

    private:
        friend class RenderList;
        Snapshot m_entries;                 // those the filter let through, in drawing order
        std::vector<uint64_t> m_firstMesh; // each one's first mesh in the whole list's drawing order
    };
    Picker picker(const LayerFilter& filter) const;
    // The same among the entries the filter lets through, one by one.
    using EntryFilter = std::function<bool(const Entry& entry)>;
    bool pickEntries(const Ray& ray, const EntryFilter& filter, ScenePick& pick) const;

private:
    Picker entryPicker(const EntryFilter& filter) const;

    // (ground first, layer, tile)
    using Key = std::tuple<bool, int64_t, TileCoords>;

    mutable std::mutex m_mutex;
    std::map<Key, std::shared_ptr<const Entry>> m_entries;
    uint64_t m_revision = 0;
    uint64_t m_groundRevision = 0;
};

} // namespace kvon
