#pragma once

// Folders stamped with the time they were made: a marker file
// "." + <folder name> + ".json" inside, {"CreatedTime": ISO 8601 text}.

#include <string>

namespace kvon {

class DrainageUtils {
public:
    // True when the folder exists afterwards. Only a folder made here gets a
    // marker; an existing one is left as it is.
    static bool CheckCreateDirectory(const std::wstring& path);
    // The recorded creation time in local time, formatted with the strftime
    // directives of `format` (at most 255 characters); empty when the path
    // is not a folder or its marker is missing, unreadable or empty.
    static std::wstring GetDirectoryCreatedTime(const std::wstring& path, const std::wstring& format);
};

} // namespace kvon
