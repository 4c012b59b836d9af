/*
 * Supplies the defaults and type name of the plain int field; SpinBoxControlBase does the property
 * and commit work.
 */
#include <UIPlatform/API/SpinBox.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

const bool g_spinBoxSampleRegistered = widget::Widget::RegisterClassName(typeid(SpinBox), &SpinBox::CreateSample);

} // namespace

SpinBox::SpinBox(int value, int minimum, int maximum, int singleStep, const std::string& name)
    : SpinBoxControlBase(std::make_unique<kvon::SpinBoxImpl>())
{
    // The empty title and the 0 decimals only fill the shared signature, as this control has
    // neither property.
    createNumberProperties(std::string(), value, 0, minimum, maximum, singleStep, name);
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

} // namespace kvon::uiplatform::controls
