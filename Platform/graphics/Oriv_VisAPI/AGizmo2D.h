#pragma once

// A flat gizmo drawn over the scene in screen space (a watermark, a
// caption). It is shown while its canvas manager holds it and paints itself
// with QPainter into the overlay of each frame or screenshot, laid out for
// the size of the image being painted.
//
// Main thread only.

#include <Oriv_VisAPI/Gizmo.h>

class QPainter;

namespace kvon {

class AGizmo2D : public Gizmo {
public:
    AGizmo2D();
    ~AGizmo2D() override;

    void Show();
    void Hide();
    bool IsShown() const { return m_shown; }

    // Whether the gizmo is part of the user interface (buttons, panels)
    // rather than of the picture.
    virtual bool IsGUI() const;

    // Paints the gizmo into an overlay of width x height pixels; only called
    // while it is shown. The base paints nothing.
    virtual void paint(QPainter& painter, int width, int height) const;

private:
    bool m_shown = false;
};

} // namespace kvon
