#include "BookmarksDropdown.h"

#include "BookmarkItem.h"
#include "BookmarkItemQWidget.h"

#include <Framework/Bookmarks/AddBookmark.h>
#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/Bookmarks/BookmarkViewModel.h>
#include <Framework/Bookmarks/BookmarkViewModelItem.h>
#include <Framework/Bookmarks/UpdateBookmarkPreviews.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_ServiceFoundation/Service.h>
#include <UIPlatform/API/PushButton.h>
#include <UIPlatform/API/Qt/QElidePlainTextEdit.h>
#include <UIPlatform/API/SearchBox.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

#include <QCoreApplication>

namespace kvon {

namespace {

using uiplatform::controls::PushButton;
using uiplatform::dropdown::DropdownRow;

const char* const kBookmarksDropdownUri = "gui://BookmarksDropdown";
const wchar_t* const kBookmarksDropdownRowSheet = L"bookmarks/BookmarksDropdownRow.qss";

std::string bookmarksDropdownTr(const char* text)
{
    return QCoreApplication::translate("kvon::Bookmarks", text).toUtf8().toStdString();
}

} // namespace

BookmarksDropdown::BookmarksDropdown(BookmarkModel* model, uiplatform::widget::Widget* parent)
    : Flyout(parent, std::string())
    , m_model(model)
    , m_add(std::make_unique<AddBookmark>(model))
    , m_viewModel(std::make_unique<BookmarkViewModel>(model))
    , m_update(std::make_unique<UpdateBookmarkPreviews>(model, true, false))
{
    setURI(kBookmarksDropdownUri);
    setStyleSheetFileName(L"bookmarks/BookmarksDropdown.qss", std::wstring());
    setShowSelected(false);
    setAnchor(AnchorPosition::Right, 0);
    setResizable(true, 340);
    setTopBottomCapDisableHover(false);

    m_search = std::make_shared<uiplatform::controls::SearchBox>("search", L"bookmarks/BookmarksDropdownSearchBox.qss");
    m_search->setHintText(bookmarksDropdownTr("Search your bookmarks..."));
    m_search->setToolTip(bookmarksDropdownTr("Start typing to filter your bookmarks."));
    // The box always shows the filter: it empties when adding a bookmark clears it.
    m_viewModel->filter()->bindOneWay(m_search->text(), true);
    m_connections += m_search->textChanged.connect([this](const std::string& text) { onFilterChanged(text); });
    if (RowPtr top = getTopCap()) {
        top->setStyleSheetFileName(kBookmarksDropdownRowSheet, std::wstring());
        top->addItem(m_search);
    }

    if (RowPtr bottom = getBottomCap()) {
        bottom->addSpacer();
        m_updateButton = std::make_shared<PushButton>(std::string(),
                                                      bookmarksDropdownTr("Updates the thumbnails of all bookmarks."),
                                                      L"bookmarks/BookmarksUpdateButton.qss", std::wstring());
        m_updateButton->setURI("gui://BookmarksDropdown_Update");
        bottom->addItem(m_updateButton);
        m_update->connect(m_updateButton->buttonClicked, m_updateButton->enabled().get());
        bottom->removeAllSpacers();
        bottom->addSpacer();
        m_addButton = std::make_shared<PushButton>(
            bookmarksDropdownTr("Add"),
            bookmarksDropdownTr("Create a bookmark in your model. This also adds a panorama view for the web."),
            L"bookmarks/BookmarksNewButton.qss", std::wstring());
        m_addButton->setURI("gui://BookmarksDropdown_Add");
        bottom->addItem(m_addButton);
        m_add->connect(m_addButton->buttonClicked, m_addButton->enabled().get());
    }

    m_connections += m_viewModel->itemRemoved.connect([this](const std::string& id) { onItemRemoved(id); });
    m_connections += m_viewModel->itemAdded.connect(
        [this](BookmarkViewModelItem* item, bool byUser) { onItemAdded(item, byUser); });
    if (m_model)
        m_model->upgradeAllEmptyPreviews();
    update([this] { buildRows(); }, true);
    loadSettings(kBookmarksDropdownUri);
}

BookmarksDropdown::~BookmarksDropdown()
{
    signals::disconnect_all(m_connections, true);
    signals::disconnect_all(m_itemConnections, true);
    // The rows' bindings point into the view model's items.
    clear();
    m_update.reset();
    m_viewModel.reset();
    m_add.reset();
}

std::shared_ptr<BookmarkItem> BookmarksDropdown::item(const std::string& id) const
{
    const auto found = m_items.find(id);
    return found == m_items.end() || !getRow(id) ? nullptr : found->second.lock();
}

void BookmarksDropdown::buildRows()
{
    clear();
    for (const auto& item : m_viewModel->items())
        if (RowPtr row = makeRow(*item))
            addRow(row, item->bookmark() ? item->bookmark()->getName() : std::string(), item->id());
}

BookmarksDropdown::RowPtr BookmarksDropdown::makeRow(BookmarkViewModelItem& viewItem)
{
    auto item = std::make_shared<BookmarkItem>(m_viewModel->model(), viewItem.sharedBookmark());
    m_items[viewItem.id()] = item;
    m_itemConnections += item->modal.connect([this](bool open) { onModal(open); });
    // Panoramas for the web belong to the plain service, not to cloud projects.
    item->setWidgetValue(BookmarkItem::PropertyPanoramaVisibility, Dom(!Service::GetFendraSupport().isTrue()));
    auto row = std::make_shared<DropdownRow>(item);
    // The filter shows and hides the row.
    viewItem.visible()->bindOneWay(row->visible(), false);
    row->setStyleSheetFileName(kBookmarksDropdownRowSheet, std::wstring());
    return row;
}

void BookmarksDropdown::onFilterChanged(const std::string& text)
{
    update([this, &text] { m_viewModel->setFilter(text); }, true);
}

void BookmarksDropdown::onItemAdded(BookmarkViewModelItem* viewItem, bool byUser)
{
    if (!viewItem)
        return;
    RowPtr row = makeRow(*viewItem);
    const std::string id = viewItem->id();
    update(
        [&] {
            int index = 0;
            for (const auto& each : m_viewModel->items()) {
                if (each.get() == viewItem)
                    break;
                ++index;
            }
            // Highlighting goes on for good, but only after the insertion: a
            // row added into an empty selection would be selected (and flown
            // to) by the drop-down itself.
            setShowSelected(false);
            insertRow(index, row, viewItem->bookmark() ? viewItem->bookmark()->getName() : std::string(), id);
            setShowSelected(true);
        },
        true);
    if (!viewItem->isVisible()) {
        row->setVisible(false);
        return;
    }
    if (!byUser)
        return;
    setSelectedRow(id);
    ensureSelectedRowVisible();
    if (std::shared_ptr<BookmarkItem> added = item(id))
        if (BookmarkItemQWidget* widget = added->itemWidget())
            widget->title()->edit(true);
}

void BookmarksDropdown::onItemRemoved(const std::string& id)
{
    update([this, &id] { removeRow(id); }, true);
    m_items.erase(id);
}

void BookmarksDropdown::onModal(bool open)
{
    if (open)
        return;
    update(
        [this] {
            clearSelection();
            show();
        },
        true);
}

void BookmarksDropdown::flyToBookmark(KvonView& view, const Bookmark& bookmark)
{
    // A view without camera navigation stays where it is.
    const ViewPoint& to = bookmark.getViewPoint();
    view.FlyToLocation(to.eye, to.target, to.up);
}

void BookmarksDropdown::onSelectedRowChanged(const DropdownRow& row)
{
    Flyout::onSelectedRowChanged(row);
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    if (!document || !m_model)
        return;
    const std::string key = row.getKey();
    Bookmark* bookmark = m_model->getBookmark(key);
    if (!bookmark) {
        KVON_LOG(Log::Warning, "could not find bookmark with id: " << QString::fromStdString(key));
        return;
    }
    // Only the view of the document these bookmarks belong to moves.
    KvonView* view = app->ActiveDocumentView();
    if (view && view->Document() && view->Document()->GetBookmarks() == m_model)
        flyToBookmark(*view, *bookmark);
}

} // namespace kvon
