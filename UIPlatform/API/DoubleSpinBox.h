#pragma once

// A number field (double) whose state is its properties: "editable",
// "prefix", "suffix", "decimals", "minimum", "maximum", "value" (the main
// value) and "singleStep". The number is stored when the user finishes an
// edit and it differs from "value".

#include <UIPlatform/API/SpinBoxControlBase.h>
#include <UIPlatform/API/impl/Widget/DoubleSpinBoxImpl.h>

namespace kvon::uiplatform::controls {

class DoubleSpinBox : public DecimalSpinBoxControl<SpinBoxControlBase<kvon::DoubleSpinBoxImpl, double>> {
public:
    DoubleSpinBox(double value, int decimals, double minimum, double maximum, double singleStep,
                  const std::string& name);
    ~DoubleSpinBox() override;

    std::string getType() const override;
};

} // namespace kvon::uiplatform::controls
