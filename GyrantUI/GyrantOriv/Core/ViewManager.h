#pragma once

// The hub of one view's navigation interface: it holds the view's camera
// operations and navigation renderer, owns the registry of navigation tools,
// routes the view's pointer, wheel and key input (pixels, y up from the
// bottom left) and draws the navigation overlays each frame.
//
// The navigation bar, the cube and the wheel take part in routing, drawing
// and layout once set (none owned); input goes to the bar first, then the
// cube, then the wheel, then the active tool. While a wheel is set, three
// companion tools give the middle button (pan, orbit with Shift) and the
// scroll wheel (zoom) their navigation. Its own pivot ball marks the pivot
// for the registered tools and during a cube drag. Further toolbars (none
// made by this application) are driven after the bar, in the order added.
// A 3-D mouse controller, once set, is started and stopped with the view's
// navigation, drawn after the overlays and held off while a button press
// goes to the navigation widgets; without one those steps are skipped.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>
#include <GyrantUI/GyrantOriv/Core/OrientedBox.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Gyrant {

class Cam3DController;
class CameraOperations;
class MouseWheelZoomTool;
class Nadrix;
class OrbitTool;
class PanTool;
class NavigationBar;
class Tillora;
class ViewManagerNadrixObserver;
class ViewManagerTilloraObserver;
class PivotBall;
class Renderer;
class RewindHistory;
class Tool;
class Toolbar;
class ViewManagerRewindShotObserver;

class ViewManager {
public:
    ViewManager() = default;
    virtual ~ViewManager();

    // Not owned; set before StartUp.
    virtual void SetCameraOperations(CameraOperations* operations);
    virtual void SetRenderer(Renderer* renderer);
    // Null when the view has none; not owned.
    virtual void SetCam3DController(Cam3DController* controller);
    // Null when the application disabled the bar; not owned.
    virtual void SetNavigationBar(NavigationBar* bar);
    // Replaces the wheel and its observer; the wheel is not owned.
    virtual void SetTillora(Tillora* wheel);
    // Replaces the cube and its observer; the cube is not owned.
    virtual void SetNadrix(Nadrix* nadrix);
    // Further toolbars, not owned; adding one already there moves it last.
    virtual bool AddToolbar(Toolbar* toolbar);
    virtual bool RemoveToolbar(Toolbar* toolbar);

    // Creates the renderer's resources and hands the core pointers to the
    // pivot ball and every registered tool; false without camera
    // operations or renderer, or when a component fails.
    virtual bool StartUp();
    // Deactivates the active tool (its id is kept) and drops what StartUp
    // made; the registry stays.
    virtual bool ShutDown();
    virtual void SetViewportSize(int32_t width, int32_t height);
    virtual void UpdateLayout();

    // Drawing, between the renderer's BeginScene and EndScene.
    virtual void Render(bool draw);
    virtual void RenderPivotBall();
    virtual void RenderOverlays();
    virtual void RefreshCursor();

    // Input; true when the navigation interface consumed the event.
    virtual bool OnMouseMove(int32_t x, int32_t y);
    virtual bool OnMouseWheel(int32_t x, int32_t y, int32_t delta);
    virtual bool OnLeftButtonDown(int32_t x, int32_t y);
    virtual bool OnLeftButtonUp(int32_t x, int32_t y);
    virtual bool OnMiddleButtonDown(int32_t x, int32_t y);
    virtual bool OnMiddleButtonUp(int32_t x, int32_t y);
    virtual bool OnRightButtonDown(int32_t x, int32_t y);
    virtual bool OnRightButtonUp(int32_t x, int32_t y);
    virtual bool OnKeyDown(int32_t key);
    virtual bool OnKeyUp(int32_t key);

    // Camera commands: animated, checkpointed in the rewind history when
    // there is one.
    virtual bool FitSphere(Vector3 centre, double radius);
    virtual bool FitScene();
    virtual bool FitBox(Vector3 centre, OrientedBox box);
    virtual bool FitTarget();
    virtual bool FitTargetAlias();
    // Turns the view horizontal about the eye.
    virtual bool LevelView();
    virtual bool CenterOnPoint(Vector3 point);

    // False when there is no cube or nothing changes.
    virtual bool SetNadrixVisible(bool visible);
    virtual bool IsNadrixVisible();
    // False without a bar or when nothing changes.
    virtual bool SetNavigationBarVisible(bool visible);
    virtual bool IsNavigationBarVisible();
    virtual bool SetNavigationBarLinked(bool linked);
    // A bar exists and sits beside the cube.
    virtual bool IsNavigationBarLinked();
    // A linked bar takes the cube's corner.
    virtual void DockNavigationBarToNadrix();

    // A band along the top edge that the application keeps for itself.
    virtual bool SetReserveTopSpace(bool reserve);
    virtual bool IsTopSpaceReserved();
    virtual bool SetReservedTopSize(int32_t width, int32_t height);
    virtual int32_t GetReservedTopWidth();
    virtual int32_t GetReservedTopHeight();

