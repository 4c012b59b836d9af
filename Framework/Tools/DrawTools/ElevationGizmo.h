#pragma once

// The elevation grip of a flat feature: a vertical arrow over the centroid
// of the feature's markup and a translucent fill of its footprint. Dragging
// the arrow (past 3 pixels) gives every point of the markup one elevation;
// the mini tool bar shows it as "Elevation:" and takes a typed value. A
// release after a real move, or Return, commits through the edit tool;
// Escape restores the markup from the feature and commits nothing.
//
// Main thread only.

#include <Framework/Tools/DrawTools/GripGizmo.h>
#include <Framework/Tools/DrawTools/MarkupInfo.h>

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <QCursor>
#include <QPoint>

#include <memory>

namespace kvon {

class AxisGizmo;
class DrawToolBase;
class EditTool;
class SceneGraph;

class ElevationGizmo : public GripGizmo {
public:
    ElevationGizmo(DrawToolBase* tool, const LocalCS* cs, const ObjectInfo& feature);
    ~ElevationGizmo() override;

    // Whether the markup could be set up; the edit tool drops a grip that
    // did not.
    bool initialized() const { return m_initialized; }

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool readyToDelete() const override;
    bool KeyTest(int key) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;
    void SetSelected(bool selected) override;
    bool IsSelected() const override;
    bool hit(const ObjectInfo& info) const override;
    bool Requires3dGeometry() override;

    const ObjectInfo& feature() const { return m_feature; }
    const MarkupInfo& markup() const { return m_markup; }
    const Vec3d& anchor() const { return m_anchor; }
    bool dragging() const { return m_dragging; }
    AxisGizmo* axis() const { return m_axis.get(); }
    // The footprint's alpha (102, or 153 while hovered or selected).
    int fillAlpha() const { return m_fillAlpha; }
    MiniToolBarEdit* zEdit() const { return m_zEdit; }

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;
    void UpdateToolBarPos() override;

private:
    Vec3d Anchor(const GeometryBuffer& geometry) const;
    void Initialize();
    void Commit();
    void setFillAlpha(int alpha);

    EditTool* m_editTool;
    ObjectInfo m_feature;
    MarkupInfo m_markup;
    BBox<2, double> m_pressBox;
    std::shared_ptr<AxisGizmo> m_axis;
    int m_axisShape = -1;
    std::shared_ptr<SceneGraph> m_fillScene;
    int m_fillShape = -1;
    int m_trianglesIndex = -1;
    Vec3d m_anchor;
    QPoint m_mouseDown;
    Vec2f m_grabOffset;
    Vec3d m_start;
    Vec3d m_current;
    Vec3d m_user;
    MiniToolBarEdit* m_zEdit = nullptr;
    QCursor m_savedCursor;
    bool m_dragging = false;
    bool m_initialized = false;
    int64_t m_sceneTransaction = 0;
    float m_screenScale = 1.0f;
    int m_fillAlpha = 102;
};

} // namespace kvon
