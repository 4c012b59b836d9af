#include "EditGizmoGeometryBufferBase.h"

#include <Framework/KvonPrompt.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/GizmoDomChildren.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <Framework/Tools/DrawTools/VertexHandleGizmo.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/GizmoManager.h>

#include <QCoreApplication>

namespace kvon {

namespace {

void geometryBufferGizmoRefuse(const char* title, const char* text)
{
    const char* context = "kvon::EditGizmoGeometryBufferBase";
    KvonPrompt::ask(KvonPrompt::Icon::Warning, KvonPrompt::Over::ActiveWindow,
                    QCoreApplication::translate(context, title), QCoreApplication::translate(context, text));
}

} // namespace

EditGizmoGeometryBufferBase::EditGizmoGeometryBufferBase(DrawToolBase* tool, const LocalCS* localCS)
    : EditGizmoBase(tool, localCS)
{
}

EditGizmoGeometryBufferBase::~EditGizmoGeometryBufferBase()
{
    clearShapes(); // the handles are children: forgotten before they go
    m_vertexHandles.clear();
    m_splitGeometry.reset();
    m_editGeometry.reset();
}

void EditGizmoGeometryBufferBase::VertexAdded(int) {}

bool EditGizmoGeometryBufferBase::CanRemoveVertex(int)
{
    return true;
}

void EditGizmoGeometryBufferBase::VertexRemoved(int) {}

bool EditGizmoGeometryBufferBase::AppendVertex(float, float, bool)
{
    return false;
}

bool EditGizmoGeometryBufferBase::ShowContextMenu(QMouseEvent*)
{
    return false;
}

bool EditGizmoGeometryBufferBase::terrainPointAt(float x, float y, Vec3d& local) const
{
    DrawToolBase* owner = tool();
    Vec3d world;
    if (!owner || !owner->HitTestTerrain(x, y, world))
        return false;
    local = owner->world2LocalEditCS_D(world);
    return true;
}

GeometryBuffer EditGizmoGeometryBufferBase::workingBuffer() const
{
    return GeometryBuffer(8, m_editGeometry->dimensionality(), m_editGeometry->ignore_z());
}

void EditGizmoGeometryBufferBase::adopt(const GeometryBuffer& result)
{
    *m_editGeometry = result;
    m_markupInfo.geometry = m_editGeometry;
}

bool EditGizmoGeometryBufferBase::AddVertex(float x, float y, bool checkOnly)
{
    PlaygroundGenerator* gen = tool() ? tool()->Gen() : nullptr;
    Vec3d local;
    if (!m_editGeometry || !gen || !terrainPointAt(x, y, local))
        return false;
    GeometryBuffer result = workingBuffer();
    int index = -1;
    if (!gen->AddPoint(local, *m_editGeometry, result, &index)) {
        if (checkOnly)
            return false;
        geometryBufferGizmoRefuse("Add Vertex", "You cannot add a vertex here.");
        return true;
    }
    if (!checkOnly) {
        adopt(result);
        VertexAdded(index);
        GeometryChanged();
    }
    return true;
}

bool EditGizmoGeometryBufferBase::RemoveVertex(float x, float y, bool checkOnly)
{
    PlaygroundGenerator* gen = tool() ? tool()->Gen() : nullptr;
    if (!m_editGeometry || !gen)
        return false;
    Vec3d local;
    bool located = false;
    ObjectInfo pick;
    // The handles tell their picks by the shape, so the whole pick is asked.
    if (hitTest(Vec2f(float(int(x)), float(int(y))), -1, pick) && IsGizmo(pick.getParentFeature())) {
        const std::shared_ptr<VertexHandleGizmo> handle = GetVertexHandleGizmo(pick);
        if (handle && handle->vertexIndex() >= 0 && size_t(handle->vertexIndex()) < m_editGeometry->point_count()) {
            local = m_editGeometry->GetPoint(size_t(handle->vertexIndex()));
            located = true;
        }
    }
    if (!located && !terrainPointAt(x, y, local))
        return false;
    const BBox<2, double> extent = m_editGeometry->GetBBox2d();
    GeometryBuffer result = workingBuffer();
    int index = -1;
    if (!gen->RemovePoint(local, *m_editGeometry, result, &index)) {
        if (checkOnly)
            return false;
        geometryBufferGizmoRefuse("Remove Vertex", "You cannot remove a vertex from here.");
        return true;
    }
    if (checkOnly)
        return CanRemoveVertex(index);
    adopt(result);
    m_previousExtent = extent;
    VertexRemoved(index);
    GeometryChanged();
    m_previousExtent = BBox<2, double>();
    return true;
}

bool EditGizmoGeometryBufferBase::SplitFeature(float x, float y, bool checkOnly)
{
    PlaygroundGenerator* gen = tool() ? tool()->Gen() : nullptr;
    Vec3d local;
    if (!m_editGeometry || !gen || !terrainPointAt(x, y, local))
        return false;
    const BBox<2, double> extent = m_editGeometry->GetBBox2d();
    m_splitGeometry = std::make_shared<GeometryBuffer>(workingBuffer());
    GeometryBuffer result = workingBuffer();
    const bool split = gen->SplitGeom(local, *m_editGeometry, result, *m_splitGeometry);
    if (!split || checkOnly) {
        m_splitGeometry.reset();
        return split;
    }
    adopt(result);
    m_previousExtent = extent;
    GeometryChanged();
    m_previousExtent = BBox<2, double>();
    return true;
}

unsigned EditGizmoGeometryBufferBase::GetGripGizmosSize() const
{
    return unsigned(m_vertexHandles.size());
}

bool EditGizmoGeometryBufferBase::GetGripPt(unsigned index, Vec3d& point) const
{
    const std::shared_ptr<VertexHandleGizmo> handle = GetVertexHandleGizmo(index);
    if (!handle || !m_editGeometry || handle->vertexIndex() < 0
        || size_t(handle->vertexIndex()) >= m_editGeometry->point_count())
        return false;
    const Vec3d vertex = m_editGeometry->GetPoint(size_t(handle->vertexIndex()));
    point = Vec3d(vertex.x, vertex.y, handle->Elevation());
    return true;
}

std::shared_ptr<GripGizmo> EditGizmoGeometryBufferBase::GetGripNode(const ObjectInfo& pick)
{
    for (const std::shared_ptr<VertexHandleGizmo>& handle : m_vertexHandles)
        if (handle->hit(pick))
            return handle;
    return nullptr;
}

std::shared_ptr<VertexHandleGizmo> EditGizmoGeometryBufferBase::GetVertexHandleGizmo(size_t index) const
{
    return index < m_vertexHandles.size() ? m_vertexHandles[index] : nullptr;
}

std::shared_ptr<VertexHandleGizmo> EditGizmoGeometryBufferBase::GetVertexHandleGizmo(const ObjectInfo& pick)
{
    return std::dynamic_pointer_cast<VertexHandleGizmo>(GetGripNode(pick));
}

void EditGizmoGeometryBufferBase::UpdateVertexGizmos(float x, float y, double d)
{
    const float s = ComputeGizmoScreenScale();
    for (const std::shared_ptr<VertexHandleGizmo>& handle : m_vertexHandles) {
        handle->onGizmoUpdate(x, y, d);
        if (!handle->valid() || !m_editGeometry || handle->vertexIndex() < 0
            || size_t(handle->vertexIndex()) >= m_editGeometry->point_count())
            continue;
        if (getChildGizmoShape(handle.get()) == -1)
            continue;
        const Vec3d vertex = m_editGeometry->GetPoint(size_t(handle->vertexIndex()));
        // Kept at its size on screen, half of it above the vertex.
        handle->SetSize(s, s, s);
        handle->SetPosition(Vec3f(float(vertex.x), float(vertex.y), float(handle->Elevation()) + 0.5f * s));
    }
}

Dom EditGizmoGeometryBufferBase::GetDom(const GDCallback& callback, const std::string& name, bool flag) const
{
    Dom dom = Gizmo3D::GetDom(callback, name, flag);
    if (m_vertexHandles.empty())
        return dom;
    for (const std::shared_ptr<VertexHandleGizmo>& handle : m_vertexHandles)
        AppendGizmoDomChild(dom, handle->GetDom(callback, std::string(), false));
    return dom;
}

} // namespace kvon
