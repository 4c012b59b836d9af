/*
 * Wires one view's navigation widgets, tools and pivot ball to shared camera operations and a
 * renderer, lays the overlays out, and runs camera moves that can be rewound. The setters only
 * store pointers and hook up observers; StartUp hands the camera operations, renderer, history and
 * pivot ball down, so the components are set before it. Changes of size, visibility, linking or
 * the reserved strip go through UpdateLayout, which places the cube before the bar that depends on
 * it. Camera commands record the current camera, start the move, then attach the rewind observer.
 * The rewind history is the wheel's, so without a wheel nothing is recorded.
 */
#include "ViewManager.h"

#include <GyrantUI/GyrantOriv/Core/ApplicationParameters.h>
#include <GyrantUI/GyrantOriv/Core/Cam3DController.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/RewindHistory.h>
#include <GyrantUI/GyrantOriv/Core/Tool.h>
#include <GyrantUI/GyrantOriv/Core/ViewManagerNadrixObserver.h>
#include <GyrantUI/GyrantOriv/Core/ViewManagerRewindShotObserver.h>
#include <GyrantUI/GyrantOriv/Core/ViewManagerTilloraObserver.h>
#include <GyrantUI/GyrantOriv/Nadrix.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tools/MouseWheelZoomTool.h>
#include <GyrantUI/GyrantOriv/Tools/OrbitTool.h>
#include <GyrantUI/GyrantOriv/Tools/PanTool.h>
#include <GyrantUI/GyrantOriv/Widgets/NavigationBar.h>
#include <GyrantUI/GyrantOriv/Widgets/Toolbar.h>


#include <algorithm>
#include <cmath>

