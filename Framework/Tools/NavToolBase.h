#pragma once

// The tool from which the interactive tools derive: it moves the camera of
// the view it is attached to. Mouse drags, the wheel, keys held down and the
// 3-D mouse drive the tool's Navigation (the camera arithmetic); this class
// decides which input means which navigation state or drag mode. It also
// hit-tests the view's canvas, the terrain and a level plane, and keeps the
// local edit frame in which derived tools and their gizmos work.
//
// Main thread only.

#include <Framework/Tools/Tool.h>

#include <Oriv_Navigation/Navigation.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Visualization/HitTestFilter.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <memory>

namespace kvon {

class BrivoGraphicsContext;
class CanvasNavigationSupport;
class ICanvas;
class KvonView;
class LocalCS;
class LocalCSTransforms;
class ObjectInfo;

class NavToolBase : public Tool {
    Q_OBJECT

public:
    explicit NavToolBase(QObject* parent = nullptr);
    ~NavToolBase() override;

    // True: halts the tool and resets its navigation states. False: takes the
    // canvas's camera as the starting point again (when attached) and resumes.
    void setSuspended(bool suspended) override;
    bool isHalted() const;
    // Moves the held navigation along (not while halted).
    void animate(double elapsed) override;
    // Between a press and its release.
    bool isDragging() override;

    // Moves the camera of the attached view's canvas to the view point and
    // restarts navigation from there; nothing without a canvas.
    virtual void SetViewPoint(const ViewPoint& viewPoint);

    // The document view; null when detached or attached to another kind of view.
    KvonView* View() const;
    // The canvas of the attached view; null when detached.
    ICanvas* canvas() const;
    BrivoGraphicsContext* Brivo() const;
    Navigation& navigation();
    const Navigation& navigation() const;
    // The navigation's frame, for the view's navigation widgets.
    const LocalCS& getNavigationLocalCS() const;

    // Navigation states (keys and drags held), as bits; 0 when idle.
    int navStates() const;
    void addNavState(int state);
    void removeNavState(int state);

    // Looking down more than sideways: the viewing direction is less than
    // 1.2 radians from straight down or from straight up.
    bool isPlanView() const;
    void getHrzVrtDisplayPhi(float& horizontal, float& vertical) const;

    void EnableSelection(bool enable);
    bool SelectionEnabled() const;

    // The canvas's hit test at the pixel: the world point and the object
    // under it (either pointer may be null). False without a canvas or when
    // nothing is there.
    virtual bool hitTest(const Vec<2, int>& pixel, HitTestFilter filter, Vec<3, double>* world,
                         ObjectInfo* object) const;
    // The scene under the pixel, else the level plane at height 0.
    virtual bool HitTestTerrain(float x, float y, Vec<3, double>& world);
    // Where the view ray through the pixel meets the level plane at the
    // height (in the navigation's frame); false for a ray along the plane,
    // leaving `world` alone. Points behind the camera count too.
    virtual bool HitTestHorizontalPlane(float x, float y, double height, Vec<3, double>& world);

    // The local edit frame; null without a model.
    const LocalCSTransforms* localEditCS() const;
    // World points in the local edit frame and back; without a frame the
    // point itself (narrowed to or widened from float as the signature
    // says). The frame is not checked for an origin: callers set one first
    // (initLocalEditCS).
    Vec<3, float> world2LocalEditCS(const Vec<3, double>& world) const;
    Vec<3, double> world2LocalEditCS_D(const Vec<3, double>& world) const;
    Vec<3, double> localEdit2World(const Vec<3, float>& local) const;
    Vec<3, double> localEdit2World_D(const Vec<3, double>& local) const;
    // The pixel (x, y) and depth of a point of the local edit frame.
    Vec<3, double> localEdit2Screen_D(const Vec<3, double>& local) const;

    // --- Input ---
    bool OnMouseButtonDown(QMouseEvent* event) override;
    bool OnMousePosition(QMouseEvent* event) override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool OnMouseWheel(QWheelEvent* event) override;
    bool OnKeyDown(QKeyEvent* event) override;
    bool OnKeyUp(QKeyEvent* event) override;
    void OnViewLostFocus() override;
    bool OnMove3D(const SpaceMouseEvent& event) override;

public Q_SLOTS:
    // Bit 0 locks the camera above ground, bit 1 swaps the left and right
    // drags, bit 4 swaps the arrow keys with W, A, S and D.
    void OnNavigationFlagsChanged(int flags);

protected:
    // Starts navigating afresh from the canvas's current camera.
    void initializeViewParams(bool force);

    // The tool has a local edit frame and it has an origin.
    bool localEditCSInitialized() const;
    // The world point becomes the origin of the local edit frame; nothing
    // without a frame.
    void initLocalEditCS(const Vec<3, double>& world);
    void clearLocalEditCS();

    // A document view gives the tool a new local edit frame for its model
    // (none without a model); an origin set before is gone.
    void setView(IView* view) override;

    // A camera drag: the buttons held and the modifiers choose the mode.
    virtual void drag(QMouseEvent* event);
    // Hooks of a click (a release without a drag) and of the pointer's
    // state; the base does nothing.
    virtual void UpdateSelection(QMouseEvent* event);
    virtual void ShowContextMenu(QMouseEvent* event);
    virtual void UpdateStatusLine();
    virtual bool isNonGrippableUIHit(QMouseEvent* event);

    // Since the last press the mouse went further than the click tolerance.
    bool mouseMoved() const;

private:
    // Adds or removes the navigation state of a navigation key; true when
    // the event is one.
    bool toggleNavState(QKeyEvent* event);

    Vec<2, float> m_pressPosition;
    Vec<2, float> m_lastMousePosition;
    bool m_mouseDown = false;
    bool m_moved = false;
    bool m_gizmoTookPress = false;
    float m_dotsPerInch = 96.0f;
    bool m_selectionEnabled = true;
    bool m_invertButtons = false;
    bool m_invertArrow = false;
    bool m_newButtonNavigation = false;
    bool m_linkKeysHeld = false;
    bool m_halted = false;
    ViewPoint m_viewPointAtPress;
    Navigation m_navigation;
    std::unique_ptr<CanvasNavigationSupport> m_navigationSupport;
    std::unique_ptr<LocalCSTransforms> m_localEditCS;
    int m_lastNavigationKey = -1;
};

} // namespace kvon
