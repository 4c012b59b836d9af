#pragma once

// Picks one station on a road, modally: exec pushes the picker's tool and
// processes events until the tool finishes (1), is cancelled or loses its
// view (0), the application announces no active view (2), or the document
// closes (0, the tool taken off the tool stack). exec always returns. The
// tool draws a line across the road at the station under the cursor and,
// once an anchor is set, the band between the anchor and the cursor.
//
// Main thread only.

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QWidget;

namespace kvon {

class Dom;
class KvonDocument;
class KvonView;
class LocalCSTransforms;
class StationPickerGizmo;

namespace ModelCore {
class IRoadModel;
}

class ConstrainedStationPickerTool : public NavToolBase {
public:
    ConstrainedStationPickerTool(const ClassFeatureID& road, const LocalCSTransforms* transforms,
                                 QObject* parent = nullptr, bool markerOnly = false);
    ~ConstrainedStationPickerTool() override;

    std::vector<Gizmo*> AllGizmos() const override;
    bool OnKeyDown(QKeyEvent* event) override;
    bool OnMouseButtonDown(QMouseEvent* event) override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool OnMousePosition(QMouseEvent* event) override;

    void setGizmoWidth(double left, double right);
    void setRubberBandFromStation(double station);
    // False without a location; the station and offset (metres) otherwise.
    bool getPickedStationOffset(double& station, double& offset) const;
    StationPickerGizmo* gizmo() const { return m_gizmo.get(); }
    const std::shared_ptr<ModelCore::IRoadModel> getMyRoadModel() const;

protected:
    void updatePosition(QMouseEvent* event);
    void drawGraphics();
    void updateAnchorPoint();
    void showHelp();
    std::shared_ptr<const ModelCore::IHorizGeomInfo> getMyHorizInfo() const;

private:
    // The location under a world point, its point in the tool's frame.
    bool locate(const Vec3d& world, ModelCore::HorizLocation& location) const;
    std::vector<Vec3d> crossLine(ModelCore::HorizLocation& location, double from, double to) const;

    std::weak_ptr<ModelCore::IRoadModel> m_road;
    const LocalCSTransforms* m_transforms;
    QPointer<KvonView> m_view;
    bool m_mousePressed = false, m_mouseDragged = false, m_hasLocation = false, m_hasAnchor = false;
    double m_widthLeft = 0.0, m_widthRight = 0.0;
    bool m_markerOnly;
    std::shared_ptr<StationPickerGizmo> m_gizmo;
    ModelCore::HorizLocation m_currentLocation;
    ModelCore::HorizLocation m_anchorLocation;
    std::vector<Vec3d> m_anchorLine;
    // Points along the road's edges at the two widths (the tool's frame).
    std::vector<Vec3d> m_leftEdge, m_rightEdge;
};

class ConstrainedStationPicker : public QObject {
    Q_OBJECT

public:
    ConstrainedStationPicker(const ClassFeatureID& road, const LocalCSTransforms* transforms, QWidget* parent = nullptr,
                             bool markerOnly = false);
    ~ConstrainedStationPicker() override;

    int exec();
    bool getPickedStationOffset(double& station, double& offset) const;
    void setGizmoWidth(double left, double right);
    void setRubberBandFromStation(double station);
    ConstrainedStationPickerTool* tool() const { return m_tool.get(); }

    // A start and an end station (swapped into order), with a band after the
    // first pick; false when cancelled or nothing to pick on.
    static bool promptAddZone(const ClassFeatureID& road, AppLayer::InteractionContext::eEditMode mode, const Dom& zone,
                              double& start, double& end);
    static bool promptSplitZone(const ClassFeatureID& road, AppLayer::InteractionContext::eEditMode mode, const Dom& zone,
                                double& station, bool markerOnly);

public Q_SLOTS:
    void onAccepted();
    void onCanceled();
    void onViewDetached();

protected Q_SLOTS:
    void onDocumentActivated(kvon::KvonView* view);
    void onDocumentClosing(kvon::KvonDocument* document);

private:
    void releaseTool();

    QPointer<KvonView> m_view;
    std::shared_ptr<ConstrainedStationPickerTool> m_tool;
    int m_result = -1;
};

} // namespace kvon
