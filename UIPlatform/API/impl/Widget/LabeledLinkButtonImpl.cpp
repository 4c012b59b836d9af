#include <UIPlatform/API/impl/Widget/LabeledLinkButtonImpl.h>

#include <UIPlatform/API/Qt/LabeledLinkButtonQWidget.h>

namespace kvon {

LabeledLinkButtonImpl::LabeledLinkButtonImpl()
    : QtHostWidgetImpl(std::make_unique<uiplatform::qt::LabeledLinkButtonQWidget>())
{
    setStyleSheetFileName(L"LabeledLinkButton.qss", std::wstring());
    labeledWidget()->linkClicked.connect([this] { clicked.emit(true); });
}

LabeledLinkButtonImpl::~LabeledLinkButtonImpl()
{
    clicked.disconnect_all(false);
}

uiplatform::qt::LabeledLinkButtonQWidget* LabeledLinkButtonImpl::labeledWidget() const
{
    return static_cast<uiplatform::qt::LabeledLinkButtonQWidget*>(getHostedQWidget());
}

void LabeledLinkButtonImpl::setTitle(const std::string& title)
{
    if (auto* widget = labeledWidget())
        widget->setTitle(title);
}

void LabeledLinkButtonImpl::setLinkText(const std::string& text)
{
    if (auto* widget = labeledWidget())
        widget->setLinkText(text);
}

void LabeledLinkButtonImpl::setEnabled(bool enabled)
{
    if (auto* widget = labeledWidget())
        widget->setEnabled(enabled);
}

bool LabeledLinkButtonImpl::setToolTip(const std::string& text)
{
    auto* widget = labeledWidget();
    if (text.empty() || !widget)
        return false;
    _setToolTip(text, widget);
    return true;
}

} // namespace kvon
