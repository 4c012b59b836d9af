#pragma once

// The camera bookmarks of one open document, one JSON file each in the
// document's bookmark folder ("Bookmarks" in its unversioned data).
//
// Main thread only. Owned by the document.

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Bookmark;
class KvonDocument;

class BookmarkModel {
public:
    explicit BookmarkModel(KvonDocument* document);
    virtual ~BookmarkModel();

    // The file format version written into every file.
    static const char* CurrentVersion();

    // Drops all bookmarks (without notifications) and reads the bookmark
    // folder; unreadable files are set aside ("<name>.unreadable"), never
    // deleted. Always true.
    bool load();
    // Rewrites the files of an earlier format version in the current one
    // (previews dropped, ids from the file names, creation dates from the
    // files) and records the undo step "Upgrade bookmark". The first file
    // that reads tells the version; unreadable files are set aside. False
    // when an upgraded file could not be written.
    bool upgrade();

    const std::vector<std::shared_ptr<Bookmark>>& bookmarks() const;
    size_t count() const;
    Bookmark* getBookmark(const std::string& id) const;
    Bookmark* getBookmarkByName(const std::string& name) const;
    std::wstring getBookmarkDir() const;

private:
    std::wstring getFileUri(const Bookmark& bookmark) const;
    std::vector<std::wstring> listBookmarkFiles() const;
    std::unique_ptr<Bookmark> readOrSetAside(const std::wstring& path) const;
    bool save(const Bookmark& bookmark);
    void createUndoCheckPoint(const char* text);

    KvonDocument* m_document;
    std::vector<std::shared_ptr<Bookmark>> m_bookmarks;
};

} // namespace kvon
