#pragma once

// A titled number field (int) whose state is its properties: "editable",
// "enabled", "title", "prefix", "suffix", "minimum", "maximum", "value" (the
// main value) and "singleStep". The number is stored when the user finishes
// an edit and it differs from "value".

#include <UIPlatform/API/SpinBoxControlBase.h>
#include <UIPlatform/API/impl/Widget/LabeledSpinBoxImpl.h>

namespace kvon::uiplatform::controls {

class LabeledSpinBox : public TitledSpinBoxControl<SpinBoxControlBase<kvon::LabeledSpinBoxImpl, int>> {
public:
    LabeledSpinBox(const std::string& title, int value, int minimum, int maximum, int singleStep,
                   const std::string& name);
    ~LabeledSpinBox() override;

    std::string getType() const override;

    static widget::Widget* CreateSample();

private:
    static const bool RegisterSample;
};

} // namespace kvon::uiplatform::controls
