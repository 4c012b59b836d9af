#pragma once

// One row of the bookmarks drop-down: shows a bookmark (title, thumbnail,
// panorama flag) and runs the user's edits as the framework's undoable
// bookmark operations: rename, panorama on or off, delete after a
// confirmation. It never changes the bookmark itself; the bookmark's values
// come back from the model's bookmarkChanged. While the operations may not
// run (a document that cannot be written) the row looks read-only.
//
// Main thread only; must not outlive its model.

#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <Framework/Signals/signals.h>

#include <memory>
#include <string>

namespace kvon {

class Bookmark;
class BookmarkItemQWidget;
class BookmarkModel;
class EditBookmark;
class RemoveBookmark;

class BookmarkItem : public uiplatform::qt::QtHostWidget {
public:
    static constexpr const char* PropertyEnabled = "BookmarkItem.enabled";
    static constexpr const char* PropertyPanoramaVisibility = "BookmarkItem.panorama.visiblity";
    static constexpr const char* PropertyThumbnail = "BookmarkItem.thumbnail";
    static constexpr const char* PropertyTitle = "BookmarkItem.title";
    static constexpr const char* PropertyPanorama = "BookmarkItem.panorama";

    // The row keeps the bookmark alive while its edits may run.
    BookmarkItem(BookmarkModel* model, std::shared_ptr<Bookmark> bookmark);
    ~BookmarkItem() override;

    std::string getType() const override;
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

    const std::string& bookmarkId() const { return m_id; }
    BookmarkItemQWidget* itemWidget() const;

    // True when the delete confirmation opens, false when it closes.
    signals::signal<void(bool)> modal;

private:
    // Binds an item property to its operation: every change runs it, and a
    // refused value gives way to the bookmark's own.
    void connectEdit(const char* name, EditBookmark& operation);
    void showBookmark();

    BookmarkModel* m_model;
    std::shared_ptr<Bookmark> m_bookmark;
    std::unique_ptr<EditBookmark> m_rename;
    std::unique_ptr<EditBookmark> m_panorama;
    std::unique_ptr<RemoveBookmark> m_remove;
    std::string m_id;
    signals::connections m_connections;
};

} // namespace kvon
