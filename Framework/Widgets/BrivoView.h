#pragma once

// The Qt widget that shows the 3-D scene of a view: on the platform's view
// base (canvas, IView, drawing) it owns the view's tool stack and renderer,
// runs the frame loop and keeps the process-wide animation pause that long
// operations hold while they change the model.
//
// Frame loop: each paint event animates and draws one frame, then asks for
// the next paint once 1/60 s from the frame's start has passed (at least
// 1 ms later). A frame is drawn only when something changed since the last
// one (the scene's tiles or meshes, the camera, the size, or a request
// through Update/RenderLater); otherwise the last frame stays. While the
// animation pause is held nothing animates or draws; in the background
// (needSlowdown) at most one frame every 0.5 s is drawn. A hidden view gets
// no paint events, so its loop rests until it is shown again.
//
// Input: each mouse, wheel, key, enter and leave event is offered first to
// the canvas gizmos that take input (through the gizmo manager's filter;
// one that takes the event ends it there), then to the current tool; a left
// double click that nobody used flies to the point under it. Presses, moves,
// releases and key presses also go to the view's gadgets, after the tool.
// A user's press, double click or wheel turn stops a running camera move.
//
// Home and F4, when neither a gizmo nor the tool took them (and not as an
// auto-repeat), move the camera to the navigation home (goHome).
//
// Camera navigation (on unless the view is initialised without it): the
// view's navigation manager draws the navigation cube over each frame and
// sees every mouse, wheel, key and tooltip event before the gizmos and the
// tool; what it uses goes no further. Its camera moves are the view's
// camera moves.
//
// Camera moves (FlyTo, animateCameraTo): with camera navigation, an
// animated shot of the navigation core; without it, a short interpolation
// of the camera's view point that ends exactly at the target. Both advance
// with the frame loop's animation step on its clock. The current tool is
// suspended while one runs and takes the camera over at its end; a new move
// starts from wherever the running one has got to.
//
// Main thread only, except the animation pause count, which any thread may
// change (a generation may run on a worker thread that a progress window
// waits on).

#include <Oriv_Flarex/BrivoViewBase.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kvon {

class IImage;
class KvonBrivoRenderer;
class KvonGyrantManager;
struct ViewPoint;

class BrivoGraphicsContext;
class Tool;
class ToolManager;
class CanvasGizmoManager;
class GadgetManager;
class Gizmo;
class ToolTipProcessor;
class ToolTipUI;
class TooltipManager;

class BrivoView : public BrivoViewBase {
    Q_OBJECT

public:
    explicit BrivoView(QWidget* parent = nullptr);
    ~BrivoView() override;

    using BrivoViewBase::Initialize;
    // Creates the canvas (the base) and runs PostInitialize. False when the
    // view was initialised before or the base refuses.
    bool Initialize(const wchar_t* resourceFolder, bool flag, bool cameraNavigation);
    // Empties the tool stack and releases the canvas; may run more than once.
    void UnInitialize() override;

    // --- IView ---
    // Never null for a live view.
    ToolManager* GetToolManager() override;

    // The canvas as the graphics context; null while the view has no graphics.
    BrivoGraphicsContext* GetGC() const;
    bool cameraNavigationEnabled() const;

    virtual void EmptyToolManager();

    // Gizmos of the canvas: the view draws and updates them, and deletes a
    // gizmo once it is done (see CanvasGizmoManager).
    void AddCanvasGizmo(Gizmo* gizmo);
    void RemoveCanvasGizmo(Gizmo* gizmo);
    CanvasGizmoManager* canvasGizmoManager() const;
    // Whether a canvas gizmo took the last mouse move, enter or leave.
    bool IsMouseOverCanvasGizmo() const;
    // The view's gadgets, made on first use; cleared when the view is
    // uninitialised.
    GadgetManager* gadgetManager();

    // The feature tooltips of this view; null before SetTooltipManager.
    TooltipManager* getTooltipManager() const;
    // The feature's tooltip next to the mouse, sticky or transient; null
    // without a tooltip manager or tooltip text.
    ToolTipUI* ShowTooltipQt(const ClassFeatureID& id, bool sticky);

    // Suspends or resumes the current tool (camera taken over by someone else).
    void SuspendKVONCameraUpdate(bool suspend);
    bool isKVONCameraUpdateSuspended() const;
    // A current navigation tool goes on from the canvas camera's view point
    // (after camera navigation moved it), keys and drags held going on.
    void postUpdate();

    // --- Camera moves ---
    // Looks at the target along the direction (a zero direction keeps the
    // current one), as a camera move: from the eye's present distance to it
    // without a navigation manager, from a tenth of it with one; nothing
    // with camera navigation off or without canvas.
    void FlyTo(const Vec<3, double>& target, const Vec<3, double>& direction);
    // An animated move to that camera; nothing with camera navigation off.
    virtual void FlyToLocation(const Vec<3, double>& eye, const Vec<3, double>& target, const Vec<3, double>& up);
    // Flies to the point drawn at the pixel; nothing over nothing.
    virtual void FlyTo(int x, int y);
    // Moves the camera to the view point over CameraMoveSeconds; a running
    // move is replaced and the new one starts where it stands.
    void animateCameraTo(const ViewPoint& target);
    bool cameraMoveRunning() const;
    // Leaves the camera where the move has got to.
    void stopCameraMove();
    static constexpr double CameraMoveSeconds = 0.5;

