#pragma once

// Implementation of Slider: hosts the bare slider on "Slider.qss", passes
// the control's setters on to it and relays its position changes. Once Qt
// has destroyed the slider the setters do nothing.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

namespace kvon {

namespace uiplatform::qt {
class SliderQWidget;
}

class SliderImpl : public QtHostWidgetImpl {
public:
    SliderImpl();
    ~SliderImpl() override;

    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void setSliderPosition(int position);

    uiplatform::qt::SliderQWidget* sliderWidget() const;

    signals::signal<void(int)> sliderPositionChanged;
};

} // namespace kvon
