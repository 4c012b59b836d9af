#pragma once

// The picker of the roundabout stack's "Junction Type" row: the two junction
// types (the translated intersection and roundabout names), each with its
// picture from the application's intersection icons or the model's
// resources. The platform's picker flyout opens under the manage button and
// a click on a picture sets the row's value. No recently used entries are
// offered, though chosen values are recorded as with every picker.

#include <Framework/SharedPanels/StylePreviewCallbacksBase.h>

#include <Oriv_Platform/Files/PathResolver.h>

namespace kvon {

class RoundaboutStylePickerCallbacks : public StylePreviewCallbacksBase {
public:
    RoundaboutStylePickerCallbacks();
    ~RoundaboutStylePickerCallbacks() override;

    bool selectNewStyle(const StylePreviewControl& control, std::string& value) override;
    QIcon getIconForStyle(const std::string& value) override;
    bool isValidStyle(const std::string&) override { return true; }
    Dom getStyles() override;
    Dom getMruStyles() override;
    std::string assetName() const override { return "Roundabout"; }
    std::string attributeName() const override { return "Type"; }
    std::string previewListStyleSheet() const override { return "intersection/JunctionTypePreviewListView.qss"; }
    std::string dropDownStyleSheet() const override { return "stack/StackFlyout.qss"; }
    bool resetAllowed() const override { return false; }

    // The file the icon of a junction-type text is read from; empty when no root holds it.
    std::wstring iconPath(const std::string& value) const;

private:
    PathResolver m_iconPaths;
};

} // namespace kvon
