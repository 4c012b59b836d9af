// The view manager's input routing and per-frame drawing.

#include "ViewManager.h"

#include <GyrantUI/GyrantOriv/Core/ApplicationParameters.h>
#include <GyrantUI/GyrantOriv/Core/Cam3DController.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/Tool.h>
#include <GyrantUI/GyrantOriv/Core/PixelIcon2D.h>
#include <GyrantUI/GyrantOriv/Nadrix.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>
#include <GyrantUI/GyrantOriv/Tools/MouseWheelZoomTool.h>
#include <GyrantUI/GyrantOriv/Tools/OrbitTool.h>
#include <GyrantUI/GyrantOriv/Tools/PanTool.h>
#include <GyrantUI/GyrantOriv/Widgets/NavigationBar.h>
#include <GyrantUI/GyrantOriv/Widgets/Toolbar.h>

#include <algorithm>

namespace Gyrant {

bool ViewManager::IsCursorInReservedTop()
{
    // The band covers the highest y values: with viewportHeight 600 and reservedTopHeight 40 it
    // starts at y 560. The test reads the stored lastX and lastY, so a handler must update them
    // before asking about a new position.
    return reserveTopSpace && lastX < reservedTopWidth && lastY >= viewportHeight - reservedTopHeight;
}

bool ViewManager::IsPointerOverToolbar()
{
    for (Toolbar* toolbar : toolbars)
        if (toolbar->IsMouseOverBar())
            return true;
    return false;
}

bool ViewManager::IsNadrixIdle()
{
    // A view without a cube counts as idle, so the button handlers can pass the result straight to
    // enableCam3DController.
    return !nadrix || !nadrix->IsDragging();
}

namespace {

// The orbit, pan and zoom labels go to AcquireIcon when a drag starts and to ReleaseIcon when it
// ends, so both ends must pass the same number.
constexpr int viewManagerPivotLabel = 42;
constexpr int viewManagerOrbitLabel = 51;
constexpr int viewManagerPanLabel = 52;
constexpr int viewManagerZoomLabel = 56;

} // namespace

// The basic tour-building wheel (1) keeps the middle button and the scroll
// wheel for the view.
bool ViewManager::IsWheelNavigationEnabled()
{
    // The dereference below relies on isTilloraShown() being false when there is no tillora.
    if (!isTilloraShown() || leftDown || rightDown)
        return false;
    return tillora->GetCurrentType() != 1;
}

// RenderOverlays asks this before drawing the wheels, so that one under the cube, a bar or the
// reserved band does not light up as well.
bool ViewManager::MayTilloraHighlight()
{
    if (nadrix && nadrix->parameters.visible && nadrix->IsOverCubeOrButton())
        return false;
    if (navigationBar && navigationBar->IsVisible() && navigationBar->IsMouseOverBar())
        return false;
    return !IsCursorInReservedTop() && !IsPointerOverToolbar();
}

// While the cube, a pressed navigation bar item or a companion drag owns the pointer, the wheel
// must stay inactive. RenderOverlays applies the answer again at each draw, which keeps it in step
// with the drag flags.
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
    // A cube drag that wanders into the reserved band keeps the cube active; without the second
    // test it would be dimmed in the middle of the drag.
    return !IsCursorInReservedTop() || (nadrix && nadrix->IsDragging());
}

// Gates a new press on the active tool and the tool's idle cursor. Moves, wheel turns and releases
// reach the tool without it, so a drag under way goes on when the pointer crosses an overlay.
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
    // This is a reference into the shared application parameters, so the assignment below is what
    // OnMouseWheel later reads.
    bool& flag = cameraOperations->GetApplicationParameters().navigationActive;
    if (flag == active)
        return false;
    // True is returned only past the null test above, which is why callers may use
    // cameraOperations unchecked after a true result.
    flag = active;
    return true;
}

