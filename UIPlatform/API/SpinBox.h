#pragma once

// A number field (int) whose state is its properties: "editable", "prefix",
// "suffix", "minimum", "maximum", "value" (the main value) and "singleStep".
// The number is stored when the user finishes an edit and it differs from
// "value".

#include <UIPlatform/API/SpinBoxControlBase.h>
#include <UIPlatform/API/impl/Widget/SpinBoxImpl.h>

namespace kvon::uiplatform::controls {

class SpinBox : public SpinBoxControlBase<kvon::SpinBoxImpl, int> {
public:
    explicit SpinBox(int value = 50, int minimum = 0, int maximum = 100, int singleStep = 1,
                     const std::string& name = std::string());
    ~SpinBox() override;

    std::string getType() const override;

    static widget::Widget* CreateSample();
};

} // namespace kvon::uiplatform::controls
