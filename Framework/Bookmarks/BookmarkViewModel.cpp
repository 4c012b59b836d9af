/*
 * Turns the model's bookmarks into a filtered list of items, newest first. The constructor
 * subscribes to the model and then builds an item for each bookmark already there; afterwards the
 * model's signals keep the items current. The filter only switches an item's visibility, so
 * m_items holds hidden items too and index() has to count past them. A new filter text goes
 * through the m_filter property, whose change handler runs refilter.
 */
#include "BookmarkViewModel.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>

#include <Oriv_Platform/Files/StringUtils.h>

#include <algorithm>

namespace kvon {

BookmarkViewModel::BookmarkViewModel(BookmarkModel* model)
    : m_filter(std::make_unique<Property>(nullptr, "BookmarkViewModel.filter", Dom(std::string())))
    , m_model(model)
{
    m_filter->bindChanged(this, [this](const Property*, const Dom&) { refilter(); });
    if (m_model) {
        m_connections += m_model->bookmarkAdded.connect([this](std::shared_ptr<Bookmark> bookmark, bool now) {
            if (!bookmark)
                return;
            // Clearing the filter lets the new item be created visible whatever text was set.
            setFilter(std::string());
            m_items.push_back(std::make_unique<BookmarkViewModelItem>(this, bookmark, true));
            // The pointer is taken before sorting, which moves the owners and not the items;
            // back() may be another item afterwards.
            BookmarkViewModelItem* item = m_items.back().get();
            sort();
            itemAdded.emit(true, item, now);
        });
        m_connections += m_model->bookmarkChanged.connect([this](Bookmark* bookmark) {
            // A bookmark taken in while the view model did not listen has no item.
            if (BookmarkViewModelItem* item = bookmark ? getItemByID(bookmark->getId()) : nullptr) {
                const bool in = bookmarkInFilter(*bookmark);
                if (item->isVisible() != in)
                    item->setVisible(in);
            }
        });
        m_connections += m_model->bookmarkRemoved.connect([this](const std::string& id) {
            m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                         [&id](const std::unique_ptr<BookmarkViewModelItem>& item) {
                                             return item->id() == id;
                                         }),
                          m_items.end());
            // Sent even when no item had this id.
            itemRemoved.emit(true, id);
        });
    }
    init();
}

BookmarkViewModel::~BookmarkViewModel()
{
    signals::disconnect_all(m_connections, true);
    m_filter->unbind(this);
}

std::string BookmarkViewModel::getFilter() const
{
    return m_filter->getValue().asString();
}

void BookmarkViewModel::setFilter(const std::string& text)
{
    // Setting the same text again does not touch the property, so refilter is not run for it.
    if (text != getFilter())
        m_filter->setValue(Dom(text));
}

BookmarkViewModelItem* BookmarkViewModel::getItemByID(const std::string& id) const
{
    for (const auto& item : m_items)
        if (item->id() == id)
            return item.get();
    return nullptr;
}

// Gives the position among visible items: with A shown, B hidden and C shown, C has index 1 and B
// has -1.
int BookmarkViewModel::index(const BookmarkViewModelItem* item) const
{
    if (!item || !item->isVisible())
        return -1;
    int visibleBefore = 0;
    for (const auto& other : m_items) {
        if (other.get() == item)
            return visibleBefore;
        if (other->isVisible())
            ++visibleBefore;
    }
    return -1;
}

bool BookmarkViewModel::bookmarkInFilter(const Bookmark& bookmark) const
{
    const std::string text = getFilter();
    return text.empty() || StringUtils::Contains(bookmark.getName(), text, false);
}

// Without a model the list stays empty.
void BookmarkViewModel::init()
{
    if (!m_model)
        return;
    for (const std::shared_ptr<Bookmark>& bookmark : m_model->bookmarks())
        m_items.push_back(std::make_unique<BookmarkViewModelItem>(this, bookmark, bookmarkInFilter(*bookmark)));
    sort();
}

// Compares the dates as text, which follows time for the UTC ISO form the model writes. A bookmark
// without a date comes last, and equal dates keep their order.
void BookmarkViewModel::sort()
{
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const std::unique_ptr<BookmarkViewModelItem>& a, const std::unique_ptr<BookmarkViewModelItem>& b) {
                         return a->bookmark()->getCreationDate() > b->bookmark()->getCreationDate();
                     });
}

void BookmarkViewModel::refilter()
{
    for (const auto& item : m_items) {
        const bool in = bookmarkInFilter(*item->bookmark());
        if (item->isVisible() != in)
            item->setVisible(in);
    }
}

} // namespace kvon
