#pragma once

// The bookmark list the user sees: one item per bookmark of a model,
// newest first, each visible while its name holds the filter text (any
// letter case). It follows the model's notifications; adding a bookmark
// clears the filter so that the new one shows. Must not outlive its model.
// Main thread only.

#include <Framework/Bookmarks/BookmarkViewModelItem.h>

#include <signals.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Bookmark;
class BookmarkModel;

class BookmarkViewModel {
public:
    using Property = Platform::Properties::Property;

    explicit BookmarkViewModel(BookmarkModel* model);
    ~BookmarkViewModel();

    // "BookmarkViewModel.filter", a text.
    Property* filter() const { return m_filter.get(); }
    std::string getFilter() const;
    void setFilter(const std::string& text);

    const std::vector<std::unique_ptr<BookmarkViewModelItem>>& items() const { return m_items; }
    size_t count() const { return m_items.size(); }
    BookmarkModel* model() const { return m_model; }
    BookmarkViewModelItem* getItemByID(const std::string& id) const;

    // The bool: the bookmark was created just now (not read from a file).
    signals::signal<void(BookmarkViewModelItem*, bool)> itemAdded;
    signals::signal<void(const std::string&)> itemRemoved;

private:
    friend class BookmarkViewModelItem;
    int index(const BookmarkViewModelItem* item) const;
    bool bookmarkInFilter(const Bookmark& bookmark) const;
    void init();
    void sort();
    void refilter();

    std::vector<std::unique_ptr<BookmarkViewModelItem>> m_items;
    std::unique_ptr<Property> m_filter;
    BookmarkModel* m_model;
    signals::connections m_connections;
};

} // namespace kvon
