#include "CoreModelManager.h"

#include <Oriv_Platform/Files/File.h>

namespace kvon {
namespace api {

CoreModelManager::CoreModelManager() = default;
CoreModelManager::~CoreModelManager() = default;

std::wstring CoreModelManager::getUserDataFolder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_userDataFolder;
}

bool CoreModelManager::setUserDataFolder(const std::wstring& folder)
{
    if (folder.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_userDataFolder = folder;
    return true;
}

std::wstring CoreModelManager::getResourceDataFolder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resourceDataFolder;
}

bool CoreModelManager::setResourceDataFolder(const std::wstring& folder)
{
    if (!File::IsDir(folder))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resourceDataFolder = folder;
    return true;
}

std::wstring CoreModelManager::getLocalLibraryDataFolder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_localLibraryDataFolder;
}

bool CoreModelManager::setLocalLibraryDataFolder(const std::wstring& folder)
{
    if (!File::IsDir(folder))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_localLibraryDataFolder = folder;
    return true;
}

std::wstring CoreModelManager::getLocalTileCacheFolder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_localTileCacheFolder;
}

void CoreModelManager::setLocalTileCacheFolder(const std::wstring& folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_localTileCacheFolder = folder;
}

std::wstring CoreModelManager::getAssetsDataFolder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_resourceDataFolder.empty())
        return {};
    return File::ConcatPaths(m_resourceDataFolder, L"assets") + L"/";
}

std::wstring CoreModelManager::getModelStorageFolder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modelStorageFolder;
}

bool CoreModelManager::setModelStorageFolder(const std::wstring& folder)
{
    if (folder.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modelStorageFolder = folder;
    return true;
}

} // namespace api
} // namespace kvon
