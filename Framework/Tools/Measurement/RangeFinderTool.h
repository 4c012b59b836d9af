#pragma once

// The range finder: a cross-hair on the heads-up display follows the
// pointer and reads, for the point under it, the distance from the viewer,
// its altitude above the terrain, the compass heading and the inclination
// of the line of sight. A left click or R stores the reading in the view as
// a line from the viewer to the target with its label; T hides and shows
// the stored readings.
//
// Main thread only.

#include <Framework/Tools/Measurement/MeasurementToolBase.h>

namespace kvon {

class RangeFinderTool : public MeasurementToolBase {
    Q_OBJECT

public:
    explicit RangeFinderTool(QObject* parent = nullptr);
    ~RangeFinderTool() override;

    void attachView(IView* view) override;
    void detachView() override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool OnKeyDown(QKeyEvent* event) override;

    // The height of `point` above the terrain below it (negative below the
    // ground); 0 where no terrain is found.
    static double AltitudeAboveTerrain(const ICanvas& canvas, const Vec3d& point);

public Q_SLOTS:
    void onUserUnitChanged() override;

protected:
    Gizmo* createGizmoInstance() const override;
    void updateActiveGizmo() override;
    void makePersistent() override;
};

} // namespace kvon