// Offers the move to the companions, navigation bar, toolbars, cube, wheel and active tool in that
// order, stopping at the first that handles it. Along the way it gathers in hot whether something
// is being dragged, and that becomes the navigation flag.
bool ViewManager::OnMouseMove(int32_t x, int32_t y)
{
    // The platform repeats the press point as a move; it is no motion.
    if (leftDown && x == lastX && x == pressX && y == lastY && y == pressY)
        return false;
    // Must be read before lastX and lastY change, or a crossing of the band's edge could not be
    // noticed at the end.
    const bool wasInBand = IsCursorInReservedTop();
    lastX = x;
    lastY = y;
    bool hot = false;
    bool handled = false;
    for (int i = 0; i < 3 && !handled; ++i) {
        Tool* tool = companion(i);
        if (!tool)
            continue;
        handled = tool->OnMouseMove(x, y);
        // A companion that is dragging counts as hot even when it lets the move pass on to the
        // others.
        hot = hot || tool->IsDragging();
    }
    if (!handled)
        handled = navigationBar && !overlaysSuppressed && navigationBar->OnMouseMove(x, y);
    for (size_t i = 0; i < toolbars.size() && !handled; ++i)
        handled = toolbars[i]->OnMouseMove(x, y);
    if (!handled && nadrix) {
        // The cube also gets the position with y counted from the opposite edge: with
        // viewportHeight 600, y 0 becomes 599. That call is made whether or not the cube handled
        // the move.
        handled = nadrix->OnMouseMove(x, y);
        // The view draws on demand: a changed hover asks for its frame.
        nadrix->SetPointer(x, viewportHeight - y - 1, true);
        if (nadrix->IsDragging()) {
            // The first move of a cube drag sets up the pivot mark once; later moves only watch
            // for the pointer leaving the cube.
            if (!nadrixDragging) {
                nadrixDragging = true;
                pointerLeftNadrix = false;
                // The cube turns the camera about its pivot: mark it.
                if (pivotBall && cameraOperations) {
                    CameraParameters camera;
                    cameraOperations->QueryCameraParameters(camera);
                    pivotBall->SetPosition(camera.pivot);
                    pivotBall->UpdateRadius(camera);
                    pivotBall->SetLabel(viewManagerPivotLabel);
                    pivotBall->SetVisible(true);
                }
            } else if (!nadrix->IsNear()) {
                // This stays set until the release, even if the pointer comes back near the cube.
                // It hides the cursor in RenderOverlays and makes OnLeftButtonUp return the
                // pointer to the press point.
                pointerLeftNadrix = true;
            }
            hot = true;
        }
    }
    if (!handled && tillora) {
        handled = tillora->MouseMove(x, y);
        hot = hot || tillora->IsHot();
    }
    if (!handled && activeTool) {
        handled = activeTool->OnMouseMove(x, y);
        hot = hot || activeTool->IsDragging();
    }
    const bool hotChanged = setNavigationActive(hot);
    // Crossing the band's edge needs a frame even when no drag started or stopped, because the
    // cube is drawn dimmed inside the band.
    if (cameraOperations && (hotChanged || IsCursorInReservedTop() != wasInBand))
        cameraOperations->RequestApplicationUpdate();
    return handled;
}

bool ViewManager::OnMouseWheel(int32_t x, int32_t y, int32_t delta)
{
    lastX = x;
    lastY = y;
    // BeginWheelZoom takes no arguments and reads the position and delta from these members, so
    // they are stored first.
    lastWheelDelta = delta;
    // A wheel zoom already running gets further turns directly; BeginWheelZoom is for the first
    // one.
    if (zoomDragActive && !overlaysSuppressed && zoomCompanion && zoomCompanion->OnMouseWheel(x, y, delta))
        return true;
    // Another navigation in progress blocks the start of a wheel zoom, and the turn then goes to
    // the active tool.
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
    // The button state and press point are recorded even when the press is refused. Since
    // leftPressDispatched is not set here, the matching release is not routed to the overlays or
    // tool either.
    if (middleDown || rightDown)
        return false;
    wrapCursor = false;
    // The controller is switched off before routing so that it does not act on a press an overlay
    // or tool takes. It comes back below if nobody does, otherwise at the release.
    enableCam3DController(false);
    bool taken = false;
    if (navigationBar && !overlaysSuppressed && navigationBar->OnLeftButtonDown(x, y)) {
        taken = true;
    } else if (std::any_of(toolbars.begin(), toolbars.end(),
                           [x, y](Toolbar* toolbar) { return toolbar->OnLeftButtonDown(x, y); })) {
        taken = true;
    } else if (IsTopSpaceReserved() && IsCursorInReservedTop()) {
        taken = true; // the application's band: nothing else sees the press
    } else if (nadrix && !overlaysSuppressed && nadrix->OnLeftButtonDown(x, y)) {
        taken = true;
        // Dragging the cube sets wrapCursor, while a press on one of its buttons does not.
        wrapCursor = !nadrix->IsOverButton();
    } else if (tillora && !overlaysSuppressed && tillora->MouseDown(x, y)) {
        taken = true;
        wrapCursor = tillora->IsCurrentRegionFlagged();
    } else if (activeTool && IsToolInputAllowed()) {
        taken = activeTool->OnButtonDown(x, y);
        // Read after OnButtonDown, because IsBusy must reflect the press the tool has just been
        // given.
        wrapCursor = taken && activeTool->WantsWrap() && activeTool->IsBusy();
    }
    if (!taken)
        enableCam3DController(IsNadrixIdle());
    // Set even when nobody took the press, so the release still travels the chain.
    leftPressDispatched = true;
    return taken;
}

