#pragma once

// The demonstration handler of the style preview and image list samples:
// four application icons, no recent values, icons drawn 40 x 40.

#include <UIPlatform/API/IStylePreviewControlCallbackHandler.h>

#include <functional>

namespace kvon {

class SampleCallback : public uiplatform::controls::IStylePreviewControlCallbackHandler {
public:
    // `tinted` gives each icon drawn a colour of its own.
    explicit SampleCallback(bool tinted,
                            std::function<void(uiplatform::controls::StylePreviewControl&)> onAttach = {});

    bool selectNewStyle(const uiplatform::controls::StylePreviewControl& control, std::string& value) override;
    QIcon getIconForStyle(const std::string& value) override;
    void setOnManagedButtonClicked(std::shared_ptr<uiplatform::controls::StylePreviewControl> control) override;
    kvon::Dom getStyles() override;
    kvon::Dom getMruStyles() override;

private:
    bool m_tinted;
    unsigned m_drawn = 0;
    std::function<void(uiplatform::controls::StylePreviewControl&)> m_onAttach;
};

} // namespace kvon
