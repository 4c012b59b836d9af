#pragma once

// The ordered, keyed entries of search combo boxes; one list may be shown
// by several combo boxes. Keys are unique and compared byte for byte. The
// list owns its items; destroying it fires no itemRemoved.

#include <UIPlatform/API/SearchComboBoxItem.h>

#include <signals.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon::uiplatform {

class SearchComboBoxItemList {
public:
    SearchComboBoxItemList();
    ~SearchComboBoxItemList();
    SearchComboBoxItemList(const SearchComboBoxItemList&) = delete;
    SearchComboBoxItemList& operator=(const SearchComboBoxItemList&) = delete;

    SearchComboBoxItem* getItem(const char* id) const;
    bool hasItem(const char* id) const;
    size_t size() const { return m_items.size(); }
    const std::vector<std::unique_ptr<SearchComboBoxItem>>& data() const { return m_items; }

    // Null (nothing changed) when the key is taken.
    SearchComboBoxItem* createAndAddItem(const char* id, const std::string& displayName, bool enabled, bool checked);
    // Takes ownership on success; false leaves the item with the caller.
    bool addItem(SearchComboBoxItem* item);
    bool removeItem(SearchComboBoxItem* item);
    bool removeItem(const char* id);

    signals::signal<void(SearchComboBoxItem*)> itemAdded;
    signals::signal<void(const char*)> itemRemoved;

private:
    std::vector<std::unique_ptr<SearchComboBoxItem>> m_items;
};

} // namespace kvon::uiplatform
