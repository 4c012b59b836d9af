#pragma once

// Implementation of ImageListView: hosts the tile grid and relays the
// picked value. Once Qt has destroyed the grid the calls do nothing.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

#include <memory>
#include <string>

namespace kvon {

namespace uiplatform::qt {
class ImageListViewQWidget;
}
namespace uiplatform::controls {
class IStylePreviewControlCallbackHandler;
}

class ImageListViewImpl : public QtHostWidgetImpl {
public:
    // An empty style sheet stands for "ImageListView.qss". The grid holds
    // the handler weakly.
    ImageListViewImpl(const std::shared_ptr<uiplatform::controls::IStylePreviewControlCallbackHandler>& handler,
                      const std::wstring& styleSheetFileName, const std::wstring& configStyleSheetFileName);
    ~ImageListViewImpl() override;

    uiplatform::qt::ImageListViewQWidget* listWidget() const;

    bool getResetAllowed() const;
    void setResetAllowed(bool allowed);
    void loadValues();
    void setNoImageTooltip(const std::string& toolTip);

    signals::signal<void(std::string)> valueSelected;
};

} // namespace kvon
