/*
 * Builds the paths of a model's and the content libraries' folders and fills a path resolver with
 * them once, at construction. Paths are made by plain concatenation, so the folders passed in must
 * end with a separator. The library chain is read from the ContentManager singleton, and a missing
 * top library gives empty paths or no entries.
 */
#include "FolderManager.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Platform/ModelPaths.h>

#include <algorithm>

namespace kvon {

using ContentManagement::ContentLibrary;
using ContentManagement::ContentManager;

FolderManager::FolderManager(const std::wstring& modelFolder, const std::wstring& resourcesFolder,
                             const std::wstring& cacheFolder)
    : m_modelFolder(modelFolder), m_resourcesFolder(resourcesFolder), m_cacheFolder(cacheFolder)
{
    // The folders are pushed in a fixed order, and the chain is read only here: a library added to
    // it later does not reach this resolver.
    m_resolver.push(m_resourcesFolder);
    AddAssetLocations(m_resolver);
    m_resolver.push(m_modelFolder);
    m_resolver.push(modelLibraryFolder());
    if (!m_cacheFolder.empty())
        m_resolver.push(m_cacheFolder);
}

FolderManager::~FolderManager() = default;

void FolderManager::AddAssetLocations(PathResolver& resolver)
{
    // A chain that loops back on itself would never end: stop at a library
    // already seen.
    std::vector<const ContentLibrary*> seen;
    for (auto library = ContentManager::Instance().top(); library; library = library->forwarder()) {
        if (std::find(seen.begin(), seen.end(), library.get()) != seen.end())
            break;
        seen.push_back(library.get());
        resolver.push(library->libraryRoot() + ContentLibrary::sharedAssetsRoot);
    }
}

std::wstring FolderManager::modelLibraryFolder() const
{
    return m_modelFolder + UNVER_CONTENT_PATH;
}

std::wstring FolderManager::modelStylesFolder() const
{
    return m_modelFolder + L"styles/";
}

std::vector<std::wstring> FolderManager::stylesRootFolders() const
{
    return {modelLibraryFolder() + L"Styles/"};
}

std::wstring FolderManager::localLibraryFolder() const
{
    const auto top = ContentManager::Instance().top();
    return top ? top->libraryRoot() : std::wstring();
}

std::wstring FolderManager::getAssetsPath()
{
    // Only the top library counts here, while AddAssetLocations walks the whole chain.
    const auto top = ContentManager::Instance().top();
    return top ? top->libraryRoot() + ContentLibrary::sharedAssetsRoot : std::wstring();
}

} // namespace kvon
