#include <UIPlatform/API/impl/Widget/LinkButtonImpl.h>

#include <UIPlatform/API/Qt/LinkButtonQWidget.h>

namespace kvon {

LinkButtonImpl::LinkButtonImpl() : QtHostWidgetImpl(std::make_unique<uiplatform::qt::LinkButtonQWidget>())
{
    setStyleSheetFileName(L"LinkButton.qss", std::wstring());
    linkWidget()->linkClicked.connect([this] { clicked.emit(true); });
}

LinkButtonImpl::~LinkButtonImpl()
{
    clicked.disconnect_all(false);
}

uiplatform::qt::LinkButtonQWidget* LinkButtonImpl::linkWidget() const
{
    return static_cast<uiplatform::qt::LinkButtonQWidget*>(getHostedQWidget());
}

void LinkButtonImpl::setLinkValue(const std::string& text)
{
    if (auto* widget = linkWidget())
        widget->setLinkValue(text);
}

} // namespace kvon
