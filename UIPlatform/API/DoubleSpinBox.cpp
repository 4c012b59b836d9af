#include <UIPlatform/API/DoubleSpinBox.h>

namespace kvon::uiplatform::controls {

DoubleSpinBox::DoubleSpinBox(double value, int decimals, double minimum, double maximum, double singleStep,
                             const std::string& name)
    : DecimalSpinBoxControl(std::make_unique<kvon::DoubleSpinBoxImpl>())
{
    createNumberProperties(std::string(), value, decimals, minimum, maximum, singleStep, name);
}

DoubleSpinBox::~DoubleSpinBox() = default;

std::string DoubleSpinBox::getType() const
{
    return "DoubleSpinBox";
}

} // namespace kvon::uiplatform::controls
