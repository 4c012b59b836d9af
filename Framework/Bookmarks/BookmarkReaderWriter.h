#pragma once

// The bookmark file: {"BookmarkModel": {"Version": "2.2", "Bookmark": {...}}}.

#include <memory>
#include <string>

namespace kvon {

class Bookmark;
class Dom;

class BookmarkReaderWriter {
public:
    // Null when the file is no readable bookmark file (the reason is logged
    // for files of the all-in-one layout and files without a bookmark).
    static std::unique_ptr<Bookmark> FromJson(const std::wstring& path);
    static std::unique_ptr<Bookmark> FromJson(const Dom& bookmarkModel);
    // Always writes the current version.
    static bool ToJson(const Bookmark& bookmark, const std::wstring& path);

    BookmarkReaderWriter() = delete;
};

} // namespace kvon
