#pragma once

// The gizmos drawn over and in the scene of one view. The manager keeps the
// list the view's canvas draws, updates every gizmo once per frame and
// deletes a gizmo that reports itself finished (a gizmo marked done does).
// It owns no other gizmo: Remove hands a gizmo back to whoever added it, and
// a gizmo still in use when the manager goes stays its adder's.
//
// Flat gizmos (AGizmo2D) are shown while they are in the list and paint
// themselves into the view's overlay through Paint.
//
// Main thread only.

#include <functional>
#include <vector>

class QEvent;
class QPainter;

namespace kvon {

class Gizmo;

class CanvasGizmoManager {
public:
    CanvasGizmoManager();
    // Deletes the finished gizmos it still holds (nobody else owns them).
    virtual ~CanvasGizmoManager();
    CanvasGizmoManager(const CanvasGizmoManager&) = delete;
    CanvasGizmoManager& operator=(const CanvasGizmoManager&) = delete;

    // The per-frame update: each gizmo's onGizmoUpdate with the last mouse
    // position and the platform's current time (TimingTool::s_time; the
    // argument is not used); a gizmo that answers false is removed and
    // deleted.
    virtual void Animate(double time);
    // Adds the gizmo once (again: nothing) and shows a flat one. Gizmos
    // already marked done are deleted first, so that a view without frames
    // does not collect them.
    virtual void Add(Gizmo* gizmo);
    // Takes the gizmo out and hides a flat one, without deleting it; logs
    // when it is not there.
    virtual void Remove(Gizmo* gizmo);

    bool Contains(const Gizmo* gizmo) const;
    // In the order they were added.
    const std::vector<Gizmo*>& gizmos() const { return m_gizmos; }

    // The view records the mouse here (widget pixels; (-1, -1) outside).
    void setMousePosition(float x, float y);

    // Runs before an event reaches the gizmos: records the mouse position
    // of presses, releases, double clicks, moves and wheel turns, and
    // returns what `deliver` (handing the event on) answers. Whether a move,
    // enter or leave was taken becomes the mouse-over state.
    bool FilterEvent(QEvent* event, const std::function<bool()>& deliver);
    // Whether a gizmo took the last mouse move, enter or leave.
    bool IsMouseOverCanvasGizmo() const { return m_mouseOver; }
    float mouseX() const { return m_mouseX; }
    float mouseY() const { return m_mouseY; }

    // Paints the shown flat gizmos, in the order added, into an overlay of
    // width x height pixels.
    // With `pictureOnly` the interface gizmos (IsGUI) are left out.
    void Paint(QPainter& painter, int width, int height, bool pictureOnly = false) const;

private:
    void deleteDoneGizmos();

    std::vector<Gizmo*> m_gizmos;
    float m_mouseX = 0.0f;
    float m_mouseY = 0.0f;
    bool m_mouseOver = false;
};

} // namespace kvon
