#pragma once

// The folders of one open model and of the application's content, and the
// resolver through which resources named by styles are found.

#include <Oriv_Platform/Files/PathResolver.h>

#include <string>
#include <vector>

namespace kvon {

class FolderManager {
public:
    FolderManager(const std::wstring& modelFolder, const std::wstring& resourcesFolder,
                  const std::wstring& cacheFolder);
    FolderManager(const FolderManager&) = default;
    virtual ~FolderManager();

    std::wstring modelFolder() const { return m_modelFolder; }
    std::wstring resourcesFolder() const { return m_resourcesFolder; }
    std::wstring cacheFolder() const { return m_cacheFolder; }
    std::wstring modelLibraryFolder() const;
    std::wstring modelStylesFolder() const;
    std::vector<std::wstring> stylesRootFolders() const;
    // The root of the content manager's top library (empty without one).
    std::wstring localLibraryFolder() const;
    static std::wstring getAssetsPath();

    const PathResolver& resourcesPathResolver() const { return m_resolver; }
    // Appends the shared assets folder of each content library, the top one first.
    static void AddAssetLocations(PathResolver& resolver);

private:

    std::wstring m_modelFolder;
    std::wstring m_resourcesFolder;
    std::wstring m_cacheFolder;
    PathResolver m_resolver;
};

} // namespace kvon
