/*
 * Feeds wheel steps to ZoomTool as a vertical drag from a fixed anchor. Wheel events give no
 * release, so Render watches idleClock and calls EndZoom itself once the wheel has rested.
 */
#include "MouseWheelZoomTool.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>

namespace Gyrant {

MouseWheelZoomTool::MouseWheelZoomTool()
{
    clickZoom = false;
}

// Buttons are swallowed while a wheel zoom runs.
bool MouseWheelZoomTool::OnButtonDown(int x_, int y_)
{
    Tool::OnButtonDown(x_, y_);
    return busy || active;
}

bool MouseWheelZoomTool::OnMouseMove(int x_, int y_)
{
    Tool::OnMouseMove(x_, y_);
    return busy || active;
}

bool MouseWheelZoomTool::OnButtonUp(int x_, int y_)
{
    Tool::OnButtonUp(x_, y_);
    return busy || active;
}

bool MouseWheelZoomTool::OnMouseWheel(int x_, int y_, int delta)
{
    Tool::OnMouseWheel(x_, y_, delta);
    if (busy)
        return true;
    if (BeginZoom(x_, y_)) {
        anchorX = x_;
        anchorY = y_;
        accumulatedDelta = 0;
    }
    if (!active)
        return false;
    // Each accepted step restarts the idle time that Render measures.
    idleClock.Reset();
    idleClock.Start();
    accumulatedDelta += delta;
    // The raw total is divided, not each step, so small deltas are not lost: two steps of 20 give
    // 0, then 40 / 30 = 1. A delta of 120 moves the simulated pointer by 4.
    UpdateZoom(anchorX, anchorY + accumulatedDelta / 30);
    return true;
}

void MouseWheelZoomTool::Render()
{
    if (active) {
        idleClock.Tick();
        if (idleClock.accumulated < 0.5) {
            idleClock.Start();
            HistoryFrame(rewindHistory, cameraOperations);
        } else {
            EndZoom();
        }
    }
    Tool::Render();
}

bool MouseWheelZoomTool::EndZoom()
{
    // The clock is reset only when the base class reports that it ended a zoom.
    if (!ZoomTool::EndZoom())
        return false;
    idleClock.Reset();
    return true;
}

} // namespace Gyrant
