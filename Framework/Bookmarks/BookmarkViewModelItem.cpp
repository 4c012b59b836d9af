/*
 * Ties one bookmark to a visibility property and passes position queries back to the view model,
 * which holds the other rows.
 */
#include "BookmarkViewModelItem.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkViewModel.h>

namespace kvon {

BookmarkViewModelItem::BookmarkViewModelItem(BookmarkViewModel* viewModel, std::shared_ptr<Bookmark> bookmark,
                                             bool visible)
    : m_viewModel(viewModel)
    , m_bookmark(std::move(bookmark))
    , m_visible(std::make_unique<Property>(nullptr, "BookmarkViewModelItem.Visible", Dom(visible)))
{
}

BookmarkViewModelItem::~BookmarkViewModelItem() = default;

std::string BookmarkViewModelItem::id() const
{
    // A row without a bookmark has an empty id.
    return m_bookmark ? m_bookmark->getId() : std::string();
}

bool BookmarkViewModelItem::isVisible() const
{
    return m_visible->getValue().asBool(false);
}

void BookmarkViewModelItem::setVisible(bool visible)
{
    m_visible->setValue(Dom(visible));
}

int BookmarkViewModelItem::index() const
{
    // A row built without a view model answers -1, just as a hidden row does.
    return m_viewModel ? m_viewModel->index(this) : -1;
}

} // namespace kvon
