#pragma once

// A titled number field (double) whose state is its properties: "editable",
// "enabled", "title", "prefix", "suffix", "decimals", "minimum", "maximum",
// "value" (the main value) and "singleStep". The number is stored when the
// user finishes an edit and it differs from "value".

#include <UIPlatform/API/SpinBoxControlBase.h>
#include <UIPlatform/API/impl/Widget/LabeledDoubleSpinBoxImpl.h>

namespace kvon::uiplatform::controls {

class LabeledDoubleSpinBox
    : public DecimalSpinBoxControl<TitledSpinBoxControl<SpinBoxControlBase<kvon::LabeledDoubleSpinBoxImpl, double>>> {
public:
    LabeledDoubleSpinBox(const std::string& title, double value, int decimals, double minimum, double maximum,
                         double singleStep, const std::string& name);
    ~LabeledDoubleSpinBox() override;

    std::string getType() const override;

    static widget::Widget* CreateSample();

private:
    static const bool RegisterSample;
};

} // namespace kvon::uiplatform::controls
