#include <UIPlatform/API/LabeledSpinBox.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

const bool LabeledSpinBox::RegisterSample =
    widget::Widget::RegisterClassName(typeid(LabeledSpinBox), &LabeledSpinBox::CreateSample);

LabeledSpinBox::LabeledSpinBox(const std::string& title, int value, int minimum, int maximum, int singleStep,
                               const std::string& name)
    : TitledSpinBoxControl(std::make_unique<kvon::LabeledSpinBoxImpl>())
{
    createNumberProperties(title, value, 0, minimum, maximum, singleStep, name);
}

LabeledSpinBox::~LabeledSpinBox() = default;

widget::Widget* LabeledSpinBox::CreateSample()
{
    auto* sample = new LabeledSpinBox("Worm density", 3, 0, 25, 1, "sample");
    sample->setSuffix(" worms/ft2");
    return sample;
}

std::string LabeledSpinBox::getType() const
{
    return "LabeledSpinBox";
}

} // namespace kvon::uiplatform::controls
