#pragma once

// The storyboard player of the heads-up display ("StoryboardPlayer.swf"):
// the storyboards of the document, a play button and the time slider.
// Choosing a storyboard raises "ID_Storyboard_Change", the button
// "ID_Storyboard_Play" and letting go of the slider "ID_Storyboard_Control"
// with the time.
//
// Main thread only.

#include <Studio/CanvasUI/HUDPanel.h>

class QComboBox;
class QSlider;
class QToolButton;

namespace kvon {

class HUDStoryboardPanel : public HUDPanel {
    Q_OBJECT

public:
    explicit HUDStoryboardPanel(FlarexMovie* movie, QWidget* parent = nullptr);
    ~HUDStoryboardPanel() override;

    // Storyboard names, the current one first (listed once).
    void setStoryboards(const Dom& names);
    void setPlaying(bool playing);
    // The slider's range; the time is kept within it.
    void setRange(double minimum, double maximum, double value);
    void setTime(double time);

    QComboBox* storyboardList() const { return m_storyboards; }
    QToolButton* playButton() const { return m_play; }
    QSlider* timeSlider() const { return m_time; }

private:
    QComboBox* m_storyboards = nullptr;
    QToolButton* m_play = nullptr;
    QSlider* m_time = nullptr;
};

} // namespace kvon
