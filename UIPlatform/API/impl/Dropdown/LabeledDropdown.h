#pragma once

// The library's combo box: a title, the text of the selected entry and a
// button that opens an anchored drop-down of keyed entries. The selected
// key is the control's value ("selectedItemKey").

#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>

#include <functional>
#include <string>
#include <vector>

namespace kvon {
class LabeledDropdownImpl;
}

namespace kvon::uiplatform::dropdown {

class LabeledDropdown : public widget::Widget {
public:
    using Filler = std::function<void(LabeledDropdown*, const kvon::Dom&)>;

    LabeledDropdown(const std::string& title, const std::string& name, Dropdown::Style style = Dropdown::Style::Default,
                    const std::wstring& configStyleSheet = std::wstring());
    ~LabeledDropdown() override;

    std::string getType() const override;
    std::shared_ptr<Property> value() const override;
    void update(const std::function<void()>& function, bool adjustSize) override;

    void addItem(const std::string& text, const std::string& key = std::string());
    void addItem(const std::shared_ptr<widget::Widget>& widget, const std::string& text, const std::string& key);
    void clearItems();
    void setItems(const kvon::Dom& items, const Filler& filler);
    std::vector<std::string> getItems() const;
    bool hasItem(const std::string& key) const;
    // An item key as text: a view model may give its keys and value as
    // numbers (an enumeration, an angle), the dropdown keeps them as text.
    static std::string KeyText(const kvon::Dom& key);
    std::string getSelectedItemKey() const;
    bool setSelectedItemKey(const std::string& key);
    std::string getTitle() const;
    bool setTitle(const std::string& title);
    bool getEditable() const;
    bool setEditable(bool editable);
    std::shared_ptr<Property> title() const;
    std::shared_ptr<Property> selectedItemKey() const;
    std::shared_ptr<Property> editable() const;
    void setDropDownStyleSheetFileName(const std::wstring& name);

    Dropdown* getDropdown() const;
    kvon::LabeledDropdownImpl* getImpl() const;

    static widget::Widget* CreateSample();

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    signals::connection m_picked;
};

} // namespace kvon::uiplatform::dropdown
