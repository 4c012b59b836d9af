#pragma once

// What the two slider controls share: the "minimum", "maximum" and
// "sliderPosition" properties' accessors, the range pushed to the
// implementation, and taking a position that the slider reports.

#include <UIPlatform/API/Widget.h>

#include <memory>
#include <string>
#include <utility>

namespace kvon::uiplatform::controls {

template <typename Impl>
class SliderControlBase : public widget::Widget {
public:
    int getMinimum() const { return sliderInt(getPropertyValue("minimum")); }
    int getMaximum() const { return sliderInt(getPropertyValue("maximum")); }
    int getSliderPosition() const { return sliderInt(getPropertyValue("sliderPosition")); }
    bool setMinimum(int minimum) { return setPropertyValue("minimum", kvon::Dom(minimum)); }
    bool setMaximum(int maximum) { return setPropertyValue("maximum", kvon::Dom(maximum)); }
    bool setSliderPosition(int position) { return setPropertyValue("sliderPosition", kvon::Dom(position)); }

protected:
    explicit SliderControlBase(std::unique_ptr<Impl> impl)
        : Widget(std::move(impl))
    {
    }

    Impl* getImpl() const { return static_cast<Impl*>(Widget::getImpl()); }

    static int sliderInt(const kvon::Dom& value) { return static_cast<int>(value.asInt(0)); }

    // A position the slider reports: false when the property refused it.
    // The echo of a program write is taken as it is: the slider shows the
    // whole part of what the property holds (a bound view model may hold
    // 948.0 or 547.4), and showing it must not write it back changed.
    bool takeSliderPosition(int position)
    {
        const kvon::Dom held = getPropertyValue("sliderPosition");
        if (held.isNumber() && held.asInt(0) == position)
            return true;
        return onWidgetValueChanged("sliderPosition", kvon::Dom(position));
    }

    // "minimum" and "maximum"; false for any other name.
    bool setRangeWidgetValue(const std::string& name, const kvon::Dom& value)
    {
        if (name == "minimum")
            getImpl()->setMinimum(sliderInt(value));
        else if (name == "maximum")
            getImpl()->setMaximum(sliderInt(value));
        else
            return false;
        return true;
    }
};

} // namespace kvon::uiplatform::controls
