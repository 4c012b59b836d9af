#pragma once

// The drop-down under the manage button of a style preview control: a grid
// of the handler's values (led by a clear tile when reset is allowed) and,
// when "buttonText" is set, a more button that hands the choice to the
// handler. It opens when the manage button is checked, refills on every
// opening, and writes the choice into the preview control, which it never
// keeps alive.

#include <UIPlatform/API/impl/Dropdown/Flyout.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon::uiplatform::controls {

class StylePreviewControl;

class StylePickerFlyout : public dropdown::Flyout {
public:
    // An empty drop-down style sheet stands for "StyleManagementDropdown.qss".
    StylePickerFlyout(const std::shared_ptr<StylePreviewControl>& previewControl,
                      const std::wstring& previewListStyleSheet, const std::wstring& dropdownStyleSheet,
                      bool resetAllowed);
    ~StylePickerFlyout() override;

    std::shared_ptr<Property> buttonText() const;
    std::shared_ptr<Property> buttonTooltip() const;
    std::shared_ptr<Property> noImageTooltip() const;

    // An empty value counts only when reset is allowed.
    virtual void updateSelectedItem(const std::string& value);

    // The value the user picked in the grid (not from the more button).
    signals::signal<void(std::string)> itemSelected;

private:
    void onItemSelected(std::string value);
    void prepareFlyout();
    void onManageButtonToggled(bool checked);
    void onMoreClicked();
    void dropConnections(bool wait);

    std::wstring m_previewListStyleSheet;
    bool m_resetAllowed;
    std::weak_ptr<StylePreviewControl> m_previewControl;
    std::vector<signals::connection> m_connections;
};

} // namespace kvon::uiplatform::controls
