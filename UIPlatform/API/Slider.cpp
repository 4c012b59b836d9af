/*
 * Ties a slider's range and position to three properties in both directions: a property write
 * reaches the slider through setWidgetValue, and a position the slider reports returns through
 * takeSliderPosition, which skips echoes of the stored whole number.
 */
#include <UIPlatform/API/Slider.h>

#include <UIPlatform/API/impl/Widget/SliderImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

// Runs during static initialisation; the constant exists so that the call can happen there.
const bool g_sliderSampleRegistered = widget::Widget::RegisterClassName(typeid(Slider), &Slider::CreateSample);

} // namespace

Slider::Slider(int minimum, int maximum, int position, const std::string& name)
    : SliderControlBase(std::make_unique<kvon::SliderImpl>())
{
    createProperty("minimum", kvon::Dom(minimum), Property::ReadWrite);
    createProperty("maximum", kvon::Dom(maximum), Property::ReadWrite);
    createProperty("sliderPosition", kvon::Dom(position), Property::ReadWrite);
    // The implementation lives as long as this control; so does this.
    getImpl()->sliderPositionChanged.connect([this](int value) { takeSliderPosition(value); });
    setName(name);
}

Slider::~Slider()
{
    // The lambda holds a bare this, so it is cut before the base part and the implementation are
    // destroyed.
    getImpl()->sliderPositionChanged.disconnect_all(false);
}

widget::Widget* Slider::CreateSample()
{
    return new Slider();
}

std::string Slider::getType() const
{
    return "Slider";
}

void Slider::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == "sliderPosition")
        getImpl()->setSliderPosition(sliderInt(value));
    else if (!setRangeWidgetValue(name, value) && !_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::controls
