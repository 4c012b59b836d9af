/*
 * Keeps the scene as a sorted map from (ground flag, layer, tile) to entries that do not change
 * once stored. Writers build a new entry outside the lock and swap it in; readers copy the shared
 * pointers under the lock and then work without it, so a replaced entry lives on while a snapshot
 * or Picker holds it. The map's order is the drawing order, and picking numbers the meshes by it
 * to settle ties. Two counters tell viewers whether anything, or anything on the ground, has
 * changed.
 */
#include "RenderList.h"

#include <limits>
#include <map>

namespace kvon {

void RenderList::setTile(int64_t layer, const TileCoords& tile,
                         const std::vector<std::shared_ptr<const SceneMesh>>& meshes, bool ground)
{
    // Building the trees is the slow part, so it is done before setTileTrees takes the lock.
    std::vector<std::shared_ptr<const MeshBVH>> trees;
    for (const auto& mesh : meshes)
        if (mesh && mesh->isValid() && mesh->triangleCount() > 0)
            trees.push_back(std::make_shared<const MeshBVH>(mesh));
    setTileTrees(layer, tile, trees, ground);
}

// Replaces the tile's entry as a whole; a stored entry must not be edited, since other threads may
// be reading it through a snapshot. Detail levels alone do not keep a tile: without a mesh or a
// placed model it is removed.
void RenderList::setTileTrees(int64_t layer, const TileCoords& tile,
                              const std::vector<std::shared_ptr<const MeshBVH>>& trees, bool ground,
                              std::vector<MeshDetailLevel> levels,
                              std::vector<std::shared_ptr<const ModelInstances>> instances)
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
    for (auto& placed : instances)
        if (placed && placed->count() > 0) {
            // The bounds are read before the pointer is moved away on the next line.
            entry->bounds.extend(placed->bounds());
            entry->instances.push_back(std::move(placed));
        }
    // Ground layers sort first: their key starts with false.
    const Key key(!ground, layer, tile);
    const bool placed = !entry->meshes.empty() || !entry->instances.empty();
    std::lock_guard<std::mutex> lock(m_mutex);
    // the tile under its former ground flag
    const bool flagChanged = m_entries.erase(Key(ground, layer, tile)) != 0;
    size_t removed = flagChanged ? 1 : 0;
    if (placed)
        m_entries[key] = std::move(entry);
    else
        removed += m_entries.erase(key);
    // A tile that held nothing and holds nothing still (most layers of a
    // region made again) changes nothing drawn: the view need not draw again.
    if (placed || removed > 0) {
        ++m_revision;
        // A changed flag counts too, because the tile has then joined or left the ground.
        if (ground || flagChanged)
            ++m_groundRevision;
    }
}


void RenderList::removeLayer(int64_t layer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Entries sort by ground, then layer: one range for each, not a walk
    // over all (the gizmo layer drops thousands of gizmos one by one).
    constexpr int lowest = std::numeric_limits<int>::min();
    for (const bool ground : {false, true}) {
        // The lowest coordinates sort before every real tile, so the search lands on the layer's
        // first entry. The loop must also test the flag, as the same layer id can occur under
        // both.
        auto it = m_entries.lower_bound(Key(ground, layer, TileCoords(lowest, lowest, lowest)));
        while (it != m_entries.end() && std::get<0>(it->first) == ground && std::get<1>(it->first) == layer) {
            it = m_entries.erase(it);
            if (!ground) // the key's flag is false for the ground
                ++m_groundRevision;
        }
    }
    ++m_revision;
}

void RenderList::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
    ++m_revision;
    ++m_groundRevision;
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

uint64_t RenderList::groundRevision() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_groundRevision;
}

// The pointer returned stays valid after the tile is replaced or removed, but then shows the old
// state.
std::shared_ptr<const RenderList::Entry> RenderList::entry(int64_t layer, const TileCoords& tile, bool ground) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.find(Key(!ground, layer, tile));
    return it == m_entries.end() ? nullptr : it->second;
}

// Copies pointers, not meshes, so the lock is held only briefly.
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
    // Checked first, so a ray without direction does not cost a snapshot and the filter calls.
    return ray.isValid() && picker(filter).pick(ray, pick);
}

RenderList::Picker RenderList::picker(const LayerFilter& filter) const
{
    // The filter is captured by reference, which holds because entryPicker has finished calling it
    // when it returns.
    return entryPicker([&filter](const Entry& entry) { return !filter || filter(entry.layer, entry.ground); });
}

bool RenderList::pickEntries(const Ray& ray, const EntryFilter& filter, ScenePick& pick) const
{
    return ray.isValid() && entryPicker(filter).pick(ray, pick);
}

RenderList::Picker RenderList::entryPicker(const EntryFilter& filter) const
{
    Picker picker;
    uint64_t meshSequence = 0; // drawing order of the meshes
    for (auto& entry : snapshot()) {
        const uint64_t first = meshSequence;
        // Counted before the filter, so a mesh has the same number whatever is left out: if a
        // skipped entry has 2 meshes and 1 set of placed models, the next one still starts 3
        // higher.
        meshSequence += entry->meshes.size() + entry->instances.size();
        if (filter && !filter(*entry))
            continue;
        picker.m_entries.push_back(std::move(entry));
        picker.m_firstMesh.push_back(first);
    }
    return picker;
}

