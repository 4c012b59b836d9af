#pragma once

// The base of the measuring tools of the 3-D view. It navigates like any
// navigation tool; a left click that ends no drag picks the point under the
// cursor into the current measurement (in the tool's local edit frame).
// The active gizmo shows the measurement in progress and follows the
// cursor; every completed measurement leaves persistent gizmos, which stay
// while the tool is attached. Space hides and shows them, Escape and
// Backspace take back a point, then the completed measurements, and Escape
// with nothing left leaves the tool; Return, Enter or a double click
// completes. A right click opens the tool's menu of the same actions.
//
// The concrete tool chooses its gizmo (createGizmoInstance), how the live
// display follows the cursor (updateActiveGizmo) and what a completed
// measurement leaves (makePersistent).
//
// The tool owns its gizmos and its context menu. Main thread only.

#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace kvon {

class AMeasurementData;
class Gizmo;

namespace api {
class HighlightingManager;
}

class MeasurementToolBase : public NavToolBase {
    Q_OBJECT

public:
    // The last hover hit; undefined: every coordinate NaN.
    struct HitResultData {
        HitResultData();
        bool isValid() const;
        Vec3d point;
        Vec3d normal;
        ObjectInfo object;
    };

    explicit MeasurementToolBase(QObject* parent = nullptr);
    ~MeasurementToolBase() override;

    void attachView(IView* view) override;
    void detachView() override;
    void setSuspended(bool suspended) override;
    void animate(double elapsed) override;
    std::vector<Gizmo*> AllGizmos() const override;

    bool OnMouseButtonDoubleClick(QMouseEvent* event) override;
    bool OnMousePosition(QMouseEvent* event) override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool OnMouseWheel(QWheelEvent* event) override;
    bool OnKeyDown(QKeyEvent* event) override;
    bool OnKeyUp(QKeyEvent* event) override;
    void OnViewCursorEnter() override;
    void OnViewCursorLeave() override;
    bool OnMove3D(const SpaceMouseEvent& event) override;

    // For the callers and tests that look at the tool.
    const std::shared_ptr<AMeasurementData>& currentMeasurement() const { return m_measurement; }
    Gizmo* activeGizmo() const { return m_activeGizmo; }
    bool measurementsVisible() const { return m_measurementsVisible; }
    bool cursorActive() const { return m_cursorActive; }
    const HitResultData& hit() const { return m_hit; }
    // The tool's menu; its actions are enabled when it opens.
    QMenu* contextMenu() const { return m_contextMenu.get(); }
    // Sets the menu's texts and states as they are when it opens.
    void prepareContextMenu();
    bool hasPersistentGizmos() const;
    // Whether the class type is highlighted under the cursor.
    static bool IsHighlightedClassType(int classType);

public Q_SLOTS:
    virtual void onUserUnitChanged();
    void togglePersistentGizmoVisibility();
    void clearPersistentGizmos();
    bool popPersistentGizmo();
    void onToolCanceled(Tool* tool);

protected:
    // The world point becomes the origin of the local edit frame; the first
    // active gizmo is made and shown.
    virtual void initialize(const Vec3d& world);
    // A new gizmo owned by the caller.
    virtual Gizmo* createGizmoInstance() const = 0;
    virtual void updateActiveGizmo() = 0;
    virtual void makePersistent() = 0;

    void ShowContextMenu(QMouseEvent* event) override;

    // Deletes the previous active gizmo; the new one joins the list.
    void registerActiveGizmo(Gizmo* gizmo);
    void addPersistentGizmo(Gizmo* gizmo);
    void setGizmosVisible(bool show, bool exceptActive);
    void destroyGizmos();
    // Leaves the active gizmo in the list as a persistent one.
    void releaseActiveGizmo() { m_activeGizmo = nullptr; }
    void setCurrentMeasurement(std::shared_ptr<AMeasurementData> measurement) { m_measurement = std::move(measurement); }
    void clearHit() { m_hit = HitResultData(); }
    void setHit(const HitResultData& hit) { m_hit = hit; }
    // The hit point in the local edit frame, widened from single precision.
    Vec3d hitLocal() const;
    // The pixel the last pointer event of the view was at.
    const Vec2f& mousePosition() const { return m_mousePosition; }
    bool doubleClicked() const { return m_doubleClicked; }
    void clearDoubleClicked() { m_doubleClicked = false; }
    // The release ends a view drag (or a press a canvas gizmo took).
    bool releaseEndsDrag() const { return mouseMoved() || gizmoTookPress(); }
    void refresh();
    // The live display through the cursor: appends the hit point (local)
    // when the measurement is not empty, the hit is valid and the point
    // differs from the last one; answers whether it did. The caller shows
    // the measurement, then takes the point back with dropCursorPoint.
    bool appendCursorPoint();
    // The release of a two-point tool: the first point through the base,
    // the second (when it differs from the first) completes, records the
    // line's length and finishes the action.
    bool twoPointMouseButtonUp(QMouseEvent* event, double& length);
    void dropCursorPoint();
    template <class GizmoType, class Data>
    void updateThroughCursor(GizmoType* gizmo, const std::shared_ptr<Data>& data)
    {
        const bool appended = appendCursorPoint();
        gizmo->update(data);
        if (appended)
            dropCursorPoint();
    }
    // A completed measurement's gizmo is shown and kept; the fresh datum
    // becomes the current measurement and the live gizmo follows it.
    void keepCompleted(Gizmo* gizmo, std::shared_ptr<AMeasurementData> fresh);

    std::vector<Gizmo*> m_gizmos;

private:
    void activate(bool on, bool allGizmos);
    bool hitWorld(const Vec<2, int>& pixel, HitResultData& out) const;
    bool doHighlighting(const HitResultData& hit) const;
    void resetHighlighting();
    void setCrossCursor();
    void restoreCursor();
    bool pointerOverView() const;
    static void showGizmo(Gizmo* gizmo, bool show);

    bool m_measurementsVisible = true;
    bool m_cursorActive = false;
    Qt::CursorShape m_cursorShape = Qt::CrossCursor;
    std::shared_ptr<api::HighlightingManager> m_highlighting;
    HitResultData m_hit;
    Gizmo* m_activeGizmo = nullptr;
    std::shared_ptr<AMeasurementData> m_measurement;
    // Owned here, not by a view: the tool outlives the views it serves.
    std::unique_ptr<QMenu> m_contextMenu;
    bool m_doubleClicked = false;
    bool m_pointerInView = false;
    bool m_cursorSet = false;
    Vec2f m_mousePosition;
};

} // namespace kvon
