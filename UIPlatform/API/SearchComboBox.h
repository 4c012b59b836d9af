#pragma once

// A search field with a drop-down of checkable entries from a shareable
// SearchComboBoxItemList. Typing narrows the entries shown; Apply writes the
// ticks back into the items, Cancel drops them. Changes of the items that
// were in the list at setData show in the drop-down at once; items added
// later show, but their changes only after the next close or setData.

#include <UIPlatform/API/SearchComboBoxItemList.h>
#include <UIPlatform/API/Widget.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {
class SearchComboBoxImpl;
}

namespace kvon::uiplatform::controls {

class SearchComboBox : public widget::Widget {
public:
    // An empty style sheet stands for "SearchComboBox.qss".
    explicit SearchComboBox(const std::string& name = std::string(), const std::wstring& styleSheet = std::wstring(),
                            const std::wstring& configStyleSheet = std::wstring(), UIObject* parent = nullptr);
    ~SearchComboBox() override;

    std::string getType() const override;

    void setData(std::shared_ptr<SearchComboBoxItemList> list);
    const std::shared_ptr<SearchComboBoxItemList>& getData() const { return m_list; }

    kvon::SearchComboBoxImpl* getImpl() const;

    // True when the user applied.
    signals::signal<void(bool)> dropdownClosed;

    static widget::Widget* CreateSample();

private:
    void resetData(bool bind);
    void createItemBindings(SearchComboBoxItem* item);
    void releaseItemBindings();
    kvon::Dom SearchComboBoxItemToDom(const SearchComboBoxItem& item) const;
    void updateDataWithDom(const kvon::Dom& entry) const;
    void onDropdownClosed(bool applied);

    std::shared_ptr<SearchComboBoxItemList> m_list;
    signals::connections m_listConnections;
    std::vector<std::weak_ptr<Property>> m_boundProperties;
    bool m_destroying = false;
};

} // namespace kvon::uiplatform::controls
