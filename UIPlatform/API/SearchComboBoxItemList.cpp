/*
 * Keeps items in insertion order and guards the uniqueness of their keys on every way in. Both
 * signals fire after the vector has changed, so a listener that queries the list sees the new
 * state.
 */
#include <UIPlatform/API/SearchComboBoxItemList.h>

#include <cstring>

namespace kvon::uiplatform {

SearchComboBoxItemList::SearchComboBoxItemList() = default;

SearchComboBoxItemList::~SearchComboBoxItemList()
{
    m_items.clear();
    itemAdded.disconnect_all(true);
    itemRemoved.disconnect_all(true);
}

// A linear search; a null id finds nothing. The list keeps ownership, so the pointer is valid only
// until the item is removed.
SearchComboBoxItem* SearchComboBoxItemList::getItem(const char* id) const
{
    if (!id)
        return nullptr;
    for (const auto& item : m_items) {
        if (std::strcmp(item->id(), id) == 0)
            return item.get();
    }
    return nullptr;
}

bool SearchComboBoxItemList::hasItem(const char* id) const
{
    return getItem(id) != nullptr;
}

// A null id is refused just like a taken one.
SearchComboBoxItem* SearchComboBoxItemList::createAndAddItem(const char* id, const std::string& displayName,
                                                             bool enabled, bool checked)
{
    if (!id || hasItem(id))
        return nullptr;
    m_items.push_back(std::make_unique<SearchComboBoxItem>(id, displayName, enabled, checked));
    SearchComboBoxItem* item = m_items.back().get();
    itemAdded.emit(true, item);
    return item;
}

// The item must have been allocated with new, because a unique_ptr takes it over and will delete
// it.
bool SearchComboBoxItemList::addItem(SearchComboBoxItem* item)
{
    if (!item || hasItem(item->id()))
        return false;
    m_items.emplace_back(item);
    itemAdded.emit(true, item);
    return true;
}

bool SearchComboBoxItemList::removeItem(SearchComboBoxItem* item)
{
    if (!item || !hasItem(item->id()))
        return false;
    // The key outlives the item for the listeners.
    const std::string id = item->id();
    // Compares object identity, not keys: a different item with an equal key passes the check
    // above but is not erased here.
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->get() == item) {
            // Destroys the item, so the caller's pointer dangles from here on.
            m_items.erase(it);
            itemRemoved.emit(true, id.c_str());
            return true;
        }
    }
    // Another object under a key of the list: not ours to destroy.
    return false;
}

// An unknown or null id becomes a null item, for which the other overload returns false.
bool SearchComboBoxItemList::removeItem(const char* id)
{
    return removeItem(getItem(id));
}

} // namespace kvon::uiplatform
