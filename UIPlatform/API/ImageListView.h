#pragma once

// A small grid of image tiles, one per value of a callback handler; picking
// a tile emits valueSelected with its value ("" for the optional reset
// tile). The owner keeps the handler alive as long as the control: the
// grid holds it weakly. Call order: construct, setResetAllowed,
// setNoImageTooltip, connect, place, loadValues.

#include <UIPlatform/API/Widget.h>

#include <memory>
#include <string>

namespace kvon {
class ImageListViewImpl;
}

namespace kvon::uiplatform::controls {

class IStylePreviewControlCallbackHandler;

class ImageListView : public widget::Widget {
public:
    // An empty style sheet stands for "ImageListView.qss".
    ImageListView(const std::shared_ptr<IStylePreviewControlCallbackHandler>& handler,
                  const std::string& name = std::string(), const std::wstring& styleSheet = std::wstring(),
                  const std::wstring& configStyleSheet = std::wstring());
    ~ImageListView() override;

    std::string getType() const override;

    void loadValues();
    bool getResetAllowed() const;
    void setResetAllowed(bool allowed);

    std::shared_ptr<Property> noImageTooltip() const;
    std::string getNoImageTooltip() const;
    bool setNoImageTooltip(const std::string& toolTip);

    kvon::ImageListViewImpl* getImpl() const;

    signals::signal<void(std::string)> valueSelected;

    static widget::Widget* CreateSample();

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    static const bool RegisterSample;
};

} // namespace kvon::uiplatform::controls
