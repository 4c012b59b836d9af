#pragma once

// Implementation of the SpinBox control: a plain spin box on "SpinBox.qss".

#include <UIPlatform/API/Qt/SpinBoxQWidget.h>
#include <UIPlatform/API/impl/Widget/SpinBoxImplBase.h>

namespace kvon {

class SpinBoxImpl : public SpinBoxImplBase<uiplatform::qt::SpinBoxQWidget, int> {
public:
    SpinBoxImpl();
    ~SpinBoxImpl() override;

    void setPrefix(const std::string& text);
    void setSuffix(const std::string& text);
};

} // namespace kvon
