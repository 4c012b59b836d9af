#pragma once

// The stack's bread-crumb bar: at once the implementation object and the
// Qt row of a navigation bar. Filled from item records, it reports the key
// the user navigated to, never a selection made from outside.

#include <UIPlatform/API/Qt/NavigateBarQWidget.h>
#include <UIPlatform/API/WidgetImpl.h>

#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>

namespace kvon::uiplatform::dropdown {
class Dropdown;
}

namespace kvon {

class NavigateBarWidgetImp : public WidgetImpl, public NavigateBarQWidget {
public:
    NavigateBarWidgetImp(QWidget* parent, const std::wstring& styleSheetFileName);
    ~NavigateBarWidgetImp() override;

    QWidget* getQWidget() const override;

    // Replaces both lists: records {"key", "text", "index" 0 left / 1 right}.
    void setNavigationItems(const Dom& items);
    // A two-element array selects the left and the right key.
    void setNavigationSelection(const Dom& selection);
    void selectLeftItem(const std::string& key);
    void selectRightItem(const std::string& key);
    uiplatform::dropdown::Dropdown* leftDropdown() const { return m_left.get(); }
    uiplatform::dropdown::Dropdown* rightDropdown() const { return m_right.get(); }

    signals::signal<void(const std::string&)> navigationItemSelected;

protected:
    void updateUI() override;

private:
    void fill(uiplatform::dropdown::Dropdown& dropdown, const Dom& items, bool left);

    std::unique_ptr<uiplatform::dropdown::Dropdown> m_left;
    std::unique_ptr<uiplatform::dropdown::Dropdown> m_right;
    bool m_updating = false;
    signals::connections m_subscriptions;
};

} // namespace kvon