// The release is not sent to a remembered owner: it goes down the chain again until something
// takes it. Ending the cube drag, the navigation flag and the controller are handled afterwards in
// either case.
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
                // The bar's toolbar learns where the cube is before it handles the release, so it
                // works with the current rectangle and corner.
                toolbar->SetNadrixBounds(ComputeNadrixRect());
                toolbar->SetNadrixCorner(nadrix->parameters.screenLocation);
            }
            result = navigationBar->OnLeftButtonUp(x, y);
        }
        for (size_t i = 0; i < toolbars.size() && !result; ++i)
            result = toolbars[i]->OnLeftButtonUp(x, y);
        if (!result && nadrix && !overlaysSuppressed)
            result = nadrix->OnLeftButtonUp(x, y);
        if (!result && tillora && !overlaysSuppressed)
            result = tillora->MouseUp(x, y);
        if (!result && activeTool)
            result = activeTool->OnButtonUp(x, y);
    }
    // This stands outside the dispatch test, so the pivot mark disappears even if the release was
    // not routed.
    if (nadrixDragging) {
        nadrixDragging = false;
        if (pivotBall)
            pivotBall->SetVisible(false);
        if (pointerLeftNadrix && renderer) {
            // The pointer went hidden off the cube; it comes back where the drag began.
            renderer->SetCursorPosition(pressX, pressY);
            renderer->SetCursor(CursorArrow);
            // The pointer has just been moved by code, so the cube is told of the press point to
            // bring its hover in line.
            if (nadrix) {
                nadrix->OnMouseMove(pressX, pressY);
                nadrix->SetPointer(pressX, viewportHeight - pressY - 1);
            }
        }
        pointerLeftNadrix = false;
    }
    if (setNavigationActive(false))
        cameraOperations->RequestApplicationUpdate();
    enableCam3DController(IsNadrixIdle());
    return result;
}

bool ViewManager::OnMiddleButtonDown(int32_t x, int32_t y)
{
    middleDown = true;
    lastX = x;
    lastY = y;
    // With another button held no drag starts, but middleDown stays recorded and blocks a left or
    // right press in turn.
    if (leftDown || rightDown)
        return false;
    const bool started = BeginMiddleDrag();
    if (started)
        wrapCursor = true;
    // Remembered so that the release clears wrapCursor only when this button set it.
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
    // Called even when this press started no drag, so a middle click also ends a running wheel
    // zoom.
    return EndCompanionDrag();
}

bool ViewManager::OnRightButtonDown(int32_t x, int32_t y)
{
    rightDown = true;
    lastX = x;
    lastY = y;
    if (leftDown || middleDown)
        return false;
    // The early returns below leave the controller off on purpose; OnRightButtonUp turns it back
    // on unless the cube is being dragged.
    enableCam3DController(false);
    if (navigationBar && !overlaysSuppressed && navigationBar->OnRightButtonDown(x, y))
        return true;
    for (Toolbar* toolbar : toolbars)
        if (toolbar->OnRightButtonDown(x, y))
            return true;
    // The press is only claimed here; the cube acts at the release, through its OnRightButtonUp.
    if (nadrix && nadrix->IsOverCube())
        return true;
    // A shown wheel keeps the right button to itself (its menu).
    if (isTilloraShown())
        return true;
    enableCam3DController(IsNadrixIdle());
    return false;
}

