#pragma once

// The flyout of the utility bar's bookmarks button: a search box over one
// row per camera bookmark of the open document (newest first, key the
// bookmark's id, text its name), and Update and Add below. The rows follow
// the bookmark view model: a bookmark added, removed or filtered out by the
// search text changes its row. Selecting a row flies the active view's
// camera to the bookmark. Add and Update run the framework's undoable
// bookmark operations; each row edits its own bookmark (BookmarkItem).
//
// Main thread only. The document owns the model and outlives the flyout:
// the studio context drops the flyout at every document activation.

#include <UIPlatform/API/impl/Dropdown/Flyout.h>

#include <map>
#include <memory>
#include <string>

namespace kvon {

class AddBookmark;
class Bookmark;
class BookmarkItem;
class BookmarkModel;
class BookmarkViewModel;
class BookmarkViewModelItem;
class KvonView;
class UpdateBookmarkPreviews;

namespace uiplatform::controls {
class PushButton;
class SearchBox;
} // namespace uiplatform::controls

class BookmarksDropdown : public uiplatform::dropdown::Flyout {
public:
    explicit BookmarksDropdown(BookmarkModel* model, uiplatform::widget::Widget* parent = nullptr);
    ~BookmarksDropdown() override;

    BookmarkModel* model() const { return m_model; }
    BookmarkViewModel* viewModel() const { return m_viewModel.get(); }
    uiplatform::controls::SearchBox* searchBox() const { return m_search.get(); }
    uiplatform::controls::PushButton* addButton() const { return m_addButton.get(); }
    uiplatform::controls::PushButton* updateButton() const { return m_updateButton.get(); }
    // The row item of a bookmark; null when it has no row.
    std::shared_ptr<BookmarkItem> item(const std::string& id) const;

protected:
    void onSelectedRowChanged(const uiplatform::dropdown::DropdownRow& row) override;

private:
    void buildRows();
    RowPtr makeRow(BookmarkViewModelItem& item);
    void onFilterChanged(const std::string& text);
    void onItemAdded(BookmarkViewModelItem* item, bool byUser);
    void onItemRemoved(const std::string& id);
    void onModal(bool open);
    // Through the view's camera navigation; nothing without it.
    static void flyToBookmark(KvonView& view, const Bookmark& bookmark);

    BookmarkModel* m_model;
    std::unique_ptr<AddBookmark> m_add;
    std::unique_ptr<BookmarkViewModel> m_viewModel;
    std::unique_ptr<UpdateBookmarkPreviews> m_update;
    std::shared_ptr<uiplatform::controls::SearchBox> m_search;
    std::shared_ptr<uiplatform::controls::PushButton> m_updateButton;
    std::shared_ptr<uiplatform::controls::PushButton> m_addButton;
    std::map<std::string, std::weak_ptr<BookmarkItem>> m_items;
    signals::connections m_connections;
    signals::connections m_itemConnections;
};

} // namespace kvon
