#pragma once

// Implementation of the LabeledDoubleSpinBox control: the titled spin box on
// "LabeledSpinBox.qss".

#include <UIPlatform/API/Qt/LabeledDoubleSpinBoxQWidget.h>
#include <UIPlatform/API/impl/Widget/SpinBoxImplBase.h>

namespace kvon {

class LabeledDoubleSpinBoxImpl : public SpinBoxImplBase<uiplatform::qt::LabeledDoubleSpinBoxQWidget, double> {
public:
    LabeledDoubleSpinBoxImpl();
    ~LabeledDoubleSpinBoxImpl() override;

    void setPrefix(const std::string& text);
    void setSuffix(const std::string& text);
    void setTitle(const std::string& text);
    void setEnabled(bool enabled);
    void setEditable(bool editable);
    void setDecimals(int decimals);
};

} // namespace kvon
