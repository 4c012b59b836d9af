/*
 * Mirrors a shared item list into a drop-down widget by copying each item into a Dom entry. List
 * signals and property bindings push later changes into the widget, keyed by item id. When the
 * drop-down closes, applied entries are written back to the items first, and then the widget is
 * refilled from the list. The callbacks capture this, so the destructor cuts them before the
 * members they use go away.
 */
#include <UIPlatform/API/SearchComboBox.h>

#include <UIPlatform/API/impl/Widget/SearchComboBoxImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

// The constant exists for its initialiser, which registers the sample factory during static
// initialisation.
const bool g_searchComboBoxSampleRegistered =
    widget::Widget::RegisterClassName(typeid(SearchComboBox), &SearchComboBox::CreateSample);

} // namespace

SearchComboBox::SearchComboBox(const std::string& name, const std::wstring& styleSheet,
                               const std::wstring& configStyleSheet, UIObject* parent)
    : Widget(std::make_unique<kvon::SearchComboBoxImpl>(styleSheet, configStyleSheet))
{
    getImpl()->dropdownClosed.connect([this](bool applied) { onDropdownClosed(applied); });
    setParent(parent);
    setName(name);
    buildURI();
}

SearchComboBox::~SearchComboBox()
{
    // Closing an open drop-down while going must not write to the items.
    m_destroying = true;
    getImpl()->dropdownClosed.disconnect_all(true);
    signals::disconnect_all(m_listConnections, false);
    signals::disconnect_all(m_listConnections, true);
    // Must come before m_list is released. The list may be shared and its properties may outlive
    // this object, and their callbacks would then still point here.
    releaseItemBindings();
    m_list.reset();
    dropdownClosed.disconnect_all(true);
}

widget::Widget* SearchComboBox::CreateSample()
{
    return new SearchComboBox();
}

std::string SearchComboBox::getType() const
{
    return "SearchComboBox";
}

kvon::SearchComboBoxImpl* SearchComboBox::getImpl() const
{
    return static_cast<kvon::SearchComboBoxImpl*>(Widget::getImpl());
}

// Replaces the list shown; a null list empties the drop-down. The current entries are sent as a
// whole by resetData, so the signals connected afterwards only have to report later additions and
// removals.
void SearchComboBox::setData(std::shared_ptr<SearchComboBoxItemList> list)
{
    // Keep the previous list alive until its connections are gone.
    std::shared_ptr<SearchComboBoxItemList> previous = std::move(m_list);
    m_list = std::move(list);
    resetData(true);
    signals::disconnect_all(m_listConnections, false);
    if (!m_list)
        return;
    m_listConnections += m_list->itemAdded.connect([this](SearchComboBoxItem* item) {
        if (item)
            getImpl()->addItem(SearchComboBoxItemToDom(*item));
    });
    m_listConnections += m_list->itemRemoved.connect([this](const char* id) {
        if (id)
            getImpl()->removeItem(id);
    });
}

// The pointers are weak, so properties that died with a removed item fail to lock and are skipped.
void SearchComboBox::releaseItemBindings()
{
    for (const auto& weak : m_boundProperties) {
        if (auto property = weak.lock())
            property->unbind(this);
    }
    m_boundProperties.clear();
}

// Rebuilds all entries from the list. With bind set, old bindings are dropped before new ones are
// made, so no property is bound twice; without it the existing bindings stay as they are.
void SearchComboBox::resetData(bool bind)
{
    if (bind)
        releaseItemBindings();
    kvon::Dom entries = kvon::Dom::Array();
    if (m_list) {
        for (const auto& item : m_list->data()) {
            entries.append(SearchComboBoxItemToDom(*item));
            if (bind)
                createItemBindings(item.get());
        }
    }
    getImpl()->setItems(entries);
}

// The callbacks hold a copy of the id and not the item pointer, so they address the widget's entry
// without touching the item.
void SearchComboBox::createItemBindings(SearchComboBoxItem* item)
{
    const std::string id = item->id();
    if (auto property = item->displayName().lock()) {
        property->bindChanged(this, [this, id](const Property*, const kvon::Dom& value) {
            getImpl()->setItemDisplayName(id, value.asString());
        });
        m_boundProperties.push_back(property);
    }
    if (auto property = item->enabled().lock()) {
        property->bindChanged(this, [this, id](const Property*, const kvon::Dom& value) {
            getImpl()->setItemEnabled(id, value.asBool(false));
        });
        m_boundProperties.push_back(property);
    }
    if (auto property = item->checked().lock()) {
        property->bindChanged(this, [this, id](const Property*, const kvon::Dom& value) {
            getImpl()->setItemChecked(id, value.asBool(false));
        });
        m_boundProperties.push_back(property);
    }
}

// The four key names must match those read in updateDataWithDom, which is the way back.
kvon::Dom SearchComboBox::SearchComboBoxItemToDom(const SearchComboBoxItem& item) const
{
    kvon::Dom entry = kvon::Dom::Object();
    entry["id"] = std::string(item.id());
    entry["displayName"] = item.getDisplayName();
    entry["enabled"] = item.getEnabled();
    entry["checked"] = item.getChecked();
    return entry;
}

void SearchComboBox::updateDataWithDom(const kvon::Dom& entry) const
{
    if (!m_list)
        return;
    const std::string id = entry["id"].asString();
    // The item may have been removed from the list while the drop-down was open; its entry is then
    // ignored.
    SearchComboBoxItem* item = m_list->getItem(id.c_str());
    if (!item)
        return;
    item->setDisplayName(entry["displayName"].asString());
    item->setEnabled(entry["enabled"].asBool(false));
    item->setChecked(entry["checked"].asBool(false));
}

// The write-back has to precede resetData, which overwrites the widget's entries with the items'
// values. On cancel that same refill is what discards the ticks. The signal goes out last, so
// listeners already see the updated items.
void SearchComboBox::onDropdownClosed(bool applied)
{
    if (m_destroying)
        return;
    if (applied) {
        const kvon::Dom entries = getImpl()->getItems();
        for (size_t i = 0; i < entries.size(); ++i)
            updateDataWithDom(entries[i]);
    }
    resetData(false);
    dropdownClosed.emit(true, applied);
}

} // namespace kvon::uiplatform::controls
