#pragma once

// Asks the user for several locations along candidate roads and waits:
// exec pushes the picker's tool and processes events until the pick is
// accepted (1, Return or Enter), finished (3, a double click or a second
// Return in the station edit), cancelled or the tool loses its view (0),
// the application announces no active view (2), or the document closes
// (0; the tool leaves the tool stack wherever it lies). exec always
// returns. promptPickStations runs a whole pick for the edit tool's road.
//
// Main thread only.

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/ConstrainedMultiStationPickerTool.h>

#include <QObject>
#include <QPointer>

#include <array>
#include <memory>
#include <vector>

class QWidget;

namespace kvon {

class KvonDocument;
class KvonView;

class ConstrainedMultiStationPicker : public QObject {
    Q_OBJECT

public:
    using PickedPoint = ConstrainedMultiStationPickerTool::PickedPoint;

    ConstrainedMultiStationPicker(const std::vector<ClassFeatureID>& roads, const LocalCSTransforms* transforms,
                                  QWidget* parent = nullptr);
    ~ConstrainedMultiStationPicker() override;

    int exec();
    int getResultCode() const { return m_result; }
    bool getPickedPoints(std::vector<PickedPoint>& points) const;
    void setBoundingAsset(const ClassFeatureID& asset);
    void setBoundingGeometry(const std::shared_ptr<GeometryBuffer>& geometry);
    void setGizmoWidth(double left, double right);
    void setTrackerColor(const std::array<float, 4>& color);
    void setTrackerShape(int shape);
    ConstrainedMultiStationPickerTool* tool() const { return m_tool.get(); }

    // False without picking when the edit tool is not current, the first
    // road is missing, or the bounding asset is no right of way (for a road
    // with a horizontal geometry); false after a cancelled pick.
    static bool promptPickStations(const ClassFeatureID& boundingAsset, const std::vector<ClassFeatureID>& roads,
                                   const LocalCSTransforms* transforms, AppLayer::InteractionContext::eEditMode mode,
                                   std::vector<PickedPoint>& points, int trackerShape,
                                   const std::array<float, 4>& trackerColor);

public Q_SLOTS:
    void onAccepted();
    void onCanceled();
    void onViewDetached();
    void onPickFinished();
    void onDocumentActivated(kvon::KvonView* view);
    void onDocumentClosing(kvon::KvonDocument* document);

private:
    void restoreOriginState();
    void releaseTool();

    QPointer<KvonView> m_view;
    std::shared_ptr<ConstrainedMultiStationPickerTool> m_tool;
    int m_result = -1;
};

} // namespace kvon
