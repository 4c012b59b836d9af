#pragma once

// The frame-rate read-out of a view: the view's frames per second as a whole
// number in the bottom-right corner, changed only when the number changes.
// Main thread only.

#include <Oriv_Flarex/TextGizmo.h>

namespace kvon {

class BrivoView;

class FpsGizmo : public TextGizmo {
public:
    explicit FpsGizmo(BrivoView* view);
    ~FpsGizmo() override;

    // Always true.
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

private:
    int m_lastValue = 0;
    BrivoView* m_view;
};

} // namespace kvon
