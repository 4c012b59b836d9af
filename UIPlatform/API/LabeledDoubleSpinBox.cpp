/*
 * Builds a titled number field by giving the base control a new implementation object, then
 * creating the number properties from the constructor arguments.
 */
#include <UIPlatform/API/LabeledDoubleSpinBox.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

// The constant exists for its initialiser: registering the sample factory is a side effect of
// static initialisation.
const bool LabeledDoubleSpinBox::RegisterSample =
    widget::Widget::RegisterClassName(typeid(LabeledDoubleSpinBox), &LabeledDoubleSpinBox::CreateSample);

LabeledDoubleSpinBox::LabeledDoubleSpinBox(const std::string& title, double value, int decimals, double minimum,
                                           double maximum, double singleStep, const std::string& name)
    : DecimalSpinBoxControl(std::make_unique<kvon::LabeledDoubleSpinBoxImpl>())
{
    createNumberProperties(title, value, decimals, minimum, maximum, singleStep, name);
}

LabeledDoubleSpinBox::~LabeledDoubleSpinBox() = default;

widget::Widget* LabeledDoubleSpinBox::CreateSample()
{
    // Value 3.0 with 2 decimals, range 0 to 25, step 0.5.
    auto* sample = new LabeledDoubleSpinBox("Milk", 3.0, 2, 0.0, 25.0, 0.5, "sample");
    sample->setSuffix("hl");
    return sample;
}

std::string LabeledDoubleSpinBox::getType() const
{
    return "LabeledDoubleSpinBox";
}

} // namespace kvon::uiplatform::controls
