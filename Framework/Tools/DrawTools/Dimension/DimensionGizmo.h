#pragma once

// A measured dimension in the 3-D view: its line (first point the start,
// last the end; for a radius the start is the centre) drawn black with end
// symbols that keep their size on screen, and an in-place editor, a mini
// tool bar with one value edit at a point of the dimension. Return or Enter
// on a modified edit hands the value to the owner's update function; a
// refused value marks the edit "The value is out of range.". Escape hides
// the gizmo. Keys are never consumed.
//
// Main thread only.

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/Gizmo3D.h>

#include <Framework/Signals/signals.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class KvonView;
class MiniToolBar;
class MiniToolBarEdit;

enum DimensionType : int32_t { DimensionLength = 1, DimensionDiameter = 2, DimensionRadius = 3 };

class DimensionEditor;

class DimensionGizmo : public Gizmo3D {
public:
    DimensionGizmo(ICanvas* canvas, const LocalCS* cs, DimensionType type, const std::string& name);
    ~DimensionGizmo() override;

    bool KeyTest(int key) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
    void Show() override;
    void Hide() override;

    // The view whose canvas gizmos hold this one (added there).
    void setOwner(KvonView* view);
    void setFuncToUpdateFeature(std::function<bool(double)> function);
    // New dimension line and value: false when no scene could be built
    // (the editor is then left alone).
    bool update(GeometryBuffer&& geometry, double value);

    double value() const { return m_value; }
    DimensionType dimensionType() const { return m_type; }
    const std::string& name() const { return m_name; }
    const GeometryBuffer& dimensionGeometry() const { return m_geometry; }
    const std::vector<int>& shapeIds() const { return m_shapeIds; }
    // Where the editor sits on screen.
    Vec3f editorPosition() { return calcEditorPosition(); }
    // The editor's bar and edit; null while there is none.
    MiniToolBar* editorBar() const;
    MiniToolBarEdit* editorEdit() const;

    signals::signal<void()> valueEntered;

protected:
    virtual bool createEndPtSymbol(const GeometryBuffer& outline);
    virtual GeometryBuffer customizeDimensionOutline();
    virtual void destroyNodes();
    // The editor's screen point.
    virtual Vec3f calcEditorPosition() = 0;

    bool updateScene();
    bool updateOutline(const GeometryBuffer& outline);
    float computeScreenScale();
    void addArrowAtPoint(const Vec3d& point, const Vec3d& direction);
    // An outward arrow at each end of the outline; false for less than two points.
    bool addArrowsAtBothEnds(const GeometryBuffer& outline);
    void addCrossAtPoint(const Vec3d& point);
    void updateEditor();
    void updateEditorPosition();
    void clearEditor();
    // The horizontal unit direction from the last point to the first.
    static Vec3d endDirection(const GeometryBuffer& outline);

private:
    void onDimensionUpdate();

    GeometryBuffer m_geometry;
    double m_value = 0.0;
    std::string m_name;
    std::unique_ptr<DimensionEditor> m_editor;
    std::function<bool(double)> m_updateFeature;
    std::vector<int> m_shapeIds;
    DimensionType m_type;
    KvonView* m_owner = nullptr;
    signals::connections m_connections;
};

} // namespace kvon
