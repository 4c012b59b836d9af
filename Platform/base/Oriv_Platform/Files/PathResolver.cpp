/*
 * Checks the name as text first, then probes the disk; an existing sub-folder counts as found too.
 */
#include "PathResolver.h"

#include "File.h"

namespace kvon {

void PathResolver::push(std::wstring folder)
{
    m_folders.push_back(std::move(folder));
}

std::wstring PathResolver::resolve(const std::wstring& name) const
{
    if (name.empty() || !File::IsPathInsideFolder(name))
        return std::wstring();
    for (const std::wstring& folder : m_folders) {
        // ConcatPaths with an empty folder gives the bare name.
        if (folder.empty())
            continue;
        const std::wstring path = File::ConcatPaths(folder, name);
        if (File::Exists(path))
            return path;
    }
    return std::wstring();
}

} // namespace kvon
