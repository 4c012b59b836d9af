#include "GizmoLayer.h"

namespace kvon {

void GizmoLayer::setShape(int64_t gizmo, int shape, std::shared_ptr<const MeshBVH> tree, bool inSceneDepth)
{
    if (!tree || tree->mesh().triangleCount() == 0) {
        removeShape(gizmo, shape);
        return;
    }
    // A shape lives in one list only.
    (inSceneDepth ? m_list : m_inScene).setTile(gizmo, TileCoords(0, shape, 0), {});
    (inSceneDepth ? m_inScene : m_list).setTileTrees(gizmo, TileCoords(0, shape, 0), {std::move(tree)});
}

void GizmoLayer::removeShape(int64_t gizmo, int shape)
{
    m_list.setTile(gizmo, TileCoords(0, shape, 0), {});
    m_inScene.setTile(gizmo, TileCoords(0, shape, 0), {});
}

void GizmoLayer::removeGizmo(int64_t gizmo)
{
    m_list.removeLayer(gizmo);
    m_inScene.removeLayer(gizmo);
}

void GizmoLayer::clear()
{
    m_list.clear();
    m_inScene.clear();
}

bool GizmoLayer::isEmpty() const
{
    return m_list.isEmpty() && m_inScene.isEmpty();
}

uint64_t GizmoLayer::revision() const
{
    return m_list.revision() + m_inScene.revision();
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
    ScenePick inScene;
    const bool onTop = m_list.pick(ray, nullptr, pick);
    if (m_inScene.pick(ray, nullptr, inScene) && (!onTop || inScene.distance < pick.distance)) {
        pick = inScene;
        return true;
    }
    return onTop;
}

} // namespace kvon
