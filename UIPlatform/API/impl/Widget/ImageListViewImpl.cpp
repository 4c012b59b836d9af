/*
 * Puts a grid of selectable values behind the control's interface. The handler goes straight to
 * the grid, requests such as loading or resetting are forwarded to it, and a picked value travels
 * back through valueSelected. No selection or value is kept here.
 */
#include <UIPlatform/API/impl/Widget/ImageListViewImpl.h>

#include <UIPlatform/API/Qt/ImageListViewQWidget.h>

namespace kvon {

ImageListViewImpl::ImageListViewImpl(
    const std::shared_ptr<uiplatform::controls::IStylePreviewControlCallbackHandler>& handler,
    const std::wstring& styleSheetFileName, const std::wstring& configStyleSheetFileName)
    : QtHostWidgetImpl(std::make_unique<uiplatform::qt::ImageListViewQWidget>(handler))
{
    // Only the main sheet has a default: with two empty names the grid gets "ImageListView.qss"
    // and an empty config sheet.
    setStyleSheetFileName(styleSheetFileName.empty() ? std::wstring(L"ImageListView.qss") : styleSheetFileName,
                          configStyleSheetFileName);
    // The grid's signal ends with it, and it never outlives this object.
    listWidget()->valueSelected.connect([this](const std::string& value) { valueSelected.emit(true, value); });
}

ImageListViewImpl::~ImageListViewImpl()
{
    valueSelected.disconnect_all(false);
}

uiplatform::qt::ImageListViewQWidget* ImageListViewImpl::listWidget() const
{
    return static_cast<uiplatform::qt::ImageListViewQWidget*>(getHostedQWidget());
}

bool ImageListViewImpl::getResetAllowed() const
{
    auto* widget = listWidget();
    // Without a grid the answer is false, the same as when resetting is not allowed.
    return widget && widget->resetAllowed();
}

void ImageListViewImpl::setResetAllowed(bool allowed)
{
    if (auto* widget = listWidget())
        widget->setResetAllowed(allowed);
}

// The constructor does not call this, so the owner decides when to ask for the values.
void ImageListViewImpl::loadValues()
{
    if (auto* widget = listWidget())
        widget->loadValues();
}

void ImageListViewImpl::setNoImageTooltip(const std::string& toolTip)
{
    if (auto* widget = listWidget())
        widget->setNoImageTooltip(toolTip);
}

} // namespace kvon
