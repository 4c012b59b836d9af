#include "RenderList.h"

#include <limits>

namespace kvon {

void RenderList::setTile(int64_t layer, const TileCoords& tile,
                         const std::vector<std::shared_ptr<const SceneMesh>>& meshes, bool ground)
{
    std::vector<std::shared_ptr<const MeshBVH>> trees;
    for (const auto& mesh : meshes)
        if (mesh && mesh->isValid() && mesh->triangleCount() > 0)
            trees.push_back(std::make_shared<const MeshBVH>(mesh));
    setTileTrees(layer, tile, trees, ground);
}

void RenderList::setTileTrees(int64_t layer, const TileCoords& tile,
                              const std::vector<std::shared_ptr<const MeshBVH>>& trees, bool ground,
                              std::vector<MeshDetailLevel> levels)
{
    auto entry = std::make_shared<Entry>();
    entry->layer = layer;
    entry->tile = tile;
    entry->ground = ground;
    for (const auto& tree : trees) {
        if (!tree || !tree->mesh().isValid() || tree->mesh().triangleCount() == 0)
            continue;
        entry->meshes.push_back(tree);
        entry->bounds.extend(tree->bounds());
    }
    entry->levels = std::move(levels);
    // Ground layers sort first: their key starts with false.
    const Key key(!ground, layer, tile);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.erase(Key(ground, layer, tile)); // the tile under its former ground flag
    if (entry->meshes.empty())
        m_entries.erase(key);
    else
        m_entries[key] = std::move(entry);
    ++m_revision;
}


void RenderList::removeLayer(int64_t layer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Entries sort by ground, then layer: one range for each, not a walk
    // over all (the gizmo layer drops thousands of gizmos one by one).
    constexpr int lowest = std::numeric_limits<int>::min();
    for (const bool ground : {false, true}) {
        auto it = m_entries.lower_bound(Key(ground, layer, TileCoords(lowest, lowest, lowest)));
        while (it != m_entries.end() && std::get<0>(it->first) == ground && std::get<1>(it->first) == layer)
            it = m_entries.erase(it);
    }
    ++m_revision;
}

void RenderList::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
    ++m_revision;
}

bool RenderList::isEmpty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.empty();
}

uint64_t RenderList::revision() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_revision;
}

RenderList::Snapshot RenderList::snapshot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Snapshot entries;
    entries.reserve(m_entries.size());
    for (const auto& e : m_entries)
        entries.push_back(e.second);
    return entries;
}

BBox3d RenderList::bounds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    BBox3d box;
    for (const auto& e : m_entries)
        box.extend(e.second->bounds);
    return box;
}

bool RenderList::pick(const Ray& ray, const LayerFilter& filter, ScenePick& pick) const
{
    if (!ray.isValid())
        return false;
    bool found = false;
    MeshHit best;
    uint64_t bestOrder = 0;
    const RenderList::Entry* bestEntry = nullptr;
    const MeshBVH* bestMesh = nullptr;
    uint64_t meshSequence = 0; // drawing order of the meshes
    const Snapshot entries = snapshot(); // keeps what the pick points into alive
    for (const auto& entry : entries) {
        if (filter && !filter(entry->layer, entry->ground)) {
            meshSequence += entry->meshes.size();
            continue;
        }
        for (const auto& mesh : entry->meshes) {
            const uint64_t sequence = meshSequence++;
            const double reach = found ? best.distance * (1.0 + 2.0 * MeshBVH::TieTolerance) + 2.0 * MeshBVH::TieTolerance
                                       : std::numeric_limits<double>::max();
            MeshHit hit;
            if (!mesh->intersect(ray, reach, hit))
                continue;
            const uint64_t order = sequence << 32 | hit.triangle;
            if (!found || MeshBVH::closer(hit.distance, order, best.distance, bestOrder)) {
                found = true;
                best = hit;
                bestOrder = order;
                bestEntry = entry.get();
                bestMesh = mesh.get();
            }
        }
    }
    if (!found)
        return false;
    pick.distance = best.distance;
    pick.point = best.point;
    pick.normal = best.normal;
    pick.object = bestMesh->mesh().triangleObject(best.triangle);
    pick.layer = bestEntry->layer;
    pick.tile = bestEntry->tile;
    return true;
}

} // namespace kvon
