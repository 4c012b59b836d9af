#pragma once

// Asks how a camera path follows a picked road: the camera's and the
// target's offsets from the centreline, speed, direction and keyframe
// spacing. Preview shows the view at the road's start; whenever the dialog
// closes the camera goes back to where it stood before the first preview.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <Oriv_Visualization/ViewPoint.h>

#include <functional>
#include <memory>

namespace kvon {

class CameraPathFromRoadDialog : public StylizedDialog {
    Q_OBJECT

public:
    struct CameraPathFromRoadSettings {
        double cameraHorizontalOffset = 0.0;
        double cameraVerticalOffset = 0.0;
        double targetHorizontalOffset = 0.0;
        double targetVerticalOffset = 0.0;
        bool targetRelativeToRoad = true;
        double distanceTargetToCamera = 1.0;
        bool followInReverse = false;
        double speed = 0.0; // metres a second; 0: automatic
        double keyframeDensity = 0.0;
    };
    using PreviewFunction = std::function<ViewPoint(const CameraPathFromRoadSettings&, const ViewPoint&)>;

    explicit CameraPathFromRoadDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CameraPathFromRoadDialog() override;

    void setPreviewFunction(const ViewPoint& start, PreviewFunction preview);
    CameraPathFromRoadSettings cameraPathSettings() const;

public Q_SLOTS:
    void updateSettingsUI();
    void previewCamera();
    void restoreCamera();

private:
    struct Form;

    void initDefaults();
    void updateToolTips();

    PreviewFunction m_preview;
    ViewPoint m_start;
    ViewPoint m_savedCamera;
    std::shared_ptr<Form> m_form;
};

} // namespace kvon
