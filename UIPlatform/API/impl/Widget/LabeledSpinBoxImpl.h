#pragma once

// Implementation of the LabeledSpinBox control: the titled spin box on
// "LabeledSpinBox.qss".

#include <UIPlatform/API/Qt/LabeledSpinBoxQWidget.h>
#include <UIPlatform/API/impl/Widget/SpinBoxImplBase.h>

namespace kvon {

class LabeledSpinBoxImpl : public SpinBoxImplBase<uiplatform::qt::LabeledSpinBoxQWidget, int> {
public:
    LabeledSpinBoxImpl();
    ~LabeledSpinBoxImpl() override;

    void setPrefix(const std::string& text);
    void setSuffix(const std::string& text);
    void setTitle(const std::string& text);
    void setEnabled(bool enabled);
    void setEditable(bool editable);
};

} // namespace kvon
