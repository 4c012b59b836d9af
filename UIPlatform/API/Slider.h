#pragma once

// A bare horizontal slider with the properties "minimum", "maximum" and
// "sliderPosition"; the last follows every change of the slider's value.
// It has no main value property. Main thread only.

#include <UIPlatform/API/SliderControlBase.h>

#include <string>

namespace kvon {
class SliderImpl;
}

namespace kvon::uiplatform::controls {

class Slider : public SliderControlBase<kvon::SliderImpl> {
public:
    explicit Slider(int minimum = 0, int maximum = 100, int position = 50, const std::string& name = std::string());
    ~Slider() override;

    std::string getType() const override;

    // The demonstration instance of the control registry.
    static widget::Widget* CreateSample();

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
};

} // namespace kvon::uiplatform::controls