bool ViewManager::OnRightButtonUp(int32_t x, int32_t y)
{
    lastX = x;
    lastY = y;
    rightDown = false;
    bool result = navigationBar && !overlaysSuppressed && navigationBar->OnRightButtonUp(x, y);
    for (size_t i = 0; i < toolbars.size() && !result; ++i)
        result = toolbars[i]->OnRightButtonUp(x, y);
    if (!result)
        result = nadrix && !overlaysSuppressed && nadrix->OnRightButtonUp();
    // The wheel's menu opens on the release, and only if the bars and the cube declined it.
    if (!result)
        result = tillora && !overlaysSuppressed && tillora->OpenMenu();
    enableCam3DController(IsNadrixIdle());
    return result;
}

bool ViewManager::routeKey(int32_t key, bool down)
{
    // Each End call doubles as the test for a running drag, so Shift alone starts nothing, and a
    // repeated Shift press during an orbit finds no pan to end. End must come before Begin, since
    // beginPressDrag refuses while a drag flag is set.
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
    // The wheel is asked before the active tool, and a key it takes does not reach the tool.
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

bool ViewManager::BeginMiddleDrag()
{
    if (!IsWheelNavigationEnabled() || orbitDragActive || panDragActive)
        return false;
    // A wheel zoom left running would make beginPressDrag refuse the new drag. The wheel menu is
    // not restored here, as the drag that follows needs it inactive too.
    EndWheelZoom();
    const bool started = shiftDown ? BeginOrbitDrag() : BeginPanDrag();
    if (started && tillora) {
        // The distance to the pointer is noted at the start so that EndCompanionDrag can put the
        // wheel back at the same distance.
        StoreTilloraOffset();
        tillora->SetActive(false);
    }
    return started;
}

bool ViewManager::EndCompanionDrag()
{
    // The Begin methods let at most one of the three drags run, so stopping at the first End that
    // succeeds is enough.
    if (!EndPanDrag() && !EndOrbitDrag() && !EndWheelZoom())
        return false;
    if (tillora) {
        // The wheel is moved before it becomes active again, so it resumes at its new place.
        MoveTilloraToCursor();
        tillora->SetActive(true);
        if (renderer)
            renderer->SetCursor(isTilloraShown() ? tillora->GetCursor() : CursorArrow);
    }
    if (setNavigationActive(false))
        cameraOperations->RequestApplicationUpdate();
    return true;
}

bool ViewManager::beginPressDrag(Tool* tool, bool& flag, int labelString, bool pivotLabel)
{
    // flag refers to one of the three drag members, so a repeated start of the running drag
    // reports true and a competing one reports false.
    if (orbitDragActive || panDragActive || zoomDragActive)
        return flag; // while another drag runs, whether this one does
    if (!tool)
        return false;
    // The companion is pressed at the stored pointer position, which lets a key press start a drag
    // without coordinates.
    flag = tool->OnButtonDown(lastX, lastY);
    if (flag && renderer) {
        tool->pointerIcon = renderer->AcquireIcon(labelString);
        if (pivotLabel && pivotBall)
            pivotBall->SetLabel(viewManagerPivotLabel);
    }
    return flag;
}

bool ViewManager::endPressDrag(Tool* tool, bool& flag, int labelString)
{
    if (!flag)
        return false;
    if (tool) {
        tool->OnButtonUp(lastX, lastY);
        // The tool lets go of the icon before the renderer releases it, so it never keeps a
        // pointer to a released icon.
        tool->pointerIcon = nullptr;
    }
    flag = false;
    if (renderer) {
        renderer->ReleaseIcon(labelString);
        renderer->UpdateResources();
    }
    return true;
}

bool ViewManager::BeginOrbitDrag()
{
    return beginPressDrag(orbitCompanion, orbitDragActive, viewManagerOrbitLabel, true);
}

bool ViewManager::EndOrbitDrag()
{
    return endPressDrag(orbitCompanion, orbitDragActive, viewManagerOrbitLabel);
}

bool ViewManager::BeginPanDrag()
{
    return beginPressDrag(panCompanion, panDragActive, viewManagerPanLabel, false);
}

bool ViewManager::EndPanDrag()
{
    return endPressDrag(panCompanion, panDragActive, viewManagerPanLabel);
}

bool ViewManager::BeginWheelZoom()
{
    if (orbitDragActive || panDragActive || zoomDragActive)
        return zoomDragActive; // while another drag runs, whether this one does
    if (!zoomCompanion)
        return false;
    // Set before the first turn is forwarded, so that turn already zooms about the right point.
    zoomCompanion->zoomAboutPivot = controlDown || (tillora && tillora->GetCurrentType() == 0);
    zoomDragActive = zoomCompanion->OnMouseWheel(lastX, lastY, lastWheelDelta);
    if (!zoomDragActive)
        return false;
    if (tillora) {
        StoreTilloraOffset();
        tillora->SetActive(false);
    }
    if (renderer)
        zoomCompanion->pointerIcon = renderer->AcquireIcon(viewManagerZoomLabel);
    if (pivotBall)
        pivotBall->SetLabel(viewManagerPivotLabel);
    if (setNavigationActive(true))
        cameraOperations->RequestApplicationUpdate();
    return true;
}

// Ends the zoom itself but leaves the wheel menu and navigation flag alone; EndCompanionDrag takes
// care of those.
bool ViewManager::EndWheelZoom()
{
    if (!zoomDragActive)
        return false;
    if (zoomCompanion) {
        zoomCompanion->EndZoom();
        zoomCompanion->pointerIcon = nullptr;
    }
    zoomDragActive = false;
    if (renderer) {
        renderer->ReleaseIcon(viewManagerZoomLabel);
        renderer->UpdateResources();
    }
    return true;
}

// With the wheel's centre at (300, 200) and the pointer at (310, 190) the offset is (-10, 10). If
// the drag ends at (400, 250), MoveTilloraToCursor passes (390, 260). With no shown wheel or
// region map the earlier offset is kept.
void ViewManager::StoreTilloraOffset()
{
    TrackMenu* shown = isTilloraShown() ? tillora->GetShownWheel() : nullptr;
    if (!shown || !shown->GetRegionMap())
        return;
    const Vector2 centre = shown->GetRegionMap()->Box().centre;
    tilloraOffsetX = int32_t(centre.x) - lastX;
    tilloraOffsetY = int32_t(centre.y) - lastY;
}

void ViewManager::MoveTilloraToCursor()
{
    TrackMenu* shown = isTilloraShown() ? tillora->GetShownWheel() : nullptr;
    if (shown)
        shown->SetPosition(tilloraOffsetX + lastX, tilloraOffsetY + lastY);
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
    if (pivotBall)
        pivotBall->Draw();
}

void ViewManager::RenderOverlays()
{
    // Tools may each ask for a cursor; only the frame's last request shows.
    if (renderer)
        renderer->HoldCursor(true);
    for (int i = 0; i < 3; ++i)
        if (Tool* tool = companion(i))
            tool->Render();
    // The wheel zoom ends once its companion goes idle.
    if (zoomDragActive && zoomCompanion && !zoomCompanion->active && !zoomCompanion->IsBusy()) {
        // The wheel menu has just moved and become active, so a move to the same position is
        // replayed to refresh hover.
        EndCompanionDrag();
        OnMouseMove(lastX, lastY);
    }
    if (activeTool) {
        activeTool->Render();
        // A busy tool is left to manage its own cursor; an idle one gets its cursor only where a
        // press could reach it.
        if (!activeTool->IsBusy() && IsToolInputAllowed() && renderer && activeTool->GetCursor() != CursorNone)
            renderer->SetCursor(activeTool->GetCursor());
    }
    if (tillora && !overlaysSuppressed) {
        // Both flags are worked out from the current pointer and drag state just before drawing.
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
        // The forced value lasts for this one draw, so the caller's own setting survives.
        nadrix->parameters.suspended = suspended;
        if (renderer) {
            CursorID cursor = CursorArrow;
            const int32_t part = nadrix->GetHoveredRegion();
            // Dragging is tested first, so the hovered part does not matter during a drag.
            // Otherwise letters and the button take the arrow, regions take cursor 24, and a part
            // below 0 keeps the arrow.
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
    for (Toolbar* toolbar : toolbars)
        toolbar->Draw();
    if (cam3DController)
        cam3DController->Render();
    // Ends the hold begun at the top, so nothing between the two may return early.
    if (renderer)
        renderer->HoldCursor(false);
}

void ViewManager::RefreshCursor()
{
    // Sends the current cursor to the renderer again; CursorNone means there is nothing to repeat.
    if (renderer && renderer->currentCursor != CursorNone)
        renderer->SetCursor(renderer->currentCursor);
}

} // namespace Gyrant
