#pragma once

// The scaling grip of a selected terrain overlay: a handle on the middle of
// the image's far side (u = 1, v = 1/2; the corners hold the bounding box's
// turning grips). Dragging it scales the image about its first corner
// (u = 0, v = 0), keeping its shape and turn, by how far the handle went
// along the line from that corner; the view shows the new size while
// dragging and a release after a real move hands the new placement to the
// apply callback, which stores and commits it.
//
// Main thread only.

#include <Framework/Tools/DrawTools/VertexHandleGizmo.h>

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/TerrainOverlayConfig.h>

#include <functional>

namespace kvon {

// The footprint the handle stands on, made before the handle is.
struct TerrainOverlayScaleFootprint {
    TerrainOverlayScaleFootprint(DrawToolBase* tool, const LocalCS* cs, const ClassFeatureID& overlay);

    GeometryBuffer footprint{5, GeometryBuffer::Dim_XYZ, false}; // local edit frame, corners (0,0) (1,0) (1,1) (0,1)
    GeometryBuffer handle{1, GeometryBuffer::Dim_XYZ, false};    // the handle's point, (1, 1/2)
    TerrainOverlayConfig stored;
    bool read = false;
};

class TerrainOverlayScaleGizmo : private TerrainOverlayScaleFootprint, public VertexHandleGizmo {
public:
    using ApplyCallback = std::function<void(const TerrainOverlayConfig&)>;

    TerrainOverlayScaleGizmo(DrawToolBase* tool, const LocalCS* cs, const ClassFeatureID& overlay);
    ~TerrainOverlayScaleGizmo() override;

    // False when the overlay has no placement to scale.
    bool initialized() const { return read; }
    void setApplyCallback(ApplyCallback callback) { m_apply = std::move(callback); }
    const ClassFeatureID& overlay() const { return m_overlay; }
    // The placement the handle gives now (the stored one before a drag).
    const TerrainOverlayConfig& config() const { return m_config; }

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

private:
    void preview();

    ClassFeatureID m_overlay;
    const LocalCS* m_cs;
    TerrainOverlayConfig m_config;
    GeometryBuffer m_pressed;
    Vec3d m_pressedHandle;
    ApplyCallback m_apply;
};

} // namespace kvon
