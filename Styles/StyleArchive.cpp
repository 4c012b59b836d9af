#include "StyleArchive.h"

#include <Oriv_Platform/Files/DynamicLib.h>

namespace kvon {

namespace {

// libzip is loaded with the first archive read or written
// (libOriv_StyleZip.so), so start-up does not map it.
void* styleArchiveEntry(const char* name)
{
    return DynamicLib::LoadEntryBeside(reinterpret_cast<const void*>(&styleArchiveEntry), L"libOriv_StyleZip.so", name,
                                       L"Style archives (libzip)");
}

} // namespace

bool StyleArchive::IsSafeEntryName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos
        || name.find(':') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (start < name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string segment = name.substr(start, end - start);
        if (segment == "." || segment == ".." || (segment.empty() && end != name.size()))
            return false;
        start = end + 1;
    }
    return true;
}

bool StyleArchive::ZipContentOfFolder(const std::wstring& folder, const std::wstring& zipPath)
{
    using Entry = bool (*)(const std::wstring&, const std::wstring&);
    static const auto zip = reinterpret_cast<Entry>(styleArchiveEntry("oriv_style_zip_folder"));
    return zip && zip(folder, zipPath);
}

bool StyleArchive::UnzipContentToFolder(const std::wstring& zipPath, const std::wstring& folder,
                                        const std::function<bool(const std::string& name)>& accept,
                                        std::vector<std::wstring>& refused)
{
    using Entry = bool (*)(const std::wstring&, const std::wstring&, const std::function<bool(const std::string&)>&,
                           std::vector<std::wstring>&);
    static const auto unzip = reinterpret_cast<Entry>(styleArchiveEntry("oriv_style_unzip_to_folder"));
    if (!unzip)
        return false;
    const auto checked = [&accept](const std::string& name) { return IsSafeEntryName(name) && (!accept || accept(name)); };
    return unzip(zipPath, folder, checked, refused);
}

} // namespace kvon
