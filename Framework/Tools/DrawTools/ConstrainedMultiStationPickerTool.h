#pragma once

// Picks several locations along a set of candidate roads: the location
// under the cursor snaps to the nearest candidate road (inside the bounding
// geometry), a line across the right of way (or across the road, between
// the gizmo widths, without one) follows it, each click adds a location
// marked by a black line, and a mini tool bar ("SplitROWMTB") shows the
// station and takes a typed one. Return or Enter in the view accepts,
// a double click or a second Return in the edit finishes (pickFinished),
// Escape cancels. Duplicates are kept.
//
// Main thread only.

#include <Framework/Tools/DrawTools/StationPickerHighlight.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_UiComponents/MiniToolBar.h>

#include <QPointer>

#include <array>
#include <memory>
#include <tuple>
#include <vector>

namespace kvon {

class Gizmo3D;
class RightOfWayGeometry;
class StationMiniToolBarEdit;
class StationPickerGizmo;

class ConstrainedMultiStationPickerTool : public NavToolBase {
    Q_OBJECT

public:
    // The road, the offset, the point (model coordinates) and the tangent.
    using PickedPoint = std::tuple<ClassFeatureID, double, Vec3d, Vec2d>;
    struct PickedLocation {
        ClassFeatureID road;
        ModelCore::HorizLocation location; // point in model coordinates, with its elevation
    };

    ConstrainedMultiStationPickerTool(const std::vector<ClassFeatureID>& roads, const LocalCSTransforms* transforms,
                                      QObject* parent = nullptr);
    ~ConstrainedMultiStationPickerTool() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void becameActive() override;
    std::vector<Gizmo*> AllGizmos() const override;
    bool OnKeyDown(QKeyEvent* event) override;
    bool OnMouseButtonDown(QMouseEvent* event) override;
    bool OnMouseButtonDoubleClick(QMouseEvent* event) override;
    bool OnMousePosition(QMouseEvent* event) override;
    bool OnMouseButtonUp(QMouseEvent* event) override;

    // Appends the picked locations; true when the output is not empty.
    bool getPickedPoints(std::vector<PickedPoint>& points) const;
    void setBoundingAsset(const ClassFeatureID& asset);
    // The geometry in model coordinates; kept in the tool's frame.
    void setBoundingGeometry(const std::shared_ptr<GeometryBuffer>& geometry);
    void setGizmoWidth(double left, double right);
    void setTrackerColor(const std::array<float, 4>& color);
    void setTrackerShape(int shape);

    bool hasLocation() const { return m_hasLocation; }
    const ModelCore::HorizLocation& currentLocation() const { return m_currentLocation; }
    const ClassFeatureID& currentRoad() const { return m_currentRoad; }
    const std::vector<PickedLocation>& pickedLocations() const { return m_pickedLocations; }
    double widthLeft() const { return m_widthLeft; }
    double widthRight() const { return m_widthRight; }
    StationMiniToolBarEdit* stationEdit() const { return m_stationEdit; }
    MiniToolBar* toolBar() const { return m_toolBar.data(); }
    StationPickerGizmo* gizmo() const { return m_gizmo.get(); }
    int outlineUpdates() const { return m_outlineUpdates; }
    // The line across the current location (tool frame), as the tracker
    // shows it and a click marks it.
    std::vector<Vec3d> crossLine();

Q_SIGNALS:
    void pickFinished();

public Q_SLOTS:
    void updateStation();
    void onEditingFinished();

protected:
    void onStationSelected();
    void updateCurrentPoint(const Vec3d& world);
    void updateCurrentPoint(double station);
    void updatePosition(QMouseEvent* event);
    void updateTracker();
    void updateToolBar(const Vec2i& screen);
    void updateToolBarPos(const Vec2i& screen);
    bool setupToolBar();
    void showHelp();
    bool pointInBounds(const Vec3d& model) const;
    void setReferencedAssetGeometry(const GeometryBuffer& outline);

private:
    bool ensureStationMarks();
    // The bounding right of way's cut through a point (model coordinates)
    // along the plan direction n, both ends at the point's elevation.
    bool rightOfWayCut(const Vec3d& point, const Vec2d& n, Vec3d& a, Vec3d& b);

    const LocalCSTransforms* m_transforms;
    QPointer<KvonView> m_view;
    bool m_mousePressed = false, m_mouseDragged = false, m_hasLocation = false;
    double m_widthLeft = 0.0, m_widthRight = 0.0;
    std::shared_ptr<StationPickerGizmo> m_gizmo;
    StationPickerHighlight m_highlight;
    std::unique_ptr<Gizmo3D> m_stationMarks;
    std::vector<ClassFeatureID> m_roads;
    ClassFeatureID m_currentRoad;
    ModelCore::HorizLocation m_currentLocation;
    QPointer<MiniToolBar> m_toolBar;
    StationMiniToolBarEdit* m_stationEdit = nullptr; // owned by the bar
    Vec2i m_lastToolBarPos;
    int m_editFinished = 0;
    std::vector<PickedLocation> m_pickedLocations;
    std::shared_ptr<GeometryBuffer> m_boundingGeometry; // the tool's frame
    ClassFeatureID m_boundingAsset;
    // Read from the active document once, when first asked; null: none.
    std::shared_ptr<const RightOfWayGeometry> m_rightOfWay;
    bool m_rightOfWayRead = false;
    int m_outlineShapeId = -1;
    int m_outlineUpdates = 0;
};

} // namespace kvon
