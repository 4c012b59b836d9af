#include <UIPlatform/API/impl/Widget/ToggleButtonImpl.h>

#include <UIPlatform/API/Qt/ToggleButtonQWidget.h>

namespace kvon {

ToggleButtonImpl::ToggleButtonImpl()
    : QtHostWidgetImpl(std::make_unique<uiplatform::qt::ToggleButtonQWidget>())
{
    setStyleSheetFileName(L"ToggleButton.qss", std::wstring());
    if (auto* button = buttonWidget())
        button->toggleButtonToggled.connect([this](bool checked) { toggleButtonToggled.emit(true, checked); });
}

ToggleButtonImpl::~ToggleButtonImpl()
{
    toggleButtonToggled.disconnect_all(false);
}

uiplatform::qt::ToggleButtonQWidget* ToggleButtonImpl::buttonWidget() const
{
    return static_cast<uiplatform::qt::ToggleButtonQWidget*>(getHostedQWidget());
}

void ToggleButtonImpl::setChecked(bool checked)
{
    if (auto* button = buttonWidget())
        button->setChecked(checked);
}

} // namespace kvon
