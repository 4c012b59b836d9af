#pragma once

// A gizmo: an interactive or decorative object that a canvas draws over or
// in its scene. The canvas (its gizmo manager) owns the gizmos it was given,
// updates each once per frame and deletes one that reports itself finished;
// marking a gizmo done is how its user asks for that.
//
// Main thread only.

#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

class Gizmo {
public:
    Gizmo();
    virtual ~Gizmo();
    Gizmo(const Gizmo&) = delete;
    Gizmo& operator=(const Gizmo&) = delete;

    // The per-frame update with the last mouse position and the time; false:
    // the gizmo is finished. The base answers whether it is still in use.
    virtual bool onGizmoUpdate(float mouseX, float mouseY, double time);

    // A done gizmo is removed and deleted by its canvas at the next update.
    void SetDone();
    bool IsDone() const { return m_done; }
    // Back in use (a grip that measures one turn after another).
    void ClearDone() { m_done = false; }

    // Scale of the gizmo's shapes on each axis; (1, 1, 1) at construction.
    virtual void SetSize(float x, float y, float z);
    const Vec3f& Size() const { return m_size; }

    // Where the gizmo stands, in its own coordinate system.
    virtual void SetPosition(const Vec3f& position);
    const Vec3f& Position() const { return m_position; }

private:
    bool m_done = false;
    Vec3f m_size{1.0f, 1.0f, 1.0f};
    Vec3f m_position;
};

} // namespace kvon
