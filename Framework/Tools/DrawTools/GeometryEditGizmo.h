#pragma once

// The edit gizmo of the geometry-editing manipulator: it edits a private
// copy (local edit frame) of the caller's region, given in the model's
// coordinates, with one vertex handle per vertex (axis-aligned rectangle
// handles for a box), shows it as a dashed outline or a translucent prism,
// turns Alt-clicks into inserted and Shift-clicks into removed vertices
// (polygons only) and writes every finished change back into the caller's
// buffer. Splitting is never offered.
//
// Main thread only.

#include <Framework/Tools/DrawTools/EditGizmoGeometryBufferBase.h>
#include <Framework/Tools/SpatialSelectionManipulator.h>

#include <Oriv_VisAPI/MouseEvent.h>

#include <memory>

namespace kvon {

class ExtrudedPolygonGizmo;
class PolylineGizmo;

class GeometryEditGizmo : public EditGizmoGeometryBufferBase {
public:
    GeometryEditGizmo(DrawToolBase* tool, std::shared_ptr<GeometryBuffer> source, SelectionUtil::SpatialShape shape,
                      bool extruded);
    ~GeometryEditGizmo() override;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool onGizmoUpdate(float x, float y, double d) override;
    DrawToolBase* tool() const override;
    bool SplitFeature(float x, float y, bool checkOnly) override;
    bool AddVertex(float x, float y, bool checkOnly) override;
    bool RemoveVertex(float x, float y, bool checkOnly) override;
    void GeometryChanged() override;

    SelectionUtil::SpatialShape shape() const { return m_shape; }
    PolylineGizmo* polylineDisplay() const { return m_polylineDisplay.get(); }
    ExtrudedPolygonGizmo* extrudedDisplay() const { return m_extrudedDisplay.get(); }
    const std::shared_ptr<VertexHandleGizmo>& activeHandle() const { return m_activeHandle; }

private:
    void RebuildVertexHandles();
    void ClearDisplays();
    void UpdateDisplay();
    void UpdateExtrudedDisplay();
    void WriteBackGeometry();
    // A handle that edits in 3-D on a 2-D region: the region goes onto the
    // terrain first.
    void DrapeForHandle(bool needs3d);

    DrawToolBase* m_ownerTool;
    std::shared_ptr<GeometryBuffer> m_sourceGeometry;
    std::unique_ptr<PolylineGizmo> m_polylineDisplay;
    std::shared_ptr<VertexHandleGizmo> m_activeHandle;
    SelectionUtil::SpatialShape m_shape;
    MouseEvent m_pressEvent;
    std::shared_ptr<ExtrudedPolygonGizmo> m_extrudedDisplay;
    bool m_extruded;
};

} // namespace kvon
