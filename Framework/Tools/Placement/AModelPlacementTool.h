#pragma once

// Base of the tools that put something into the scene at a point picked
// with the mouse. A preview follows the cursor over the terrain; Ctrl, Shift
// and Alt with the wheel scale, lift and turn it; a double click, Return or
// Enter drops it and Escape cancels. The tools change no data: their owner
// places the thing when actionFinished arrives.
//
// Main thread only.

#include <Framework/Tools/NavToolBase.h>

#include <memory>
#include <vector>

class QPoint;

namespace kvon {

class AModelPlacementTool : public NavToolBase {
    Q_OBJECT

public:
    explicit AModelPlacementTool(QObject* parent = nullptr);
    ~AModelPlacementTool() override;

    // Builds the preview gizmos at the origin of the local edit frame.
    virtual void initModelGizmo() = 0;
    // Commits the placement values when the user drops the preview.
    virtual void placementFinished() = 0;

    bool OnKeyDown(QKeyEvent* event) override;
    bool OnMouseButtonDoubleClick(QMouseEvent* event) override;
    bool OnMousePosition(QMouseEvent* event) override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool OnMouseWheel(QWheelEvent* event) override;
    void attachView(IView* view) override;
    void detachView() override;
    bool isOneShot() override { return true; }
    std::vector<Gizmo*> AllGizmos() const override;

    // World coordinates of the last point found under the cursor.
    const Vec3d& hitPoint() const { return m_hitPoint; }
    // A point was found since the tool was attached.
    bool hasHit() const { return m_hasHit; }

    // Wheel steps of the gestures: per notch of 120, x1.2 or x0.8 in size,
    // 0.5 up or down, 4 degrees about the vertical axis.
    static constexpr double RotationPerDelta = 1.0 / 30.0; // degrees
    static constexpr double OffsetPerDelta = 1.0 / 240.0;

protected:
    void ShowContextMenu(QMouseEvent*) override {}
    // The clipboard's placement has no gestures.
    virtual bool wheelGesturesEnabled() const { return true; }

    // Hit-tests the view at the pixel; on a hit builds the preview (first
    // time) and moves it there.
    bool followCursor(const QPoint& pixel);
    void addGizmo(std::unique_ptr<Gizmo> gizmo);
    void deleteAllGizmos();
    // Whether the gizmo is still in the list.
    bool ownsGizmo(const Gizmo* gizmo) const;

    bool m_placed = false;

private:
    void finish();

    Vec3d m_hitPoint;
    bool m_hasHit = false;
    std::vector<std::unique_ptr<Gizmo>> m_gizmos;
};

} // namespace kvon