namespace Gyrant {

// The setters called with null unhook this manager's observers from the wheel and the cube, so
// both must still be alive here or have been unset earlier. The registered tools go first, while
// the widgets are still set. The pivot ball is not touched here: ShutDown releases it.
ViewManager::~ViewManager()
{
    ClearTools();
    navigationBar = nullptr;
    SetTillora(nullptr);
    SetNadrix(nullptr);
    toolbars.clear();
    delete rewindShotObserver;
}

bool ViewManager::AddToolbar(Toolbar* toolbar)
{
    if (!toolbar)
        return false;
    // Taking the toolbar out first keeps the list free of duplicates: adding A to [A, B] gives [B,
    // A].
    RemoveToolbar(toolbar);
    toolbars.push_back(toolbar);
    return true;
}

// True means only that the pointer was not null; a toolbar that was not in the list also gives
// true.
bool ViewManager::RemoveToolbar(Toolbar* toolbar)
{
    if (!toolbar)
        return false;
    toolbars.erase(std::remove(toolbars.begin(), toolbars.end(), toolbar), toolbars.end());
    return true;
}

void ViewManager::SetNavigationBar(NavigationBar* bar)
{
    navigationBar = bar;
}

// The old observer is taken off the old wheel before it is deleted, so that wheel must still exist
// at this point. The companions live exactly as long as a wheel is set, and passing null is how
// they are torn down.
void ViewManager::SetTillora(Tillora* wheel)
{
    if (tilloraObserver) {
        if (tillora)
            tillora->RemoveObserver(tilloraObserver);
        delete tilloraObserver;
        tilloraObserver = nullptr;
    }
    delete orbitCompanion;
    delete panCompanion;
    delete zoomCompanion;
    orbitCompanion = nullptr;
    panCompanion = nullptr;
    zoomCompanion = nullptr;
    // The drags belonged to the companions just deleted, so their flags must not outlive them.
    orbitDragActive = panDragActive = zoomDragActive = false;
    tillora = wheel;
    if (tillora) {
        // Started by StartUp.
        orbitCompanion = new OrbitTool();
        panCompanion = new PanTool();
        zoomCompanion = new MouseWheelZoomTool();
        tilloraObserver = new ViewManagerTilloraObserver(this);
        tillora->AddObserver(tilloraObserver);
    }
}

// Indices 0 to 2 let StartUp and ShutDown loop over the three companions through their common
// base. The result is null without a wheel, so a caller must either know that a wheel is set or
// test it.
Tool* ViewManager::companion(int index)
{
    switch (index) {
    case 0: return orbitCompanion;
    case 1: return panCompanion;
    case 2: return zoomCompanion;
    default: return nullptr;
    }
}

bool ViewManager::isTilloraShown()
{
    return tillora && tillora->GetCurrentType() != NoWheel;
}

bool ViewManager::SetNavigationBarVisible(bool visible)
{
    if (!navigationBar || navigationBar->IsVisible() == visible)
        return false;
    navigationBar->SetVisible(visible);
    UpdateLayout();
    if (cameraOperations)
        cameraOperations->RequestApplicationUpdate();
    return true;
}

bool ViewManager::IsNavigationBarVisible()
{
    return navigationBar && navigationBar->IsVisible();
}

bool ViewManager::SetNavigationBarLinked(bool linked)
{
    if (!navigationBar || IsNavigationBarLinked() == linked)
        return false;
    navigationBar->SetLinkedToNadrix(linked);
    // Docking does nothing until the bar has a toolbar; UpdateLayout docks a linked bar again
    // after it has refreshed the cube's offset.
    if (linked)
        DockNavigationBarToNadrix();
    UpdateLayout();
    if (cameraOperations)
        cameraOperations->RequestApplicationUpdate();
    return true;
}

bool ViewManager::IsNavigationBarLinked()
{
    return navigationBar && navigationBar->GetLocation() == NavigationBar::LinkedToNadrix;
}

// The cube's location number indexes the corner table, so the order of the entries matters.
// Without a toolbar or a cube, or with a location outside 0 to 3, the bar stays where it is. A
// hidden cube has zero height, which lets the bar move into the corner itself.
void ViewManager::DockNavigationBarToNadrix()
{
    Toolbar* toolbar = navigationBar ? navigationBar->GetToolbar() : nullptr;
    if (!toolbar || !nadrix)
        return;
    // The bar takes the cube's corner (top right, bottom right, top left,
    // bottom left), beyond the cube along the side.
    static const int corners[] = {Toolbar::TopRight, Toolbar::BottomRight, Toolbar::TopLeft, Toolbar::BottomLeft};
    const int location = nadrix->parameters.screenLocation;
    if (location < 0 || location >= 4)
        return;
    int32_t width = 0, height = 0;
    GetNadrixExtent(width, height);
    const int32_t offset = nadrix->parameters.screenOffsetY;
    const bool top = location == 0 || location == 2;
    toolbar->SetDockSide(corners[location]);
    // The layout makes the offset zero or negative, negative meaning pushed down from the top. A
    // cube 120 high at a top corner with offset -30 gives a margin of 120 + 30 = 150, clearing
    // both strip and cube; at the bottom the offset is 0 and the margin is 120.
    toolbar->SetCornerMargins(0, top ? height - offset : height + offset);
}

// As with the wheel, the previous cube must still be alive when it is replaced, because the
// observer is removed from it before being deleted.
void ViewManager::SetNadrix(Nadrix* cube)
{
    if (nadrixObserver) {
        if (nadrix)
            nadrix->RemoveObserver(nadrixObserver);
        delete nadrixObserver;
        nadrixObserver = nullptr;
    }
    nadrix = cube;
    if (nadrix) {
        nadrixObserver = new ViewManagerNadrixObserver(this);
        nadrix->AddObserver(nadrixObserver);
    }
}

bool ViewManager::SetNadrixVisible(bool visible)
{
    if (!nadrix || nadrix->parameters.visible == visible)
        return false;
    nadrix->parameters.visible = visible;
    // The layout run also tells the bar about the new visibility and, if it is linked, docks it
    // again for the cube's new extent.
    UpdateLayout();
    if (cameraOperations)
        cameraOperations->RequestApplicationUpdate();
    return true;
}

bool ViewManager::IsNadrixVisible()
{
    return nadrix && nadrix->parameters.visible;
}

std::wstring ViewManager::GetTooltipText()
{
    // The bar is asked before the cube, but an empty text from it does not end the search: the
    // cube may still supply one.
    if (navigationBar && navigationBar->IsVisible() && navigationBar->IsMouseOverBar()) {
        const std::wstring text = navigationBar->GetTooltipText();
        if (!text.empty())
            return text;
    }
    if (nadrix && nadrix->IsNear())
        return nadrix->GetTooltip();
    return std::wstring();
}

void ViewManager::GetNadrixExtent(int32_t& width, int32_t& height)
{
    // Both outputs are set before the early return, so callers get 0 by 0 for a missing or hidden
    // cube and need no check of their own.
    width = height = 0;
    if (!IsNadrixVisible())
        return;
    int w = 0, h = 0;
    nadrix->ComputeSize(w, h);
    width = w;
    height = h;
}

// Coordinates have y growing upwards, so the top corners subtract from the view's height. In a
// view of 1000 by 800 with no strip, a 120 by 120 cube at location 0 has its centre at (940, 740)
// and half size 60. The halves are integer divisions, so an odd size loses a pixel. A hidden cube
// gives a zero half size with the centre in its corner.
Box2 ViewManager::ComputeNadrixRect()
{
    int32_t width = 0, height = 0;
    GetNadrixExtent(width, height);
    const int32_t hw = width / 2, hh = height / 2;
    const int32_t W = viewportWidth, H = viewportHeight;
    Box2 box;
    box.halfSize = Vector2(hw, hh);
    if (!nadrix)
        return box;
    switch (nadrix->parameters.screenLocation) {
    case 0: {
        // The strip is measured from the left edge, so a cube at the right is lowered only when
        // the strip reaches into its width. With a view 1000 wide, a strip 900 wide and 30 high
        // leaves 100, less than a cube of 120, so the top drops by 30.
        const int32_t T = reserveTopSpace && W - reservedTopWidth < width ? H - reservedTopHeight : H;
        box.centre = Vector2(W - hw, T - hh);
        break;
    }
    case 1: box.centre = Vector2(W - hw, hh); break;
    // A cube at the left is under the strip whatever the strip's width, so there is no width test
    // here.
    case 2: box.centre = Vector2(hw, (reserveTopSpace ? H - reservedTopHeight : H) - hh); break;
    case 3: box.centre = Vector2(hw, hh); break;
    default: break;
    }
    return box;
}

// Only stores the pointer. Components already set receive it in StartUp, while RegisterTool passes
// on whatever is set at the time.
void ViewManager::SetCameraOperations(CameraOperations* operations)
{
    cameraOperations = operations;
}

void ViewManager::SetRenderer(Renderer* renderer_)
{
    renderer = renderer_;
}

void ViewManager::SetCam3DController(Cam3DController* controller)
{
    cam3DController = controller;
}

void ViewManager::enableCam3DController(bool enabled)
{
    if (cam3DController)
        cam3DController->SetEnabled(enabled);
}

RewindHistory* ViewManager::GetRewindHistory()
{
    return tillora ? tillora->GetRewindHistory() : nullptr; // the history belongs to the wheel
}

PivotBall* ViewManager::CreatePivotBall()
{
    auto* ball = new PivotBall();
    ball->cameraOperations = cameraOperations;
    ball->renderer = renderer;
    return ball;
}

// A failure of the ball, wheel, cube or bar is remembered in ok while the remaining ones are still
// created; a failing controller ends the start at once. The rewind observer is made and the
// registered tools are wired only when everything succeeded.
bool ViewManager::StartUp()
{
    if (!cameraOperations || !renderer || !renderer->Create())
        return false;
    // A ball left from an earlier StartUp is kept, so calling this again does not create a second
    // one.
    if (!pivotBall)
        pivotBall = CreatePivotBall();
    RewindHistory* history = GetRewindHistory();
    // CreatePivotBall can be overridden, so a null ball is accepted and does not count as a
    // failure.
    bool ok = !pivotBall || pivotBall->LoadResources();
    if (tillora) {
        tillora->SetCameraOperations(cameraOperations);
        tillora->SetRenderer(renderer);
        // Without a ball of ours the wheel makes its own.
        if (pivotBall)
            tillora->SetPivotBall(pivotBall);
        // The bar offers the wheels itself: no chooser balloon beside it.
        if (navigationBar)
            tillora->GetParameters().firstContactDisabled = true;
        const bool wheelOk = tillora->Create();
        tillora->SetViewSize(viewportWidth, viewportHeight);
        // When the wheel could not be created the loop body never runs and the companions stay
        // unwired. The companions exist here because a wheel is set.
        for (int i = 0; i < 3 && wheelOk; ++i) {
            Tool* tool = companion(i);
            tool->SetCameraOperations(cameraOperations);
            tool->SetRenderer(renderer);
            tool->SetRewindHistory(history);
            tool->SetPivotBall(pivotBall);
        }
        ok = wheelOk && ok;
    }
    if (nadrix) {
        nadrix->SetCameraOperations(cameraOperations);
        nadrix->SetRenderer(renderer);
        nadrix->SetRewindHistory(history);
        // Create stands on the left of && so that it runs even when ok is already false.
        ok = nadrix->Create() && ok;
    }
    if (navigationBar) {
        // Before its toolbar exists the bar knows whether it is linked.
        const bool linked = IsNavigationBarLinked();
        navigationBar->SetCameraOperations(cameraOperations);
        navigationBar->SetRenderer(renderer);
        ok = navigationBar->Create() && ok;
        // This has to follow Create, since docking needs the bar's toolbar.
        if (linked)
            DockNavigationBarToNadrix();
    }
    if (cam3DController) {
        cam3DController->cameraOperations = cameraOperations;
        cam3DController->rewindHistory = history;
        cam3DController->SetPivotBall(pivotBall);
        cam3DController->SetRenderer(renderer);
        if (!cam3DController->StartUp())
            return false;
    }
    if (!ok)
        return false;
    // Deleting first allows a repeated StartUp. The observer is tied to the current history, which
    // is null without a wheel.
    delete rewindShotObserver;
    rewindShotObserver = new ViewManagerRewindShotObserver(history);
    // Tools registered before StartUp may have been given null pointers; they receive the real
    // ones here.
    for (auto& entry : tools) {
        entry.second->SetCameraOperations(cameraOperations);
        entry.second->SetRenderer(renderer);
        entry.second->SetRewindHistory(history);
        entry.second->SetPivotBall(pivotBall);
    }
    return true;
}

// Every component is shut down even after one has failed; the result is false if any of them
// failed. Registered tools are kept, without a pivot ball, until the next StartUp supplies one.
bool ViewManager::ShutDown()
{
    if (activeTool) {
        activeTool->Deactivate();
        activeTool = nullptr;
    }
    delete rewindShotObserver;
    rewindShotObserver = nullptr;
    // Comes before the companions lose the pivot ball below.
    EndCompanionDrag();
    // Each holder must let go of the ball before it is deleted, or it would be left with a
    // dangling pointer. The wheel and the controller may hold a different ball, so theirs is
    // cleared only if it is this one.
    if (pivotBall) {
        // The wheel deletes a ball it holds; this one is ours.
        if (tillora && tillora->GetPivotBall() == pivotBall)
            tillora->SetPivotBall(nullptr);
        for (int i = 0; i < 3; ++i)
            if (Tool* tool = companion(i))
                tool->SetPivotBall(nullptr);
        for (auto& entry : tools)
            entry.second->SetPivotBall(nullptr);
        if (cam3DController && cam3DController->GetPivotBall() == pivotBall)
            cam3DController->SetPivotBall(nullptr);
        pivotBall->ReleaseResources();
        delete pivotBall;
        pivotBall = nullptr;
    }
    bool ok = true;
    if (navigationBar)
        ok = navigationBar->Destroy();
    if (nadrix)
        ok = nadrix->Destroy() && ok;
    if (tillora)
        ok = tillora->Destroy() && ok;
    if (cam3DController)
        ok = cam3DController->ShutDown() && ok;
    return ok;
}

// An unchanged size returns early and does no layout. The application parameters are updated
// before UpdateLayout, so they already hold the new size while the components are laid out.
void ViewManager::SetViewportSize(int32_t width, int32_t height)
{
    if (width == viewportWidth && height == viewportHeight)
        return;
    viewportWidth = width;
    viewportHeight = height;
    if (cameraOperations) {
        ApplicationParameters& parameters = cameraOperations->GetApplicationParameters();
        parameters.viewportWidth = width;
        parameters.viewportHeight = height;
    }
    if (tillora)
        tillora->SetFirstContactPosition(0, 0); // the balloon keeps to the lower-left corner
    UpdateLayout();
}

// The order matters: layoutNadrix settles the cube's vertical offset, which docking a linked bar
// then reads. The bar gets its viewport size last, after its toolbar knows the cube's bounds, the
// dock side and the strip. Components that are not set are skipped, so this may be called at any
// stage of the set-up.
void ViewManager::UpdateLayout()
{
    if (navigationBar) {
        if (nadrix)
            navigationBar->SetNadrixVisible(nadrix->parameters.visible);
        if (tillora)
            navigationBar->SetCurrentWheel(tillora->GetCurrentType());
    }
    if (tillora)
        tillora->SetViewSize(viewportWidth, viewportHeight);
    layoutNadrix();
    if (navigationBar) {
        if (Toolbar* toolbar = navigationBar->GetToolbar()) {
            if (nadrix) {
                toolbar->SetNadrixBounds(ComputeNadrixRect());
                toolbar->SetNadrixCorner(nadrix->parameters.screenLocation);
            }
            if (IsNavigationBarLinked())
                DockNavigationBarToNadrix();
            // A zero strip has to be passed on explicitly, otherwise the toolbar would not hear
            // that an earlier strip is gone.
            if (reserveTopSpace)
                toolbar->SetReservedTopStrip(reservedTopWidth, reservedTopHeight);
            else
                toolbar->SetReservedTopStrip(0, 0);
        }
        navigationBar->SetViewportSize(viewportWidth, viewportHeight);
    }
}

// Chooses the offset that keeps a cube at a top corner below the reserved strip; the bottom
// corners get 0. The offset is written on every run, so a value from an earlier corner or strip
// does not linger.
void ViewManager::layoutNadrix()
{
    if (!nadrix)
        return;
    NadrixParameters& p = nadrix->parameters;
    nadrix->SetViewportSize(viewportWidth, viewportHeight);
    int32_t s = nadrix->GetBaseSize();
    // The compass widens the cube's footprint by 1.4, cut to whole pixels: a base size of 96 gives
    // 134.4 and so 134.
    if (p.drawCompass)
        s = int32_t(std::trunc(s * 1.4));
    // The same rule as in ComputeNadrixRect: the right corner moves down only if the space beside
    // the strip is narrower than the cube, the left corner whenever the strip is reserved. The two
    // must stay in step, or the bounds given to the toolbar would not match the cube.
    if (p.screenLocation == 0)
        p.screenOffsetY = reserveTopSpace && viewportWidth - reservedTopWidth < s ? -reservedTopHeight : 0;
    else if (p.screenLocation == 2)
        p.screenOffsetY = reserveTopSpace ? -reservedTopHeight : 0;
    else
        p.screenOffsetY = 0;
}

// On success the manager owns the tool and deletes it in ClearTools; on false the caller still
// owns it. An id in use is refused rather than replaced, since overwriting the entry would lose
// the tool already there.
bool ViewManager::RegisterTool(int32_t id, Tool* tool)
{
    if (id == 0 || !tool || tools.count(id))
        return false;
    tool->SetCameraOperations(cameraOperations);
    tool->SetRenderer(renderer);
    tool->SetRewindHistory(GetRewindHistory());
    tool->SetPivotBall(pivotBall);
    tools[id] = tool;
    return true;
}

// Passes ownership back to the caller. The active id is refused, so activeTool cannot be left
// pointing at a tool that someone else deletes; activate another tool or id 0 first.
Tool* ViewManager::UnregisterTool(int32_t id)
{
    if (id == activeToolId)
        return nullptr;
    const auto it = tools.find(id);
    if (it == tools.end())
        return nullptr;
    Tool* tool = it->second;
    tools.erase(it);
    return tool;
}

// Id 0 switches the current tool off without starting another. The new tool is looked up and the
// old one asked whether it is busy before anything changes, so a false result leaves the current
// tool running.
bool ViewManager::ActivateTool(int32_t id)
{
    if (id == activeToolId)
        return true;
    Tool* chosen = nullptr;
    if (id != 0) {
        const auto it = tools.find(id);
        if (it == tools.end())
            return false;
        chosen = it->second;
    }
    if (activeTool) {
        // A drag or an animation of the tool would be cut off.
        if (activeTool->IsBusy())
            return false;
        activeTool->Deactivate();
        // Must happen before activeToolId is overwritten below, because it unchecks the outgoing
        // tool's item.
        if (navigationBar)
            navigationBar->SetItemChecked(activeToolId, false);
    } else if (isTilloraShown()) {
        tillora->Show(NoWheel); // a tool and a wheel do not run together
    }
    activeTool = chosen;
    activeToolId = id;
    if (activeTool) {
        activeTool->Activate(id);
        if (navigationBar)
            navigationBar->SetItemChecked(id, true);
    }
    if (cameraOperations)
        cameraOperations->RequestApplicationUpdate();
    return true;
}

int32_t ViewManager::GetActiveToolId()
{
    return activeToolId;
}

// Deactivates the active tool even if it is busy, and clears the pointer and id before the tools
// are deleted so that neither refers to a deleted one.
void ViewManager::ClearTools()
{
    if (activeTool)
        activeTool->Deactivate();
    activeTool = nullptr;
    activeToolId = 0;
    for (auto& entry : tools)
        delete entry.second;
    tools.clear();
}

void ViewManager::SetOverlaysSuppressed(bool suppressed)
{
    if (suppressed == overlaysSuppressed)
        return;
    overlaysSuppressed = suppressed;
    UpdateLayout();
}

// Suspension is a flag, not a count: one EnableWidgets undoes any number of these calls.
void ViewManager::DisableWidgets()
{
    if (nadrix)
        nadrix->parameters.suspended = true;
    if (Toolbar* toolbar = navigationBar ? navigationBar->GetToolbar() : nullptr)
        toolbar->SetInputSuspended(true);
}

void ViewManager::EnableWidgets()
{
    if (nadrix)
        nadrix->parameters.suspended = false;
    if (Toolbar* toolbar = navigationBar ? navigationBar->GetToolbar() : nullptr)
        toolbar->SetInputSuspended(false);
}

bool ViewManager::SetReserveTopSpace(bool reserve)
{
    if (reserve == reserveTopSpace)
        return false;
    reserveTopSpace = reserve;
    UpdateLayout();
    return true;
}

// The layout code reads reserveTopSpace directly, so suppressing the overlays changes this answer
// but not the space kept free for the strip.
bool ViewManager::IsTopSpaceReserved()
{
    return reserveTopSpace && !overlaysSuppressed;
}

// The size is stored even while no strip is reserved, and takes effect once SetReserveTopSpace
// turns it on.
bool ViewManager::SetReservedTopSize(int32_t width, int32_t height)
{
    if (width == reservedTopWidth && height == reservedTopHeight)
        return false;
    reservedTopWidth = width;
    reservedTopHeight = height;
    UpdateLayout();
    return true;
}

int32_t ViewManager::GetReservedTopWidth()
{
    return reservedTopWidth;
}

int32_t ViewManager::GetReservedTopHeight()
{
    return reservedTopHeight;
}

// Needs camera operations; the callers check for them first. The camera is returned even when
// there is no history, so LevelView can use it as its starting point.
CameraParameters ViewManager::checkpointCurrentCamera()
{
    CameraParameters copy = cameraOperations->GetCurrentCamera();
    if (RewindHistory* history = GetRewindHistory())
        history->Record(copy);
    return copy;
}

// Does nothing without a wheel's history or before a successful StartUp has made the observer.
// Like the checkpoint, it relies on the caller having checked cameraOperations.
void ViewManager::attachRewindObserver()
{
    if (GetRewindHistory() && rewindShotObserver)
        cameraOperations->SetShotObserver(rewindShotObserver);
}

// The checkpoint must come before the fit, as it has to hold the camera from before the move. It
// is recorded, and the observer attached, even when the fit returns false.
bool ViewManager::runFit(const std::function<bool(CameraOperations&)>& fit)
{
    if (!cameraOperations)
        return false;
    checkpointCurrentCamera();
    const bool result = fit(*cameraOperations);
    attachRewindObserver();
    return result;
}

bool ViewManager::FitSphere(Vector3 centre, double radius)
{
    // Capturing by reference is sound because runFit calls the function before it returns and does
    // not keep it.
    return runFit([&](CameraOperations& operations) { return operations.FitSphere(centre, radius); });
}

bool ViewManager::FitScene()
{
    return runFit([&](CameraOperations& operations) { return operations.FitScene(); });
}

bool ViewManager::FitBox(Vector3 centre, OrientedBox box)
{
    return runFit([&](CameraOperations& operations) { return operations.FitBox(centre, box); });
}

bool ViewManager::FitTarget()
{
    return runFit([&](CameraOperations& operations) { return operations.FitTarget(); });
}

bool ViewManager::FitTargetAlias()
{
    // Goes through the virtual FitTarget, so an override of that one applies here too.
    return FitTarget();
}

// Keeps the eye and the distance to the target and swings the target level with the eye. With the
// eye at the origin, up (0, 0, 1) and a target 10 away along (0.6, 0, -0.8), the new target is
// (10, 0, 0).
bool ViewManager::LevelView()
{
    if (!cameraOperations)
        return false;
    CameraParameters camera = checkpointCurrentCamera();
    Vector3 u = cameraOperations->GetApplicationParameters().worldUp;
    u.Normalize();
    Vector3 c = camera.up;
    c.Normalize();
    Vector3 v = camera.target - camera.eye;
    // Taken before v is normalised, since its length is 1 afterwards.
    const double distance = v.Length();
    v.Normalize();
    Vector3 h = c; // looking straight along the world up: the up vector's way
    // The dot product's absolute value nears 1 when looking straight up or down, where the cross
    // products shrink to nothing and cannot be normalised; the camera's own up vector then serves
    // as the heading.
    if (1.0 - std::fabs(v.Dot(u)) > LengthTolerance) {
        // For a unit u this is v minus its part along u, the horizontal part of the view
        // direction. With u = (0, 0, 1) and v = (0.6, 0, -0.8) it gives (0.6, 0, 0), which
        // normalises to (1, 0, 0).
        h = u.Cross(v.Cross(u));
        h.Normalize();
    }
    camera.target = camera.eye + h * distance;
    camera.pivot = camera.target;
    camera.up = u;
    TransitionShot::Parameters parameters;
    parameters.goal = camera;
    parameters.easeFraction = 1.0;
    parameters.duration = 0.5;
    cameraOperations->StartTransitionShot(parameters);
    attachRewindObserver();
    return true;
}

// Returns true once the shot has been requested, not when the camera has arrived; the move runs as
// an animation.
bool ViewManager::CenterOnPoint(Vector3 point)
{
    if (!cameraOperations)
        return false;
    checkpointCurrentCamera();
    CenterShot::Parameters parameters;
    parameters.centre = point;
    parameters.easeFraction = 1.0;
    parameters.duration = 1.0;
    cameraOperations->StartCenterShot(parameters);
    attachRewindObserver();
    return true;
}

} // namespace Gyrant
