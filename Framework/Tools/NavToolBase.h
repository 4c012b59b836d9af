#pragma once

// The tool from which the interactive tools derive: it moves the camera of
// the view it is attached to. Mouse drags, the wheel, keys held down and the
// 3-D mouse drive the tool's Navigation (the camera arithmetic); this class
// decides which input means which navigation state or drag mode. It also
// hit-tests the view's canvas, the terrain and a level plane, and keeps the
// local edit frame in which derived tools and their gizmos work.
//
// A click selects the feature under the cursor (Control toggles), a right
// click opens the selection menu, resting the mouse over a feature shows its
// tooltip after ToolTipDelayMs, and while links are enabled a feature's
// link shows as a pointing hand and opens on a double click (only web and
// mail addresses and files of the model; see FeatureHyperlink.h).
//
// Main thread only.

#include <Framework/Tools/Tool.h>

#include <Framework/Signals/signals.h>

#include <Oriv_Navigation/Navigation.h>
#include <Oriv_VisAPI/MouseEvent.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/HitTestFilter.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace kvon {

namespace AppLayer {
class InteractionContext;
}

class BrivoGraphicsContext;
class GeometryBuffer;
class CanvasNavigationSupport;
class Gizmo;
class ICanvas;
class KvonView;
class LocalCS;
class LocalCSTransforms;
class SelectionSet;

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
    // Goes on from the camera where someone else left it, keeping the keys
    // and drag held.
    void followCamera();

    // The document view; null when detached or attached to another kind of view.
    KvonView* View() const;
    // The interaction context of the view's document; null without either.
    AppLayer::InteractionContext* interactionContext() const;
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
    // The plan-view test every tool, gizmo and handler uses, on a polar
    // angle in radians; a NaN angle counts as a plan view.
    static bool isPlanViewPhi(double phi);
    void getHrzVrtDisplayPhi(float& horizontal, float& vertical) const;

    // The flag becomes `enable` and the user being allowed to edit the
    // model; the view's hover tracking follows it.
    void EnableSelection(bool enable);
    virtual bool SelectionEnabled() const;
    // Links show and open while Control and Shift are held, else as the
    // document view says; tooltips as the document view says.
    virtual bool linksEnabled() const;
    virtual bool toolTipsEnabled() const;
    // The sticky tooltip of the object (nothing for an invalid one).
    void ShowStickyTip(const ObjectInfo& object);
    // Selecting one bridge part (or a bridge) shows that bridge's clearance
    // envelope through the document's bridge reactors; anything else hides it.
    void ProcessClearanceEnvelopeVisibility(const ObjectInfo& object);

    // The help text shown, centred over the view, from the next attach
    // until the first mouse press.
    void setInitialHelpText(const QString& text);
    QString initialHelpText() const { return m_initialHelpText; }
    // The label showing it; null while none is shown.
    QLabel* helpLabel() const;
    void attachView(IView* view) override;
    void detachView() override;
    // The hovered feature's link; empty when none or links are off.
    QString hyperlink() const { return m_hyperlink; }
    ObjectInfo hoveredObject() const { return m_hoveredObject; }
    // The mouse rests this long over a feature before its tooltip shows.
    static constexpr int ToolTipDelayMs = 1000;
    const QTimer& toolTipTimer() const { return m_tooltipTimer; }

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
    // Point `index` of a buffer in the local edit frame, into `out`: a 3-D
    // point as it is; a 2-D one gets the height of the ground under it
    // (false, its z kept, where no ground is found or there is no point).
    bool getVertexOnTerrain(const GeometryBuffer& buffer, size_t index, Vec<3, double>& out) const;
    // The pixel (x, y) and depth of a point of the local edit frame.
    Vec<3, double> localEdit2Screen_D(const Vec<3, double>& local) const;

    // The tool's own gizmos, in the order added. They see the tool's mouse
    // and key input before the navigation does, get a frame step in animate
    // and are deleted once they report themselves finished, when the view
    // goes away or with the tool.
    std::vector<Gizmo*> AllGizmos() const override;
    // Takes ownership; null and gizmos already there are ignored.
    void addGizmo(Gizmo* gizmo);
    // Deletes the gizmo; false when it is not one of the tool's.
    bool removeGizmo(Gizmo* gizmo);

    // The record the gizmos take, filled from a Qt mouse event.
    static MouseEvent ConvertToKvonMouseEvent(QMouseEvent* event);

    // --- Input ---
    bool OnMouseButtonDown(QMouseEvent* event) override;
    // Opens the hovered feature's link while links are enabled.
    bool OnMouseButtonDoubleClick(QMouseEvent* event) override;
    bool OnMousePosition(QMouseEvent* event) override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool OnMouseWheel(QWheelEvent* event) override;
    bool OnKeyDown(QKeyEvent* event) override;
    bool OnKeyUp(QKeyEvent* event) override;
    void OnViewLostFocus() override;
    void OnViewCursorEnter() override;
    void OnViewCursorLeave() override;
    bool OnMove3D(const SpaceMouseEvent& event) override;

