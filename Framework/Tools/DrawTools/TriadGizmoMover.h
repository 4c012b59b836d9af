#pragma once

// The move grip of a bounding box: hosts a move triad (plane handle and X,
// Y, Z arrows). Dragging a part moves the mover in the plane, along X or Y
// following the terrain in the preview, or along Z; the mini tool bar shows
// and takes dx, dy and dz. The grip only measures (Delta); the box previews
// and commits. Horizontal moves commit no height change.
//
// Main thread only.

#include <Framework/Tools/DrawTools/GripGizmo.h>

namespace kvon {

class EditTool;
class TriadGizmo;

class TriadGizmoMover : public GripGizmo {
public:
    TriadGizmoMover(EditTool* tool, const LocalCS* cs, const Vec3f& position);
    ~TriadGizmoMover() override;

    Vec3f Delta() const { return m_current - m_start; }
    bool IsDragging() const { return m_dragging; }
    int activePart() const { return m_activePart; }
    TriadGizmo* triad() const { return m_triad; }

    bool hit(const ObjectInfo& info) const override;
    bool IsSelected() const override;
    // Selects the active part; the mover itself is never marked selected.
    void SetSelected(bool selected) override;
    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;
    // The triad goes where the mover goes, at its size.
    void SetPosition(const Vec3f& position) override;
    void SetSize(float x, float y, float z) override;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool KeyTest(int key) override;

    MiniToolBarEdit* xEdit() const { return m_xEdit; }
    MiniToolBarEdit* yEdit() const { return m_yEdit; }
    MiniToolBarEdit* zEdit() const { return m_zEdit; }

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;
    void ClearToolBar() override;

private:
    // The point under the pixel the drag measures from: the terrain for a
    // part other than Z while following it, else the height on the vertical
    // through the mover. Clears follow-terrain when the terrain is missed.
    Vec3f dragPoint(const MouseEvent& event, bool useTerrain);

    MiniToolBarEdit* m_xEdit = nullptr;
    MiniToolBarEdit* m_yEdit = nullptr;
    MiniToolBarEdit* m_zEdit = nullptr;
    EditTool* m_tool;
    Vec2f m_press;
    Vec3f m_start;
    Vec3f m_current;
    TriadGizmo* m_triad = nullptr;
    int m_activePart = 0;
    bool m_cancelled = false;
    bool m_dragging = false;
    bool m_followTerrain = false;
};

} // namespace kvon