// Finds the best hit among ordinary meshes and placed models, and one for each underlay rank, then
// weighs them against each other. `pick` is written only when something was hit.
bool RenderList::Picker::pick(const Ray& ray, ScenePick& pick) const
{
    if (!ray.isValid())
        return false;
    // The nearest hit of everything but the underlay areas, and of the
    // underlays of each rank apart: an underlay gives way to a higher-ranked
    // one it lies with, and to a feature lying on it.
    struct Best {
        bool found = false;
        MeshHit hit;
        uint64_t order = 0;
        const RenderList::Entry* entry = nullptr;
        const MeshBVH* mesh = nullptr;
        const ModelInstances* placed = nullptr; // a place of it was hit, not a mesh
    };
    Best other;
    // The loop that chooses the rank relies on the map going through its keys in ascending order.
    std::map<int, Best> unders; // by rank
    for (size_t e = 0; e < m_entries.size(); ++e) {
        const auto& entry = m_entries[e];
        uint64_t meshSequence = m_firstMesh[e];
        for (const auto& mesh : entry->meshes) {
            const uint64_t sequence = meshSequence++;
            Best& b = mesh->mesh().underlay ? unders[mesh->mesh().underlayRank] : other;
            // Reaches slightly past the best hit so far, so that a triangle at practically the
            // same depth is still found and closer() can decide by drawing order. A bare best
            // distance could lose it to rounding.
            const double reach = b.found ? b.hit.distance * (1.0 + 2.0 * MeshBVH::TieTolerance)
                                               + 2.0 * MeshBVH::TieTolerance
                                         : std::numeric_limits<double>::max();
            MeshHit hit;
            if (!mesh->intersect(ray, reach, hit))
                continue;
            // The mesh number fills the upper 32 bits and the triangle the lower, so any triangle
            // of a later mesh ranks above all those of an earlier one: mesh 2, triangle 0 beats
            // mesh 1, triangle 900.
            const uint64_t order = sequence << 32 | hit.triangle;
            if (!b.found || MeshBVH::closer(hit.distance, order, b.hit.distance, b.order))
                b = Best{true, hit, order, entry.get(), mesh.get(), nullptr};
        }
        // Placed models follow their tile's meshes in drawing order.
        for (const auto& placed : entry->instances) {
            const uint64_t sequence = meshSequence++;
            const double reach = other.found ? other.hit.distance * (1.0 + 2.0 * MeshBVH::TieTolerance)
                                                   + 2.0 * MeshBVH::TieTolerance
                                             : std::numeric_limits<double>::max();
            ModelInstances::Hit hit;
            if (!placed->intersect(ray, reach, hit))
                continue;
            const uint64_t order = sequence << 32 | uint64_t(uint32_t(hit.instance));
            if (!other.found || MeshBVH::closer(hit.distance, order, other.hit.distance, other.order)) {
                // The place's number goes into the triangle field; `placed` being set tells the
                // end of this method to read it as a place.
                MeshHit asMesh;
                asMesh.distance = hit.distance;
                asMesh.triangle = uint32_t(hit.instance);
                asMesh.point = hit.point;
                asMesh.normal = hit.normal;
                other = Best{true, asMesh, order, entry.get(), nullptr, placed.get()};
            }
        }
    }
    const Best* nearestUnder = nullptr;
    for (const auto& [rank, b] : unders)
        if (b.found && (!nearestUnder || MeshBVH::closer(b.hit.distance, b.order, nearestUnder->hit.distance,
                                                          nearestUnder->order)))
            nearestUnder = &b;
    Best under;
    // Reach is measured from the nearest underlay, not from rank to rank. With rank 0 at 100.0,
    // rank 1 at 100.6 and rank 2 at 103.0, rank 1 is taken: rank 2 lies 3.0 behind the nearest.
    if (nearestUnder)
        for (const auto& [rank, b] : unders) // ascending: the highest rank in reach is taken last
            if (b.found && b.hit.distance - nearestUnder->hit.distance <= UnderlayReach)
                under = b;
    // With the underlay at 100.0, a road at 100.7 is taken and one at 101.5 is not. Ground gets no
    // such allowance: at 100.7 it loses, and it wins only at 100.0 or nearer.
    const bool takeOther =
        other.found
        && (!under.found || other.hit.distance <= under.hit.distance
            || (!other.entry->ground && other.hit.distance - under.hit.distance <= UnderlayReach));
    const Best* chosen = takeOther ? &other : under.found ? &under : nullptr;
    if (!chosen)
        return false;
    pick.distance = chosen->hit.distance;
    pick.point = chosen->hit.point;
    pick.normal = chosen->hit.normal;
    pick.object = chosen->placed ? chosen->placed->object(chosen->hit.triangle)
                                 : chosen->mesh->mesh().triangleObject(chosen->hit.triangle);
    pick.layer = chosen->entry->layer;
    pick.tile = chosen->entry->tile;
    return true;
}

} // namespace kvon
