#pragma once

// One row of the bookmark list: the bookmark (kept alive by the row) and
// whether the filter lets it show ("BookmarkViewModelItem.Visible").

#include <Oriv_Platform/Properties/Property.h>

#include <memory>
#include <string>

namespace kvon {

class Bookmark;
class BookmarkViewModel;

class BookmarkViewModelItem {
public:
    using Property = Platform::Properties::Property;

    BookmarkViewModelItem(BookmarkViewModel* viewModel, std::shared_ptr<Bookmark> bookmark, bool visible);
    ~BookmarkViewModelItem();

    Bookmark* bookmark() const { return m_bookmark.get(); }
    const std::shared_ptr<Bookmark>& sharedBookmark() const { return m_bookmark; }
    std::string id() const;
    Property* visible() const { return m_visible.get(); }
    bool isVisible() const;
    void setVisible(bool visible);
    // Among the visible rows; -1 when hidden.
    int index() const;

private:
    BookmarkViewModel* m_viewModel;
    std::shared_ptr<Bookmark> m_bookmark;
    std::unique_ptr<Property> m_visible;
};

} // namespace kvon