    // --- Home of camera navigation ---
    // Where the Home and F4 keys and goHome take the camera; not valid
    // until the document view sets one (the model's home or its bird's-eye
    // view).
    void setNavigationHome(const ViewPoint& home);
    const ViewPoint& navigationHome() const;
    // With the navigation cube: its home move; else, with camera navigation
    // on and a valid home, a camera move to it.
    void goHome();

    // The camera-navigation manager; null with camera navigation off or
    // before initialisation.
    KvonGyrantManager* gyrantManager() const;
    // The navigation cube; false without one.
    bool isNadrixVisible() const;
    void setNadrixVisible(bool visible);

    // The renderer of camera navigation; null with camera navigation off or
    // before initialisation.
    KvonBrivoRenderer* renderer() const;

    // The scene in an image of that size through the canvas camera; empty
    // without canvas or graphics.
    // The dynamic sky baked into a picture of that size; null without a
    // graphics context or a sky to bake.
    virtual std::unique_ptr<IImage> createSkyDome(int width, int height);
    virtual std::shared_ptr<IImage> screenShot(unsigned width, unsigned height);
    // The same through a camera at `viewPoint`; the view's camera stays.
    virtual std::shared_ptr<IImage> snapShot(unsigned width, unsigned height, const ViewPoint& viewPoint);

    // --- Frame loop ---
    // Asks for a frame to be drawn even when nothing it watches changed.
    void RenderLater();
    // Holds the frames back while the tiles an edit asked for are on their
    // way, for at most `maxSeconds`: the frame before stays on the screen
    // and the next one shows the edit's tiles together. The last tile taken,
    // a camera move, a new size or an animation ends the hold at once.
    void holdFramesForTiles(double maxSeconds);
    bool framesHeldForTiles() const;
    void Update() override;
    // Smoothed frames per second: 0.25 of the newest frame's rate plus 0.75
    // of the previous figure.
    double Fps() const;
    // Animates for the time since the previous call (0: now); returns it.
    double frameAnimate(double time);
    // Milliseconds until the next paint the loop asked for; -1 before the
    // first frame.
    int nextPaintDelay() const;
    // Frames the loop has drawn (not those it only presented again).
    int renderedFrames() const;
    // Whether the loop waits for its next paint (not while hidden).
    bool frameLoopRunning() const;
    // Seconds of a steady clock; tests give the loop a clock of their own.
    using Clock = std::function<double()>;
    void setClock(Clock clock);
    // The loop's clock now, in seconds.
    double clockNow() const;

    // --- Animation pause, shared by every view ---
    static void pauseAnimation();
    // Never below 0; returns the count after the call.
    static int unpauseAnimation();
    static int pauseAnimationCount();

protected:
    void PostInitialize() override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;

    // After the base's log, the usage waypoint of the failure with how far
    // the GPU memory in use exceeded the budget.
    void handleResourceFailure(bool statsObtained, long long used, long long budget) override;

    // One step of the frame's animation: the camera move, canvas gizmos,
    // then the current tool.
    virtual void animate(double elapsed);
    // True in the background: no active window, or an active window that is
    // neither this view's nor one of the application's floating windows.
    virtual bool needSlowdown() const;
    // Whether the view animates by itself (draws every frame); false here.
    virtual bool isAnimating() const;

    Tool* CurrentTool() const;
    // A new tooltip manager for the model's tooltip processor; the previous
    // one goes with its windows.
    void SetTooltipManager(ToolTipProcessor* processor);

private:
    void deleteTooltipManager();
    // Whether the next frame must be drawn: something it watches changed.
    bool frameDue() const;
    void rememberDrawnFrame();
    void onFrameTimer();
    // Offers the event to the canvas gizmos that take input; true when one
    // took it.
    bool offerToCanvasGizmos(QEvent* event);
    // The canvas gizmos first, then the current tool's `handler`; the view
    // takes the event either way.
    template <typename Event>
    void routeInput(Event* event, bool (Tool::*handler)(Event*));
    void advanceCameraMove(double elapsed);
    void endCameraMove();

    ToolManager* m_toolManager;
    CanvasGizmoManager* m_canvasGizmoManager;
    int m_canvasGizmoPainter = 0; // the overlay painter of the canvas gizmos
    TooltipManager* m_tooltipManager = nullptr;
    std::unique_ptr<GadgetManager> m_gadgetManager;
    bool m_cameraNavigation = true;
    std::unique_ptr<KvonBrivoRenderer> m_renderer;
    // Declared after the renderer: deleted before it.
    std::unique_ptr<KvonGyrantManager> m_gyrantManager;
    struct NavigationCallback;
    std::unique_ptr<NavigationCallback> m_navigationCallback;
    bool navigationShotRunning() const;
    void setPointerInView(bool inside);

    // Frame loop state.
    double m_lastAnimationTime = 0.0;
    double m_lastFrameEnd = 0.0;
    double m_fps = 0.0;
    bool m_painting = false;
    bool m_renderRequested = true;
    int m_nextPaintDelay = -1;
    int m_renderedFrames = 0;
    uint64_t m_drawnScene = 0;
    int m_drawnWidth = -1;
    int m_drawnHeight = -1;
    std::unique_ptr<ViewPoint> m_drawnViewPoint;
    mutable double m_tileHoldUntil = 0.0; // 0: no hold
    QTimer m_frameTimer;
    Clock m_clock;

    // The running camera move; the tool it suspended, resumed at its end.
    struct CameraMove;
    std::unique_ptr<CameraMove> m_cameraMove;
    QPointer<Tool> m_moveSuspendedTool;
    std::unique_ptr<ViewPoint> m_navigationHome;
};

} // namespace kvon
