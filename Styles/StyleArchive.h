#pragma once

// Zip archives of style content (libzip, loaded with the first archive from
// libOriv_StyleZip.so). Reading checks every entry name
// before anything is written: no absolute path, no "." or ".." segment, no
// backslash or drive, and only what the caller accepts.

#include <functional>
#include <string>
#include <vector>

namespace kvon {

class StyleArchive {
public:
    // Packs the files below `folder` (paths relative to it, "/"-separated).
    static bool ZipContentOfFolder(const std::wstring& folder, const std::wstring& zipPath);

    // Unpacks the accepted entries into `folder`; the names of the refused
    // ones are added to `refused`. False when the archive cannot be read or
    // an accepted entry could not be written.
    static bool UnzipContentToFolder(const std::wstring& zipPath, const std::wstring& folder,
                                     const std::function<bool(const std::string& name)>& accept,
                                     std::vector<std::wstring>& refused);

    // Whether an entry name stays inside the folder it is unpacked into.
    static bool IsSafeEntryName(const std::string& name);
};

} // namespace kvon
