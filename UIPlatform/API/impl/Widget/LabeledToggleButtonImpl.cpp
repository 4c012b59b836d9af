#include <UIPlatform/API/impl/Widget/LabeledToggleButtonImpl.h>

#include <UIPlatform/API/Qt/LabeledToggleButtonQWidget.h>

#include <QVariant>

namespace kvon {

using uiplatform::qt::LabeledToggleButtonQWidget;

LabeledToggleButtonImpl::LabeledToggleButtonImpl(const std::wstring& styleSheet, const std::wstring& configStyleSheet)
    : QtHostWidgetImpl(std::make_unique<LabeledToggleButtonQWidget>())
{
    setStyleSheetFileName(styleSheet.empty() ? std::wstring(L"LabeledToggleButton.qss") : styleSheet,
                          configStyleSheet);
    if (LabeledToggleButtonQWidget* widget = toggleWidget()) {
        widget->toggleButtonToggled.connect([this](bool checked) { onStateChanged(checked); });
        onStateChanged(widget->getChecked());
        widget->toggleButtonClicked.connect([this] { toggleButtonClicked.emit(true); });
    }
}

LabeledToggleButtonImpl::~LabeledToggleButtonImpl()
{
    toggleButtonToggled.disconnect_all(false);
    toggleButtonClicked.disconnect_all(false);
}

LabeledToggleButtonQWidget* LabeledToggleButtonImpl::toggleWidget() const
{
    return static_cast<LabeledToggleButtonQWidget*>(getHostedQWidget());
}

void LabeledToggleButtonImpl::onStateChanged(bool checked)
{
    if (LabeledToggleButtonQWidget* widget = toggleWidget()) {
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->setProperty("toggleButtonChecked", checked);
        polish();
    }
    toggleButtonToggled.emit(true, checked);
}

void LabeledToggleButtonImpl::setChecked(bool checked)
{
    if (auto* widget = toggleWidget())
        widget->setChecked(checked);
}

void LabeledToggleButtonImpl::setEditable(bool editable)
{
    if (auto* widget = toggleWidget())
        widget->setEditable(editable);
}

void LabeledToggleButtonImpl::setEnabled(bool enabled)
{
    if (auto* widget = toggleWidget())
        widget->setEnabled(enabled);
}

void LabeledToggleButtonImpl::setTitle(const std::string& title)
{
    if (auto* widget = toggleWidget())
        widget->setTitle(title);
}

void LabeledToggleButtonImpl::setTooltip(const std::string& text)
{
    if (auto* widget = toggleWidget())
        widget->setTooltip(text);
}

void LabeledToggleButtonImpl::setToggleTooltip(const std::string& text, bool state)
{
    if (auto* widget = toggleWidget())
        widget->setToggleTooltip(text, state);
}

void LabeledToggleButtonImpl::setObjectName(const std::string& name)
{
    if (auto* widget = toggleWidget())
        widget->setObjectName(QString::fromStdString(name));
}

} // namespace kvon
