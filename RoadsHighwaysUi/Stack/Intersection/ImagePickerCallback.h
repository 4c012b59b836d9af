#pragma once

// Base of the intersection stack's image pickers: a fixed list of named
// pictures, looked up in the application's icon and picture folders and the
// model's own resources. No recently used entries are offered.

#include <Framework/SharedPanels/StylePreviewCallbacksBase.h>

#include <Oriv_Platform/Files/PathResolver.h>

#include <string>
#include <utility>
#include <vector>

namespace kvon::Stack::Intersection {

class ImagePickerCallback : public StylePreviewCallbacksBase {
public:
    ImagePickerCallback();
    ~ImagePickerCallback() override;

    bool selectNewStyle(const StylePreviewControl& control, std::string& value) override;
    QIcon getIconForStyle(const std::string& value) override;
    Dom getStyles() override;
    Dom getMruStyles() override;
    std::string assetName() const override = 0;
    std::string attributeName() const override { return "Part"; }
    std::string dropDownStyleSheet() const override { return "stack/StackFlyout.qss"; }
    bool resetAllowed() const override { return false; }
    std::string variousValuesImageTitle() const override { return {}; }
    std::string variousValuesImageTooltip() const override { return {}; }

    // (name, image path) in display order.
    const std::vector<std::pair<std::string, std::string>>& entries() const { return m_entries; }
    virtual void populateImages() = 0;

protected:
    const PathResolver& searchPath() const { return m_searchPath; }
    std::vector<std::pair<std::string, std::string>> m_entries;

private:
    PathResolver m_searchPath;
};

} // namespace kvon::Stack::Intersection
