#include <UIPlatform/API/impl/Widget/StylePreviewControlImpl.h>

#include <UIPlatform/API/IStylePreviewControlCallbackHandler.h>
#include <UIPlatform/API/Qt/StylePreviewControlQWidget.h>

namespace kvon {

StylePreviewControlImpl::StylePreviewControlImpl(std::shared_ptr<Handler> handler,
                                                 const std::wstring& styleSheetFileName,
                                                 const std::wstring& configStyleSheetFileName)
    : QtHostWidgetImpl(std::make_unique<uiplatform::qt::StylePreviewControlQWidget>())
    , m_handler(std::move(handler))
{
    setStyleSheetFileName(styleSheetFileName.empty() ? std::wstring(L"StylePreviewControl.qss") : styleSheetFileName,
                          configStyleSheetFileName);
    // The widget's signal ends with it, and it never outlives this object.
    previewWidget()->manageButtonClicked.connect([this](bool checked) { manageButtonClicked.emit(true, checked); });
}

StylePreviewControlImpl::~StylePreviewControlImpl()
{
    manageButtonClicked.disconnect_all(false);
}

uiplatform::qt::StylePreviewControlQWidget* StylePreviewControlImpl::previewWidget() const
{
    return static_cast<uiplatform::qt::StylePreviewControlQWidget*>(getHostedQWidget());
}

QIcon StylePreviewControlImpl::getLinkImage() const
{
    auto* widget = previewWidget();
    return widget ? widget->getLinkImage() : QIcon();
}

std::string StylePreviewControlImpl::getLinkText() const
{
    auto* widget = previewWidget();
    return widget ? widget->getLinkText() : std::string();
}

BBox<2, int> StylePreviewControlImpl::getManageButtonBounds() const
{
    auto* widget = previewWidget();
    return widget ? widget->getManageButtonBounds() : BBox<2, int>();
}

bool StylePreviewControlImpl::isValueVisible() const
{
    auto* widget = previewWidget();
    return widget && widget->isValueVisible();
}

void StylePreviewControlImpl::setTitle(const std::string& title)
{
    if (auto* widget = previewWidget())
        widget->setTitle(title);
}

void StylePreviewControlImpl::setValue(const kvon::Dom& value)
{
    auto* widget = previewWidget();
    if (!widget)
        return;
    widget->setValue(value);
    const QIcon image = m_handler ? m_handler->getIconForStyle(value.isString() ? value.asString() : std::string())
                                  : QIcon();
    // The handler may have run anything; the widget may be gone now.
    widget = previewWidget();
    if (!widget)
        return;
    widget->setLinkImage(image);
    if (image.isNull())
        polish();
}

void StylePreviewControlImpl::setLinkImage(const QIcon& icon)
{
    if (auto* widget = previewWidget())
        widget->setLinkImage(icon);
}

void StylePreviewControlImpl::setLinkText(const std::string& text)
{
    if (auto* widget = previewWidget())
        widget->setLinkText(text);
}

void StylePreviewControlImpl::setManageButtonChecked(bool checked)
{
    if (auto* widget = previewWidget())
        widget->setManageButtonChecked(checked);
}

void StylePreviewControlImpl::setManageButtonToolTip(const std::string& toolTip)
{
    if (auto* widget = previewWidget())
        widget->setManageButtonToolTip(toolTip);
}

void StylePreviewControlImpl::setNoImageTitle(const std::string& title)
{
    if (auto* widget = previewWidget())
        widget->setNoImageTitle(title);
}

void StylePreviewControlImpl::setNoImageTooltip(const std::string& toolTip)
{
    if (auto* widget = previewWidget())
        widget->setNoImageTooltip(toolTip);
}

void StylePreviewControlImpl::setVariousValuesImageTitle(const std::string& title)
{
    if (auto* widget = previewWidget())
        widget->setVariousValuesImageTitle(title);
}

void StylePreviewControlImpl::setVariousValuesImageTooltip(const std::string& toolTip)
{
    if (auto* widget = previewWidget())
        widget->setVariousValuesImageTooltip(toolTip);
}

void StylePreviewControlImpl::setEditable(bool editable)
{
    if (auto* widget = previewWidget())
        widget->setEditable(editable);
}

void StylePreviewControlImpl::setEnabled(bool enabled)
{
    if (auto* widget = previewWidget())
        widget->setEnabled(enabled);
}

void StylePreviewControlImpl::setValueVisible(bool visible)
{
    if (auto* widget = previewWidget())
        widget->setValueVisible(visible);
}

bool StylePreviewControlImpl::setToolTip(const std::string& text)
{
    auto* widget = previewWidget();
    if (text.empty() || !widget)
        return false;
    return _setToolTip(text, widget);
}

} // namespace kvon
