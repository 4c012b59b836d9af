#include "GizmoLayer.h"

namespace kvon {

void GizmoLayer::setShape(int64_t gizmo, int shape, std::shared_ptr<const MeshBVH> tree)
{
    if (!tree || tree->mesh().triangleCount() == 0) {
        removeShape(gizmo, shape);
        return;
    }
    m_list.setTileTrees(gizmo, TileCoords(0, shape, 0), {std::move(tree)});
}

void GizmoLayer::removeShape(int64_t gizmo, int shape)
{
    m_list.setTile(gizmo, TileCoords(0, shape, 0), {});
}

void GizmoLayer::removeGizmo(int64_t gizmo)
{
    m_list.removeLayer(gizmo);
}

void GizmoLayer::clear()
{
    m_list.clear();
}

bool GizmoLayer::isEmpty() const
{
    return m_list.isEmpty();
}

uint64_t GizmoLayer::revision() const
{
    return m_list.revision();
}

RenderList::Snapshot GizmoLayer::snapshot() const
{
    return m_list.snapshot();
}

bool GizmoLayer::pick(const Ray& ray, ScenePick& pick) const
{
    return m_list.pick(ray, nullptr, pick);
}

} // namespace kvon
