#pragma once

// Qt side of the SearchComboBox control: the search field of SearchBoxImpl
// with the drop-down of checkable items under it. Focus or the pop-up
// button opens the drop-down; Apply, Cancel, the pop-up button or focus
// leaving the field closes it and empties the search text.

#include <UIPlatform/API/impl/Widget/SearchBoxImpl.h>

#include <Oriv_Json/Dom.h>

#include <QPointer>

namespace kvon {

namespace uiplatform {
class SearchDropdownQWidget;
}

class SearchComboBoxImpl : public SearchBoxImpl {
public:
    // An empty style sheet stands for "SearchComboBox.qss".
    SearchComboBoxImpl(const std::wstring& styleSheetFileName, const std::wstring& configStyleSheetFileName);
    ~SearchComboBoxImpl() override;

    void showDropdown();
    void hideDropdown(bool accepted);

    void setItems(const kvon::Dom& items);
    void addItem(const kvon::Dom& item);
    void removeItem(const std::string& id);
    kvon::Dom getItems() const;
    void setItemChecked(const std::string& id, bool checked);
    void setItemDisplayName(const std::string& id, const std::string& displayName);
    void setItemEnabled(const std::string& id, bool enabled);

    // Null once Qt destroyed the field and, with it, the drop-down.
    uiplatform::SearchDropdownQWidget* dropdown() const;

    signals::signal<void(bool)> dropdownClosed;

private:
    // A Qt child of the field: Qt deletes it with the field.
    QPointer<uiplatform::SearchDropdownQWidget> m_dropdown;
};

} // namespace kvon
