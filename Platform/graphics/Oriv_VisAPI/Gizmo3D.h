#pragma once

// A gizmo placed in the 3-D scene of a canvas: its position is in a local
// coordinate system (single precision is enough there), which turns it into
// world coordinates. Neither the canvas nor the local system is owned.
//
// Main thread only.

#include <Oriv_VisAPI/Gizmo.h>

#include <Oriv_Visualization/ViewPoint.h>

namespace kvon {

class ICanvas;
class LocalCS;

class Gizmo3D : public Gizmo {
public:
    Gizmo3D(ICanvas* canvas, const LocalCS* localCS, const Vec3f& position);
    ~Gizmo3D() override;

    ICanvas* canvas() const { return m_canvas; }
    // May be null: positions are then world coordinates.
    const LocalCS* localCS() const { return m_localCS; }
    // The camera of the canvas; the default view point when the canvas has none.
    ViewPoint viewPoint() const;

private:
    ICanvas* m_canvas;
    const LocalCS* m_localCS;
};

} // namespace kvon
