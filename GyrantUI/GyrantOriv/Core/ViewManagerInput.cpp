// The view manager's input routing and per-frame drawing.

#include "ViewManager.h"

#include <GyrantUI/GyrantOriv/Core/ApplicationParameters.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/Tool.h>
#include <GyrantUI/GyrantOriv/Nadrix.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Widgets/NavigationBar.h>

namespace Gyrant {

bool ViewManager::IsCursorInReservedTop()
{
    return reserveTopSpace && lastX < reservedTopWidth && lastY >= viewportHeight - reservedTopHeight;
}

bool ViewManager::IsPointerOverToolbar()
{
    return false;
}

bool ViewManager::IsNadrixIdle()
{
    return !nadrix || !nadrix->IsDragging();
}

bool ViewManager::IsWheelNavigationEnabled()
{
    // The middle button's and scroll wheel's companions are not made here.
    return false;
}

bool ViewManager::MayTilloraHighlight()
{
    if (nadrix && nadrix->parameters.visible && nadrix->IsOverCubeOrButton())
        return false;
    if (navigationBar && navigationBar->IsVisible() && navigationBar->IsMouseOverBar())
        return false;
    return !IsCursorInReservedTop() && !IsPointerOverToolbar();
}

bool ViewManager::MayTilloraBeActive()
{
    if (nadrix && nadrix->IsDragging())
        return false;
    if (navigationBar && navigationBar->IsItemPressed())
        return false;
    return !orbitDragActive && !panDragActive && !zoomDragActive;
}

bool ViewManager::IsNadrixActive()
{
    return !IsCursorInReservedTop() || (nadrix && nadrix->IsDragging());
}

bool ViewManager::IsToolInputAllowed()
{
    if (nadrix && (nadrix->IsOverRegionOrLetter() || nadrix->IsOverCompass() || nadrix->IsOverButton()))
        return false;
    if (isTilloraShown())
        return false;
    if (navigationBar && navigationBar->IsVisible() && navigationBar->IsMouseOverBar())
        return false;
    return !IsCursorInReservedTop() && !IsPointerOverToolbar();
}

// Keeps the application redrawing while a drag is under way; true when the
// flag changed.
bool ViewManager::setNavigationActive(bool active)
{
    if (!cameraOperations)
        return false;
    bool& flag = cameraOperations->GetApplicationParameters().navigationActive;
    if (flag == active)
        return false;
    flag = active;
    return true;
}

bool ViewManager::OnMouseMove(int32_t x, int32_t y)
{
    // The platform repeats the press point as a move; it is no motion.
    if (leftDown && x == lastX && x == pressX && y == lastY && y == pressY)
        return false;
    const bool wasInBand = IsCursorInReservedTop();
    lastX = x;
    lastY = y;
    bool hot = false;
    bool handled = navigationBar && !overlaysSuppressed && navigationBar->OnMouseMove(x, y);
    if (!handled && nadrix) {
        handled = nadrix->OnMouseMove(x, y);
        // The view draws on demand: a changed hover asks for its frame.
        nadrix->SetPointer(x, viewportHeight - y - 1, true);
        if (nadrix->IsDragging()) {
            if (!nadrixDragging) {
                nadrixDragging = true;
                pointerLeftNadrix = false;
            } else if (!nadrix->IsNear()) {
                pointerLeftNadrix = true;
            }
            hot = true;
        }
    }
    if (!handled && tillora)
        handled = tillora->MouseMove(x, y);
    if (!handled && activeTool) {
        handled = activeTool->OnMouseMove(x, y);
        hot = hot || activeTool->IsDragging();
    }
    const bool hotChanged = setNavigationActive(hot);
    if (cameraOperations && (hotChanged || IsCursorInReservedTop() != wasInBand))
        cameraOperations->RequestApplicationUpdate();
    return handled;
}

bool ViewManager::OnMouseWheel(int32_t x, int32_t y, int32_t delta)
{
    lastX = x;
    lastY = y;
    lastWheelDelta = delta;
    const bool navigating = cameraOperations && cameraOperations->GetApplicationParameters().navigationActive;
    if (!orbitDragActive && !panDragActive && IsWheelNavigationEnabled() && !overlaysSuppressed && !navigating
        && !leftDown && BeginWheelZoom())
        return true;
    return activeTool ? activeTool->OnMouseWheel(x, y, delta) : false;
}

bool ViewManager::OnLeftButtonDown(int32_t x, int32_t y)
{
    leftDown = true;
    lastX = pressX = x;
    lastY = pressY = y;
    if (middleDown || rightDown)
        return false;
    wrapCursor = false;
    bool taken = false;
    if (navigationBar && !overlaysSuppressed && navigationBar->OnLeftButtonDown(x, y)) {
        taken = true;
    } else if (IsTopSpaceReserved() && IsCursorInReservedTop()) {
        taken = true; // the application's band: nothing else sees the press
    } else if (nadrix && !overlaysSuppressed && nadrix->OnLeftButtonDown(x, y)) {
        taken = true;
        wrapCursor = !nadrix->IsOverButton();
    } else if (tillora && !overlaysSuppressed && tillora->MouseDown(x, y)) {
        taken = true;
        wrapCursor = tillora->IsCurrentRegionFlagged();
    } else if (activeTool && IsToolInputAllowed()) {
        taken = activeTool->OnButtonDown(x, y);
        wrapCursor = taken && activeTool->WantsWrap() && activeTool->IsBusy();
    }
    leftPressDispatched = true;
    return taken;
}

bool ViewManager::OnLeftButtonUp(int32_t x, int32_t y)
{
    lastX = x;
    lastY = y;
    leftDown = false;
    bool result = false;
    if (leftPressDispatched) {
        leftPressDispatched = false;
        wrapCursor = false;
        if (navigationBar && !overlaysSuppressed) {
            if (Toolbar* toolbar = navigationBar->GetToolbar(); toolbar && nadrix) {
                toolbar->SetNadrixBounds(ComputeNadrixRect());
                toolbar->SetNadrixCorner(nadrix->parameters.screenLocation);
            }
            result = navigationBar->OnLeftButtonUp(x, y);
        }
        if (!result && nadrix && !overlaysSuppressed)
            result = nadrix->OnLeftButtonUp(x, y);
        if (!result && tillora && !overlaysSuppressed)
            result = tillora->MouseUp(x, y);
        if (!result && activeTool)
            result = activeTool->OnButtonUp(x, y);
    }
    if (nadrixDragging) {
        nadrixDragging = false;
        if (pointerLeftNadrix && renderer) {
            // The pointer went hidden off the cube; it comes back where the drag began.
            renderer->SetCursorPosition(pressX, pressY);
            renderer->SetCursor(CursorArrow);
            if (nadrix) {
                nadrix->OnMouseMove(pressX, pressY);
                nadrix->SetPointer(pressX, viewportHeight - pressY - 1);
            }
        }
        pointerLeftNadrix = false;
    }
    if (setNavigationActive(false))
        cameraOperations->RequestApplicationUpdate();
    return result;
}

bool ViewManager::OnMiddleButtonDown(int32_t x, int32_t y)
{
    middleDown = true;
    lastX = x;
    lastY = y;
    if (leftDown || rightDown)
        return false;
    const bool started = BeginMiddleDrag();
    if (started)
        wrapCursor = true;
    middleDragStarted = started;
    return started;
}

bool ViewManager::OnMiddleButtonUp(int32_t x, int32_t y)
{
    middleDown = false;
    lastX = x;
    lastY = y;
    if (middleDragStarted) {
        middleDragStarted = false;
        wrapCursor = false;
    }
    return EndCompanionDrag();
}

bool ViewManager::OnRightButtonDown(int32_t x, int32_t y)
{
    rightDown = true;
    lastX = x;
    lastY = y;
    if (leftDown || middleDown)
        return false;
    if (navigationBar && !overlaysSuppressed && navigationBar->OnRightButtonDown(x, y))
        return true;
    if (nadrix && nadrix->IsOverCube())
        return true;
    // A shown wheel keeps the right button to itself (its menu).
    return isTilloraShown();
}

bool ViewManager::OnRightButtonUp(int32_t x, int32_t y)
{
    lastX = x;
    lastY = y;
    rightDown = false;
    if (navigationBar && !overlaysSuppressed && navigationBar->OnRightButtonUp(x, y))
        return true;
    if (nadrix && !overlaysSuppressed && nadrix->OnRightButtonUp())
        return true;
    return tillora && !overlaysSuppressed && tillora->OpenMenu();
}

bool ViewManager::routeKey(int32_t key, bool down)
{
    if (key == 0) {
        shiftDown = down;
        // Shift turns a middle-button pan into an orbit, and back.
        if (down && EndPanDrag())
            BeginOrbitDrag();
        else if (!down && EndOrbitDrag())
            BeginPanDrag();
    } else if (key == 1) {
        controlDown = down;
    }
    if (tillora && (down ? tillora->KeyDown(key) : tillora->KeyUp(key))) {
        wrapCursor = tillora->IsCurrentRegionFlagged();
        return true;
    }
    if (!activeTool)
        return false;
    const bool handled = down ? activeTool->OnKeyDown(key) : activeTool->OnKeyUp(key);
    wrapCursor = handled && activeTool->WantsWrap() && activeTool->IsBusy();
    return handled;
}

bool ViewManager::OnKeyDown(int32_t key)
{
    return routeKey(key, true);
}

bool ViewManager::OnKeyUp(int32_t key)
{
    return routeKey(key, false);
}

// The companions exist only while a wheel is set, so no drag starts.
bool ViewManager::BeginMiddleDrag()
{
    return false;
}

bool ViewManager::EndCompanionDrag()
{
    if (!EndPanDrag() && !EndOrbitDrag() && !EndWheelZoom())
        return false;
    if (setNavigationActive(false))
        cameraOperations->RequestApplicationUpdate();
    return true;
}

bool ViewManager::BeginOrbitDrag()
{
    return orbitDragActive; // while another drag runs, whether this one does
}

bool ViewManager::EndOrbitDrag()
{
    return false;
}

bool ViewManager::BeginPanDrag()
{
    return panDragActive; // while another drag runs, whether this one does
}

bool ViewManager::EndPanDrag()
{
    return false;
}

bool ViewManager::BeginWheelZoom()
{
    return zoomDragActive; // while another drag runs, whether this one does
}

bool ViewManager::EndWheelZoom()
{
    return false;
}

void ViewManager::Render(bool draw)
{
    if (!draw)
        return;
    RenderPivotBall();
    RenderOverlays();
}

void ViewManager::RenderPivotBall()
{
    // The pivot ball draws itself here once there is one.
}

void ViewManager::RenderOverlays()
{
    // Tools may each ask for a cursor; only the frame's last request shows.
    if (renderer)
        renderer->HoldCursor(true);
    if (activeTool) {
        activeTool->Render();
        if (!activeTool->IsBusy() && IsToolInputAllowed() && renderer && activeTool->GetCursor() != CursorNone)
            renderer->SetCursor(activeTool->GetCursor());
    }
    if (tillora && !overlaysSuppressed) {
        tillora->SetWheelsInteractive(MayTilloraHighlight());
        tillora->SetActive(MayTilloraBeActive());
        tillora->Draw();
    }
    if (nadrix && !overlaysSuppressed) {
        // Outside its active area the cube draws itself dimmed.
        const bool suspended = nadrix->parameters.suspended;
        if (!IsNadrixActive())
            nadrix->parameters.suspended = true;
        nadrix->Render();
        nadrix->parameters.suspended = suspended;
        if (renderer) {
            CursorID cursor = CursorArrow;
            const int32_t part = nadrix->GetHoveredRegion();
            if (nadrix->IsDragging())
                cursor = pointerLeftNadrix ? CursorHidden : CursorID(1);
            else if ((part >= Nadrix::FirstLetter && part < Nadrix::EntryCount) || nadrix->IsPointerOnButton())
                cursor = CursorArrow;
            else if (part >= 0 && part < Nadrix::RegionCount)
                cursor = CursorID(24);
            renderer->SetCursor(cursor);
        }
    }
    if (navigationBar && !overlaysSuppressed)
        navigationBar->Draw();
    if (renderer)
        renderer->HoldCursor(false);
}

void ViewManager::RefreshCursor()
{
    if (renderer && renderer->currentCursor != CursorNone)
        renderer->SetCursor(renderer->currentCursor);
}

} // namespace Gyrant
