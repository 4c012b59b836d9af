#pragma once

// The choices of one video export: encoder, file, frame rate, picture size
// and an optional section. The last accepted choices are remembered for the
// rest of the process (VideoExportChoices).

#include "VideoExporter.h"

#include <UIPlatform/Qt/StylizedDialog.h>

#include <QString>

#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class QToolButton;

namespace kvon {

class VideoExportDialog : public StylizedDialog {
    Q_OBJECT

public:
    // `encoders` must outlive the dialog; combo-box row i is entry i.
    VideoExportDialog(const std::vector<VideoExporter::Encoder>& encoders, QWidget* parent = nullptr);
    ~VideoExportDialog() override;

    void setFileName(const QString& path);
    void setDuration(double seconds);

    uint64_t getSelectedEncoder() const;
    QString getFileName() const;
    double getFrameRate() const;
    uint64_t getVideoWidth() const;
    uint64_t getVideoHeight() const;
    bool isSetResolution() const;
    bool isSetSection() const;
    double getStartTime() const;
    double getEndTime() const;

    // The last accepted choices, kept for the rest of the process.
    static uint64_t s_SelectedEncoder; // index in the exporter's encoder list
    static double s_FrameRate;
    static uint64_t s_VideoWidth;
    static uint64_t s_VideoHeigth;
    static bool s_SetResolution; // false: the size of the view
    static bool s_KeepAspect;

protected Q_SLOTS:
    void chooseFileName();
    void fileNameChanged();
    void encoderChanged();
    void showEncoderProperties();
    void updateUI();
    void checkAccept();
    void widthChanged(int width);
    void heightChanged(int height);

private:
    const VideoExporter::Encoder* currentEncoder() const;

    const std::vector<VideoExporter::Encoder>& m_encoders;
    double m_aspectRatio = 1.0;
    bool m_fileNameDirty = false;
    double m_duration = 0.0;

    QComboBox* m_encoder;
    QPushButton* m_properties;
    QLineEdit* m_fileName;
    QToolButton* m_browse;
    QDoubleSpinBox* m_frameRate;
    QRadioButton* m_windowResolution;
    QRadioButton* m_setResolution;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QLabel* m_resolutionLabel;
    QCheckBox* m_keepAspect;
    QFrame* m_sectionLine;
    QCheckBox* m_section;
    QLabel* m_sectionFromLabel;
    QLabel* m_sectionToLabel;
    QTimeEdit* m_sectionFrom;
    QTimeEdit* m_sectionTo;
    QPushButton* m_ok;
};

} // namespace kvon
