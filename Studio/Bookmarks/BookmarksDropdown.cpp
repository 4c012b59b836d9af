#include "BookmarksDropdown.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

namespace kvon {

BookmarksDropdown::BookmarksDropdown(BookmarkModel* model, uiplatform::widget::Widget* parent)
    : Flyout(parent, std::string())
    , m_model(model)
{
    setURI("gui://BookmarksDropdown");
    setShowSelected(false);
    setAnchor(AnchorPosition::Right, 0);
    setResizable(true, 340);
    if (m_model)
        m_model->upgradeAllEmptyPreviews();
    refresh();
    loadSettings("gui://BookmarksDropdown");
}

BookmarksDropdown::~BookmarksDropdown() = default;

void BookmarksDropdown::show(const BBox<2, int>& anchorBox)
{
    refresh();
    Flyout::show(anchorBox);
}

void BookmarksDropdown::refresh()
{
    update(
        [this] {
            for (const std::string& key : m_keys)
                removeRow(key);
            m_keys.clear();
            if (!m_model)
                return;
            for (const std::shared_ptr<Bookmark>& bookmark : m_model->bookmarks()) {
                if (!bookmark)
                    continue;
                addItem(bookmark->getName(), bookmark->getId());
                m_keys.push_back(bookmark->getId());
            }
        },
        true);
}

void BookmarksDropdown::flyToBookmark(KvonView& view, const Bookmark& bookmark)
{
    const ViewPoint& to = bookmark.getViewPoint();
    if (view.cameraNavigationEnabled())
        view.FlyToLocation(to.eye, to.target, to.up);
    else
        view.animateCameraTo(to);
}

void BookmarksDropdown::onSelectedRowChanged(const uiplatform::dropdown::DropdownRow& row)
{
    Flyout::onSelectedRowChanged(row);
    Bookmark* bookmark = m_model ? m_model->getBookmark(row.getKey()) : nullptr;
    if (bookmark) {
        // Only the view of the document these bookmarks belong to moves.
        KvonApplication* app = KvonApplication::Instance();
        KvonView* view = app ? app->ActiveDocumentView() : nullptr;
        if (view && view->Document() && view->Document()->GetBookmarks() == m_model)
            flyToBookmark(*view, *bookmark);
        bookmarkClicked.emit(true, *bookmark);
    }
    hide();
}

} // namespace kvon
