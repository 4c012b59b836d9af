#pragma once

// The edit gizmo of a feature whose geometry is a plain buffer in the
// tool's local edit frame: it keeps the buffer (shared with the markup
// record), one vertex handle per editable vertex (filled by the derived
// gizmo) and implements adding, removing and splitting at a view pixel.
// A refused add or remove tells the user and still answers true (the click
// was handled); a refused split says nothing. Edits replace the buffer's
// content in place, so handles that point at it stay valid.
//
// Main thread only.

#include <Framework/Tools/DrawTools/EditGizmoBase.h>

#include <memory>
#include <vector>

namespace kvon {

class GeometryBuffer;
class VertexHandleGizmo;

class EditGizmoGeometryBufferBase : public EditGizmoBase {
public:
    EditGizmoGeometryBufferBase(DrawToolBase* tool, const LocalCS* localCS);
    ~EditGizmoGeometryBufferBase() override;

    // Sizes every valid handle by the screen scale and sets it half its
    // size above its vertex; called on each view update and after a drag.
    virtual void UpdateVertexGizmos(float x, float y, double d);
    virtual void VertexAdded(int index);
    virtual bool CanRemoveVertex(int index);
    virtual void VertexRemoved(int index);

    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;
    bool SplitFeature(float x, float y, bool checkOnly) override;
    bool AddVertex(float x, float y, bool checkOnly) override;
    bool AppendVertex(float x, float y, bool checkOnly) override;
    bool RemoveVertex(float x, float y, bool checkOnly) override;
    bool ShowContextMenu(QMouseEvent* event) override;
    unsigned GetGripGizmosSize() const override;
    bool GetGripPt(unsigned index, Vec3d& point) const override;
    std::shared_ptr<GripGizmo> GetGripNode(const ObjectInfo& pick) override;

    const std::shared_ptr<GeometryBuffer>& editGeometry() const { return m_editGeometry; }
    const std::shared_ptr<GeometryBuffer>& splitGeometry() const { return m_splitGeometry; }
    const std::vector<std::shared_ptr<VertexHandleGizmo>>& vertexHandles() const { return m_vertexHandles; }

protected:
    std::shared_ptr<VertexHandleGizmo> GetVertexHandleGizmo(size_t index) const;
    std::shared_ptr<VertexHandleGizmo> GetVertexHandleGizmo(const ObjectInfo& pick);

    std::shared_ptr<GeometryBuffer> m_editGeometry;
    std::shared_ptr<GeometryBuffer> m_splitGeometry;
    std::vector<std::shared_ptr<VertexHandleGizmo>> m_vertexHandles;

private:
    // The terrain point under the pixel in the local edit frame.
    bool terrainPointAt(float x, float y, Vec3d& local) const;
    // An empty buffer shaped like the edited one, for the generator's result.
    GeometryBuffer workingBuffer() const;
    // The result becomes the edited geometry (same buffer object).
    void adopt(const GeometryBuffer& result);
};

} // namespace kvon
