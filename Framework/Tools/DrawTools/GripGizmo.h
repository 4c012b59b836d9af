#pragma once

// The generic grip: a 3-D gizmo of a draw or edit tool that the user
// selects and drags and that, while selected, shows a floating mini tool
// bar 10 pixels right of and 5 below itself. Derived grips say what the
// bar holds (SetupToolBar), fill it (UpdateToolBarImpl) and apply typed
// values (UpdateValues, on Return or Enter). The bar's own state is saved
// into the user settings before values are applied and restored when a new
// bar is set up.
//
// Main thread only.

#include <Oriv_VisAPI/Gizmo3D.h>

#include <Oriv_Json/Dom.h>

#include <cstdint>

namespace kvon {

class Database;
class NavToolBase;
class MiniToolBar;
class MiniToolBarEdit;

class GripGizmo : public Gizmo3D {
public:
    // Any navigation tool: draw tools and the edit tool alike.
    GripGizmo(NavToolBase* tool, const LocalCS* cs, const Vec3f& position, int16_t classId, bool flag,
              int renderMode);
    ~GripGizmo() override;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    // Return or Enter with a bar: saves the bar's state and applies its values.
    bool KeyTest(int key) override;
    // Moves the bar with the grip.
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
    // Selecting shows the bar, deselecting removes it.
    void SetSelected(bool selected) override;
    bool IsSelected() const override;

    // Whether a pick names this grip.
    virtual bool hit(const ObjectInfo& info) const;
    virtual bool Requires3dGeometry();
    virtual bool HideMiniToolBars() const;

    void ShowMiniToolBar(bool show);
    // The edit's value under the key, when the edit is shown.
    static void ToolEditToDom(Dom& dom, const char* key, MiniToolBarEdit* edit);

    MiniToolBar* miniToolBar() const { return m_miniToolBar; }
    int16_t classId() const { return m_classId; }
    NavToolBase* gripTool() const { return m_tool; }

protected:
    // Fills a new bar; true: the bar is set up and shown.
    virtual bool SetupToolBar();
    virtual void UpdateToolBarImpl();
    virtual bool UpdateValues();
    virtual void UpdateToolBar();
    virtual void UpdateToolBarPos();
    virtual void ClearToolBar();

    // Places the bar beside the screen point of a world point.
    void placeToolBarAt(const Vec3d& world);
    Database* database() const;

private:
    MiniToolBar* m_miniToolBar = nullptr;
    int m_lastBarX = 0, m_lastBarY = 0;
    NavToolBase* m_tool;
    int16_t m_classId;
};

} // namespace kvon
