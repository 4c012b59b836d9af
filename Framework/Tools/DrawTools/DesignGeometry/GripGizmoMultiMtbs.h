#pragma once

// A grip with a fixed number of mini tool bars beside it. Each bar is made
// on first need, named after the grip's feature class and its index (so
// grips of one class share each bar's saved state), stacked 5 pixels per
// index below the grip, and the first takes the keyboard. Return, Enter
// and Escape typed in a bar go on to the view, so the tool sees them as
// if typed there. Subclasses say what a bar holds and what its values do.
// Main thread.

#include <Oriv_Json/Dom.h>
#include <Oriv_VisAPI/Gizmo3D.h>

#include <QPointer>

#include <string>
#include <vector>

namespace kvon {

class DrawToolBase;
class MiniToolBar;
class MiniToolBarEdit;

class GripGizmoMultiMtbs : public Gizmo3D {
public:
    GripGizmoMultiMtbs(DrawToolBase* tool, const LocalCS* localCS, const Vec3f& size, short classId, bool flag,
                       unsigned mtbCount);
    ~GripGizmoMultiMtbs() override;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    // Return or Enter: every bar saves its state, then its values apply.
    bool KeyTest(int key) override;
    // Keeps the bars beside the grip.
    bool onGizmoUpdate(float x, float y, double time) override;
    void SetSelected(bool selected) override;
    bool IsSelected() const override;
    virtual bool hit(const ObjectInfo& pick) const;

    virtual bool Requires3dGeometry() const;
    virtual bool HideMiniToolBars() const;
    // Makes the missing bars; with `show` shows the new ones (unless
    // `keepHidden`), focuses the first and places them all.
    virtual void UpdateToolBars(bool show, bool keepHidden);
    // Deletes every bar; the slots stay for the next UpdateToolBars.
    virtual void ClearToolBars();

    void ShowMiniToolBar(bool show);
    bool isValidMtbIndex(unsigned index) const;
    unsigned mtbCount() const { return unsigned(m_slots.size()); }
    MiniToolBar* miniToolBar(unsigned index) const;
    // The edit's value under `key`, when the edit is shown.
    static void ToolEditToDom(Dom& record, const std::string& key, MiniToolBarEdit* edit);

protected:
    struct Slot {
        QPointer<MiniToolBar> toolBar;
        int lastX = 0;
        int lastY = 0;
    };

    virtual bool SetupToolBar(unsigned index);
    virtual void UpdateToolBarImpl(unsigned index);
    virtual bool UpdateValues(unsigned index);
    virtual void UpdateToolBarPos(unsigned index);

    // Grows the slots to at least `count` (never shrinks them).
    void reserveMtbSlots(unsigned count);
    // Moves a bar to (x, y) unless it is already there.
    void placeToolBar(unsigned index, int x, int y, bool animate);
    DrawToolBase* multiMtbTool() const { return m_tool; }
    short multiMtbClassId() const { return m_classId; }
    const std::vector<Slot>& mtbSlots() const { return m_slots; }

private:
    std::vector<Slot> m_slots;
    DrawToolBase* m_tool;
    short m_classId;
};

} // namespace kvon