    // The registry owns its tools. Id 0 stands for no tool.
    virtual bool RegisterTool(int32_t id, Tool* tool);
    virtual Tool* UnregisterTool(int32_t id);
    // False for an unknown id, or while the active tool is busy.
    virtual bool ActivateTool(int32_t id);
    virtual int32_t GetActiveToolId();
    virtual void SetOverlaysSuppressed(bool suppressed);
    // The cube and the bar's toolbar ignore pointer input (and show it)
    // until EnableWidgets.
    virtual void DisableWidgets();
    virtual void EnableWidgets();

    virtual bool IsToolInputAllowed();
    virtual bool IsNadrixIdle();
    virtual bool IsWheelNavigationEnabled();
    virtual bool MayTilloraHighlight();
    virtual bool MayTilloraBeActive();
    virtual bool IsNadrixActive();
    // The middle button's and scroll wheel's navigation, given by companion
    // tools while a wheel is present; none start without one.
    virtual bool BeginMiddleDrag();
    virtual bool EndCompanionDrag();
    virtual bool BeginOrbitDrag();
    virtual bool EndOrbitDrag();
    virtual bool BeginPanDrag();
    virtual bool EndPanDrag();
    virtual bool BeginWheelZoom();
    virtual bool EndWheelZoom();
    // Makes the view manager's pivot ball, with the camera operations and
    // renderer set.
    virtual PivotBall* CreatePivotBall();
    virtual void ClearTools();
    virtual bool IsCursorInReservedTop();
    virtual bool IsPointerOverToolbar();

    // The wheel's history; null without a wheel.
    RewindHistory* GetRewindHistory();
    // The tooltip key or text under the pointer; empty for none.
    std::wstring GetTooltipText();
    // The cube's screen area (centre, half size); zero without a shown cube.
    Box2 ComputeNadrixRect();
    void GetNadrixExtent(int32_t& width, int32_t& height);
    // A wheel that follows the pointer keeps its distance across a drag.
    void StoreTilloraOffset();
    void MoveTilloraToCursor();
    // The controller, when there is one, follows the mouse buttons.
    void enableCam3DController(bool enabled);

    CameraOperations* cameraOperations = nullptr;
    Renderer* renderer = nullptr;
    Cam3DController* cam3DController = nullptr;
    Nadrix* nadrix = nullptr;
    ViewManagerNadrixObserver* nadrixObserver = nullptr;
    NavigationBar* navigationBar = nullptr;
    Tillora* tillora = nullptr;
    ViewManagerTilloraObserver* tilloraObserver = nullptr;
    std::map<int32_t, Tool*> tools;
    std::vector<Toolbar*> toolbars;
    int32_t activeToolId = 0;
    Tool* activeTool = nullptr;
    PivotBall* pivotBall = nullptr;
    // Owned; exist while a wheel is set.
    OrbitTool* orbitCompanion = nullptr;
    PanTool* panCompanion = nullptr;
    MouseWheelZoomTool* zoomCompanion = nullptr;
    int32_t tilloraOffsetX = 0;
    int32_t tilloraOffsetY = 0;
    ViewManagerRewindShotObserver* rewindShotObserver = nullptr;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    int32_t lastX = -1;
    int32_t lastY = -1;
    int32_t lastWheelDelta = 0;
    int32_t pressX = 0;
    int32_t pressY = 0;
    bool leftDown = false;
    bool middleDown = false;
    bool rightDown = false;
    bool shiftDown = false;
    bool controlDown = false;
    bool leftPressDispatched = false;
    bool middleDragStarted = false;
    // The press in progress wants the pointer wrapped at the view's edges.
    bool wrapCursor = false;
    bool nadrixDragging = false;
    bool pointerLeftNadrix = false;
    bool orbitDragActive = false;
    bool panDragActive = false;
    bool zoomDragActive = false;
    int32_t reservedTopWidth = 0;
    int32_t reservedTopHeight = 0;
    bool reserveTopSpace = false;
    bool overlaysSuppressed = false;

private:
    ViewManager(const ViewManager&) = delete;
    ViewManager& operator=(const ViewManager&) = delete;

    // The current camera checkpointed for rewinding; the observer that
    // commits the command's end goes on with attachRewindObserver.
    CameraParameters checkpointCurrentCamera();
    void attachRewindObserver();
    bool setNavigationActive(bool active);
    // Checkpoint, the fit itself, then the observer that commits its end.
    bool runFit(const std::function<bool(CameraOperations&)>& fit);
    // Modifier state, then the wheel's and the active tool's share of a key
    // press or release.
    bool routeKey(int32_t key, bool down);
    // A wheel is set and shows one of its wheels.
    bool isTilloraShown();
    // The cube's size and vertical offset for the view.
    void layoutNadrix();
    // The three companions, for their common set-up and routing.
    Tool* companion(int index);
    // Starts one companion's press drag with its pointer label.
    bool beginPressDrag(Tool* tool, bool& flag, int labelString, bool pivotLabel);
    bool endPressDrag(Tool* tool, bool& flag, int labelString);
};

} // namespace Gyrant
