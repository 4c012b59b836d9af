#pragma once

// The camera bookmarks of one open document, one JSON file each in the
// document's bookmark folder ("Bookmarks" in its unversioned data).
//
// Edits write or delete the file first and then make an undo step of their
// own; an undo or redo puts the files back, and the document's FileChanged
// brings the list in line with them.
//
// Main thread only. Owned by the document. bookmarkChanged and
// bookmarkRemoved arrive on a later turn of the event loop; a posted one
// whose model or bookmark is gone by then is dropped.

#include <signals.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Bookmark;
class Dom;
class KvonDocument;
struct ViewPoint;

class BookmarkModel {
public:
    explicit BookmarkModel(KvonDocument* document);
    virtual ~BookmarkModel();

    // The file format version written into every file.
    static const char* CurrentVersion();

    // Drops all bookmarks (without notifications) and reads the bookmark
    // folder; unreadable files are logged and set aside
    // ("<name>.unreadable"), never deleted. A bookmark's id is its file's
    // base name. Always true.
    bool load();
    // Rewrites the files of an earlier format version in the current one
    // (previews dropped, ids from the file names, creation dates from the
    // files) and records the undo step "Upgrade bookmark". The first file
    // that reads tells the version; unreadable files are set aside. False
    // when an upgraded file could not be written.
    bool upgrade();

    // A new bookmark (step "Add bookmark") with its preview rendered: an
    // empty name becomes "Bookmark", a taken one is made unique; without a
    // view point the active view's camera. Null when there is neither or
    // the file could not be written.
    std::shared_ptr<Bookmark> addBookmark(const std::string& name, const ViewPoint* viewPoint = nullptr);
    // Deletes the bookmark's file (step "Delete bookmark"); false when
    // there is no such bookmark or its file stays.
    bool removeBookmark(const std::string& id);
    // Sets the bookmark's name property. Every change of a held bookmark's
    // properties, however it is made, saves its file; a name change is the
    // step "Rename bookmark" (an empty or unchanged name is refused, a taken
    // one is replaced by a free variant of it). False when nothing changed.
    bool renameBookmark(const std::string& id, const std::string& name);
    // Sets the panorama property: the step "Enable panorama view" or
    // "Disable panorama view"; false when nothing changed.
    bool setBookmarkPanorama(const std::string& id, bool panorama);

    // Renders the bookmark's preview again and writes its file (no undo
    // step of its own); false when no new preview was rendered (the old
    // one is kept).
    bool updatePreview(const std::string& id);
    // Renders the previews that are missing (progress shown, notifications
    // held back) as the step "Recreate bookmark", then clears the undo
    // stack; nothing when every bookmark has one.
    void upgradeAllEmptyPreviews();

    const std::vector<std::shared_ptr<Bookmark>>& bookmarks() const;
    size_t count() const;
    Bookmark* getBookmark(const std::string& id) const;
    Bookmark* operator[](const std::string& id) const { return getBookmark(id); }
    Bookmark* getBookmarkByName(const std::string& name) const;
    std::wstring getBookmarkDir() const;
    std::wstring getFileUri(const Bookmark& bookmark) const;
    void createUndoCheckPoint(const char* text);

    // True: created just now by addBookmark; false: read from a file.
    signals::signal<void(std::shared_ptr<Bookmark>, bool)> bookmarkAdded;
    signals::signal<void(Bookmark*)> bookmarkChanged;
    signals::signal<void(const std::string&)> bookmarkRemoved;

private:
    std::vector<std::wstring> listBookmarkFiles() const;
    std::unique_ptr<Bookmark> readOrSetAside(const std::wstring& path) const;
    bool save(const Bookmark& bookmark);
    std::shared_ptr<Bookmark> findBookmark(const std::string& id) const;
    void postChanged(const std::shared_ptr<Bookmark>& bookmark);
    void postRemoved(const std::string& id);
    // Connects a bookmark (saving, the rename rule, the checkpoints) and
    // lists it; erasing disconnects it, so one held elsewhere lives on alone.
    void takeIn(const std::shared_ptr<Bookmark>& bookmark, bool createdNow);
    void eraseBookmark(const std::string& id);
    void disconnectBookmark(Bookmark& bookmark);
    void renameRule(Bookmark& bookmark, const Dom& value, bool* cancel);
    bool makeUnique(std::string& name) const;
    // `path` relative to the unversioned folder.
    void onFileChanged(const std::wstring& path);

    KvonDocument* m_document;
    std::vector<std::shared_ptr<Bookmark>> m_bookmarks;
    std::map<const Bookmark*, std::unique_ptr<signals::connections>> m_connections;
    // While an undone or redone file is taken in: its edits make no step.
    bool m_applyingFileChange = false;
    bool m_lastSaveFailed = false; // the last change of a bookmark did not reach its file
    // Set while a folder is read: no notification is fired.
    std::atomic<bool> m_signalingBlocked{false};
    // Posted notifications hold this weakly: none runs after the model is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace kvon
