/*
 * Keeps gizmo shapes in two render lists, chosen by whether a shape takes part in the scene's
 * depth, with colours and a set of shapes that are drawn but not picked beside them. A shape is
 * addressed by its gizmo as layer and its number as tile x, and the edits, drawing snapshots and
 * picking all rely on that pairing. Colour changes and the end of the last scene hold raise
 * counters that are added to the lists' own in the revision.
 */
#include "GizmoLayer.h"

#include <Oriv_Visualization/GizmoManager.h>

#include <limits>

namespace kvon {

void GizmoLayer::setShape(int64_t gizmo, int shape, std::shared_ptr<const MeshBVH> tree, bool inSceneDepth,
                          bool picked)
{
    // A shape without triangles counts as removed, so its colour and its drawn-only mark go as
    // well.
    if (!tree || tree->mesh().triangleCount() == 0) {
        removeShape(gizmo, shape);
        return;
    }
    if (picked)
        m_drawnOnly.erase({gizmo, shape});
    else
        m_drawnOnly.insert({gizmo, shape});
    // A shape lives in one list only.
    (inSceneDepth ? m_list : m_inScene).setTile(gizmo, TileCoords(0, shape, 0), {});
    (inSceneDepth ? m_inScene : m_list).setTileTrees(gizmo, TileCoords(0, shape, 0), {std::move(tree)});
}

void GizmoLayer::removeShape(int64_t gizmo, int shape)
{
    eraseColors(gizmo, shape);
    m_drawnOnly.erase({gizmo, shape});
    m_list.setTile(gizmo, TileCoords(0, shape, 0), {});
    m_inScene.setTile(gizmo, TileCoords(0, shape, 0), {});
}

void GizmoLayer::removeGizmo(int64_t gizmo)
{
    eraseColors(gizmo, -1);
    // The set is ordered by gizmo, then shape, so the smallest int finds the gizmo's first entry
    // and the loop ends at the next gizmo.
    for (auto it = m_drawnOnly.lower_bound({gizmo, std::numeric_limits<int>::min()});
         it != m_drawnOnly.end() && it->first == gizmo;)
        it = m_drawnOnly.erase(it);
    m_list.removeLayer(gizmo);
    m_inScene.removeLayer(gizmo);
}

void GizmoLayer::clear()
{
    if (!m_colors.empty()) {
        m_colors.clear();
        ++m_colorRevision;
    }
    m_drawnOnly.clear();
    m_list.clear();
    m_inScene.clear();
}

bool GizmoLayer::isEmpty() const
{
    return m_list.isEmpty() && m_inScene.isEmpty();
}

uint64_t GizmoLayer::revision() const
{
    return m_list.revision() + m_inScene.revision() + m_colorRevision + *m_holdRevision;
}

namespace {

// Ends one hold when destroyed. The weak pointers let it outlive the layer's counters, in which
// case it does nothing. Only the hold that brings the count to zero raises the revision: of two
// holds, the first to go changes nothing visible there.
struct GizmoLayerSceneHold {
    std::weak_ptr<int> holds;
    std::weak_ptr<uint64_t> revision;
    ~GizmoLayerSceneHold()
    {
        if (const auto count = holds.lock(); count && *count > 0 && --*count == 0)
            if (const auto changed = revision.lock())
                ++*changed;
    }
};

} // namespace

// The caller keeps the result for as long as the hold should last; taking one does not change the
// revision.
std::shared_ptr<void> GizmoLayer::holdScene()
{
    ++*m_sceneHolds;
    auto hold = std::make_shared<GizmoLayerSceneHold>();
    hold->holds = m_sceneHolds;
    hold->revision = m_holdRevision;
    return hold;
}

RenderList::Snapshot GizmoLayer::snapshot() const
{
    return m_list.snapshot();
}

RenderList::Snapshot GizmoLayer::inSceneSnapshot() const
{
    return m_inScene.snapshot();
}

bool GizmoLayer::pick(const Ray& ray, ScenePick& pick) const
{
    const auto picked = [this](const RenderList::Entry& entry) {
        return m_drawnOnly.empty() || !m_drawnOnly.count({entry.layer, entry.tile.x});
    };
    // Picked into a result of its own, so a farther hit cannot overwrite the one from the other
    // list. With hits at 12 there and 9 here, the one at 9 wins; a tie keeps the first.
    ScenePick inScene;
    const bool onTop = m_list.pickEntries(ray, picked, pick);
    if (m_inScene.pickEntries(ray, picked, inScene) && (!onTop || inScene.distance < pick.distance)) {
        pick = inScene;
        return true;
    }
    return onTop;
}

void GizmoLayer::setColor(int64_t gizmo, int shape, const Color& color)
{
    const ObjectInfo key(GizmoClassID, gizmo, shape);
    const auto it = m_colors.find(key);
    // A default colour means no override, so the entry is dropped. Setting what is already in
    // force returns early and leaves the revision alone.
    if (color == Color()) {
        if (it == m_colors.end())
            return;
        m_colors.erase(it);
    } else if (it != m_colors.end() && it->second == color) {
        return;
    } else {
        m_colors[key] = color;
    }
    ++m_colorRevision;
}

// Shape -1: all of the gizmo's.
void GizmoLayer::eraseColors(int64_t gizmo, int shape)
{
    bool erased = false;
    for (auto it = m_colors.begin(); it != m_colors.end();) {
        if (it->first.featureID() == gizmo && (shape == -1 || it->first.featurePartID() == shape)) {
            it = m_colors.erase(it);
            erased = true;
        } else {
            ++it;
        }
    }
    if (erased)
        ++m_colorRevision;
}

} // namespace kvon
