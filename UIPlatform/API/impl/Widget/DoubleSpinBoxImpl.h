#pragma once

// Implementation of the DoubleSpinBox control: a plain spin box on "SpinBox.qss".

#include <UIPlatform/API/Qt/DoubleSpinBoxQWidget.h>
#include <UIPlatform/API/impl/Widget/SpinBoxImplBase.h>

namespace kvon {

class DoubleSpinBoxImpl : public SpinBoxImplBase<uiplatform::qt::DoubleSpinBoxQWidget, double> {
public:
    DoubleSpinBoxImpl();
    ~DoubleSpinBoxImpl() override;

    void setPrefix(const std::string& text);
    void setSuffix(const std::string& text);
    void setDecimals(int decimals);
};

} // namespace kvon