public Q_SLOTS:
    virtual void OnSelectionWillChange();
    // Asks for a frame; an empty selection ends the first selection gadget.
    virtual void OnSelectionChanged();

    // Bit 0 locks the camera above ground, bit 1 swaps the left and right
    // drags, bit 4 swaps the arrow keys with W, A, S and D.
    void OnNavigationFlagsChanged(int flags);

    // The last press hit a UI element over the view (the content browser):
    // its release neither selects nor opens a menu.
    void setUiHit() { m_uiHit = true; }
    bool uiHit() const { return m_uiHit; }

protected:
    // The tool's own gizmos (see AllGizmos); derived tools share the list.
    std::vector<Gizmo*> m_gizmos;

    // Starts navigating afresh from the canvas's current camera.
    void initializeViewParams(bool force);

    // The tool has a local edit frame and it has an origin.
    bool localEditCSInitialized() const;
    // The world point becomes the origin of the local edit frame; nothing
    // without a frame.
    void initLocalEditCS(const Vec<3, double>& world);
    // Places the local edit frame at the centre of a region given in the
    // model's coordinates (height 0), through the globe for an earth-centred
    // scene.
    void InitCoordinateSystems(const BBox<2, double>& region);
    void clearLocalEditCS();

    // A document view gives the tool a new local edit frame for its model
    // (none without a model); an origin set before is gone.
    void setView(IView* view) override;

    // A camera drag: the buttons held and the modifiers choose the mode.
    virtual void drag(QMouseEvent* event);
    // A click (a release without a drag): the left button selects what is
    // under it (Control toggles), the right one opens the selection menu.
    virtual void UpdateSelection(QMouseEvent* event);
    virtual void ShowContextMenu(QMouseEvent* event);
    // The coordinate under the cursor on the document view's status line.
    virtual void UpdateStatusLine();
    // "X: .. Y: .. Z: .. unit" for a cursor coordinate of `view`: plan
    // decimals of the user's coordinate system (degrees marked), the height
    // at the length unit's precision.
    static std::string CursorCoordinateText(const KvonView& view, const Vec3d& coordinate, const std::string& unit);
    // The selection set of the document view's document; null without.
    std::shared_ptr<SelectionSet> GetSelectionSet() const;
    virtual bool isNonGrippableUIHit(QMouseEvent* event);
    // The pointer is over one of the tool's gizmos.
    bool MouseOverUI(QMouseEvent* event);

    // Since the last press the mouse went further than the click tolerance.
    bool mouseMoved() const;
    // One of the tool's gizmos took the last press.
    bool gizmoTookPress() const { return m_gizmoTookPress; }
    // Forgets the press (for tools that handle their releases themselves).
    void resetPressState();
    // The next click is the user's own, even if the view was entered while
    // the window was inactive.
    void ignoreFocusClick() { m_focusClickPending = false; }

protected Q_SLOTS:
    // The delayed hover tooltip.
    void ShowToolTip();

private:
    // Adds or removes the navigation state of a navigation key; true when
    // the event is one.
    bool toggleNavState(QKeyEvent* event);
    // Hovered feature, link cursor and tooltip timer after a move.
    void updateHover(QMouseEvent* event);
    // The feature the user points at: the hit's parent feature, or the
    // constrained definition of a road that belongs to one.
    ObjectInfo pointedFeature(const Vec<2, int>& pixel) const;
    void setSelectionFlag(bool enabled);
    void deleteGizmos();
    void connectDocument();

    Vec<2, float> m_pressPosition;
    Vec<2, float> m_lastMousePosition;
    bool m_mouseDown = false;
    bool m_moved = false;
    bool m_gizmoTookPress = false;
    bool m_uiHit = false;
    float m_dotsPerInch = 96.0f;
    bool m_selectionEnabled = true;
    // EnableSelection(false) was called: the editing check no longer turns it on.
    bool m_selectionSwitchedOff = false;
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
    bool m_focusClickPending = false;
    bool m_linksWereEnabled = false;
    ObjectInfo m_hoveredObject;
    QString m_hyperlink;
    QTimer m_tooltipTimer;
    Vec<2, float> m_tooltipPosition;
    std::vector<signals::connection> m_subscriptions;
    QMetaObject::Connection m_selectionConnection;
    QMetaObject::Connection m_selectionWillChangeConnection;
    QString m_initialHelpText;
    QPointer<QLabel> m_helpLabel;
    int m_cachedUnit = 49; // the platform's "no unit"
    std::string m_unitText;
};

} // namespace kvon
