#pragma once

// Callbacks of a colour picker: values are colour texts "#AARRGGBB", the
// preview of each is a swatch of its colour, sixteen fixed colours are
// offered after the recent ones, and the more button opens the colour
// dialog "Select a Color" on the current colour.
//
// Main thread only.

#include <Framework/SharedPanels/StylePreviewCallbacksBase.h>

#include <string>

namespace kvon {

class ColorPickerCallbacks : public StylePreviewCallbacksBase {
public:
    ColorPickerCallbacks(const std::string& assetName, const std::string& attributeName, bool resetAllowed);
    ~ColorPickerCallbacks() override;

    // With true the colour dialog offers transparency.
    void setUseAlphaChannel(bool use) { m_useAlphaChannel = use; }
    bool useAlphaChannel() const { return m_useAlphaChannel; }

    bool selectNewStyle(const StylePreviewControl& control, std::string& value) override;
    QIcon getIconForStyle(const std::string& value) override;
    bool isValidStyle(const std::string& value) override;
    Dom getStyles() override;
    std::string previewListStyleSheet() const override;
    bool resetAllowed() const override { return m_resetAllowed; }

private:
    bool m_resetAllowed;
    bool m_useAlphaChannel = false;
};

} // namespace kvon
