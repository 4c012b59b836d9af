#pragma once

// The HUD's "Feature Density" slider ("DensitySlider.swf"): a slider from 0
// to 100. Letting go of it raises "ID_Density_Slider" with the value; the
// value that command's state last sent is shown. "setPosition" takes the
// screen point beside the edited box where the slider belongs; the panel
// shows itself at the first one. It stays in the HUD's column of panels.
//
// Main thread only.

#include <Studio/CanvasUI/HUDPanel.h>

#include <QPoint>

class QSlider;

namespace kvon {

class HUDDensitySliderPanel : public HUDPanel {
    Q_OBJECT

public:
    static const char* const PANEL;
    static const char* const COMMAND;

    explicit HUDDensitySliderPanel(FlarexMovie* movie, QWidget* parent = nullptr);
    ~HUDDensitySliderPanel() override;

    // From the command's state: no command is raised.
    void setValue(double value);
    QSlider* slider() const { return m_slider; }
    // The last point "setPosition" gave, in the view's pixels.
    QPoint boxPosition() const { return m_boxPosition; }

private:
    QSlider* m_slider = nullptr;
    QPoint m_boxPosition;
    bool m_shown = false;
};

} // namespace kvon
