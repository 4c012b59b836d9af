/*
 * Declares a container widget that owns two drop-downs and refers to its Qt row through a
 * QPointer. Callers fill the sides by key and text, and listen to the three signals for what the
 * user does. The item methods work on the drop-downs, the label methods on the row.
 */
#pragma once

// Implementation of NavigateBar: the bar's row widget and one drop-down per
// side. Row picks and label presses become its signals; the row's buttons
// follow the number of rows on each side.

#include <UIPlatform/API/ContainerWidgetImpl.h>

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

namespace kvon::uiplatform::dropdown {
// Forward declarations are enough for the unique_ptr members here, but destroying those needs the
// full type, so the destructor is defined in the source file, where Dropdown.h is included.
class Dropdown;
class DropdownRow;
}

namespace kvon {

class NavigateBarQWidget;

class NavigateBarImpl : public ContainerWidgetImpl {
public:
    explicit NavigateBarImpl(const std::wstring& styleSheetFileName);
    ~NavigateBarImpl() override;

    QWidget* getQWidget() const override;
    QLayout* getLayout() const override;
    void onChildAdded(const WidgetPtr& child) override;
    void onParentLayoutChanged() override;

    void addLeftItem(const std::string& key, const std::string& text);
    void addRightItem(const std::string& key, const std::string& text);
    void addLeftWidgetItem(const std::shared_ptr<uiplatform::widget::Widget>& widget, const std::string& key,
                           const std::string& text);
    void addRightWidgetItem(const std::shared_ptr<uiplatform::widget::Widget>& widget, const std::string& key,
                            const std::string& text);
    std::vector<std::string> getLeftItems() const;
    std::vector<std::string> getRightItems() const;
    bool setSelectedLeftItem(const std::string& key);
    bool setSelectedRightItem(const std::string& key);
    std::shared_ptr<uiplatform::dropdown::DropdownRow> getSelectedLeftItem() const;
    std::shared_ptr<uiplatform::dropdown::DropdownRow> getSelectedRightItem() const;
    void setLeftLabelText(const std::string& text);
    void setRightLabelText(const std::string& text);
    // The drop-down stays owned by this object; the plain pointer must not be deleted or kept
    // beyond it.
    uiplatform::dropdown::Dropdown* leftDropdown() const { return m_left.get(); }
    uiplatform::dropdown::Dropdown* rightDropdown() const { return m_right.get(); }
    // Null once Qt has destroyed the row, so test it at each use.
    NavigateBarQWidget* barWidget() const;
    // Gives outside callers access to the protected updateUI, for instance after they changed rows
    // directly through leftDropdown() or rightDropdown(), which does not pass through the add
    // methods.
    void refresh() { updateUI(); }

    signals::signal<void(const uiplatform::dropdown::DropdownRow&)> leftItemSelected;
    signals::signal<void(const uiplatform::dropdown::DropdownRow&)> rightItemSelected;
    signals::signal<void(const std::string&, bool)> itemLabelPressed;

protected:
    void updateUI() override;

private:
    // A panel's Qt parent may destroy the widget before this object.
    QPointer<NavigateBarQWidget> m_widget;
    std::unique_ptr<uiplatform::dropdown::Dropdown> m_left;
    std::unique_ptr<uiplatform::dropdown::Dropdown> m_right;
    signals::connections m_subscriptions;
};

} // namespace kvon
