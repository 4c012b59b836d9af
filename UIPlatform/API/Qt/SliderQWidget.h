#pragma once

// The Qt side of the bare slider: a horizontal QSlider that reports each
// change of its value. No meta-object or object name of its own: its style
// sheet selects on the QSlider type.

#include <signals.h>

#include <QSlider>

namespace kvon::uiplatform::widget {
class UIObject;
}

namespace kvon::uiplatform::qt {

class SliderQWidget : public QSlider {
    Q_OBJECT

public:
    // The owner is not used; the slider has no parent.
    explicit SliderQWidget(widget::UIObject* owner = nullptr);
    ~SliderQWidget() override;

    int getMinimum() const;
    int getMaximum() const;
    int getSliderPosition() const;
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void setSliderPosition(int position);

    signals::signal<void(int)> sliderPositionChanged;
};

} // namespace kvon::uiplatform::qt
