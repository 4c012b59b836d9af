#pragma once

// The bookmark file: {"BookmarkModel": {"Version": "2.2", "Bookmark": {...}}}.

#include <memory>
#include <string>

namespace kvon {

class Bookmark;
class Dom;

class BookmarkReaderWriter {
public:
    // Null when the file is no readable bookmark file. A file that does not
    // read is set aside by the side-file layer; for one that reads but holds
    // no bookmark, `error` says why and the file stays. The id is the
    // file's base name, whatever its "ID" says.
    static std::unique_ptr<Bookmark> FromJson(const std::wstring& path, std::string* error = nullptr);
    // Values of the wrong type are refused one by one (logged with `file`)
    // and their defaults used; null only without a bookmark object.
    static std::unique_ptr<Bookmark> FromJson(const Dom& bookmarkModel, const std::wstring& file = std::wstring());
    // Always writes the current version.
    static bool ToJson(const Bookmark& bookmark, const std::wstring& path);

    BookmarkReaderWriter() = delete;
};

} // namespace kvon
