#include <UIPlatform/API/SpinBox.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

const bool g_spinBoxSampleRegistered = widget::Widget::RegisterClassName(typeid(SpinBox), &SpinBox::CreateSample);

} // namespace

SpinBox::SpinBox(int value, int minimum, int maximum, int singleStep, const std::string& name)
    : SpinBoxControlBase(std::make_unique<kvon::SpinBoxImpl>())
{
    createProperty("editable", kvon::Dom(true), Property::ReadWrite);
    createProperty("prefix", Property::ReadWrite);
    createProperty("suffix", Property::ReadWrite);
    createProperty("minimum", kvon::Dom(minimum), Property::ReadWrite);
    createProperty("maximum", kvon::Dom(maximum), Property::ReadWrite);
    createProperty("value", kvon::Dom(value), Property::ReadWrite);
    createProperty("singleStep", kvon::Dom(singleStep), Property::ReadWrite);
    connectCommits();
    setName(name);
}

SpinBox::~SpinBox() = default;

widget::Widget* SpinBox::CreateSample()
{
    return new SpinBox();
}

std::string SpinBox::getType() const
{
    return "SpinBox";
}

void SpinBox::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (!setCommonWidgetValue(name, value) && !_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::controls
