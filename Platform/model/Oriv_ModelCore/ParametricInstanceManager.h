#pragma once

// The manager of a model's parametric part instances, as the model core asks
// for one per thread. It keeps the folders it was made with and makes its
// cache folder below the resource cache folder. This build generates no
// parametric parts, so the folders are all it holds.

#include <string>

namespace kvon {

class ParametricInstanceManager {
public:
    ParametricInstanceManager(std::wstring modelDataFolder, std::wstring resourceDataPath,
                              std::wstring resourceCacheFolder);

    const std::wstring& modelDataFolder() const { return m_modelDataFolder; }
    const std::wstring& resourceDataPath() const { return m_resourceDataPath; }
    const std::wstring& resourceCacheFolder() const { return m_resourceCacheFolder; }
    // "ParametricInstances/" below the resource cache folder; empty without one.
    const std::wstring& cacheFolder() const { return m_cacheFolder; }

private:
    std::wstring m_modelDataFolder;
    std::wstring m_resourceDataPath;
    std::wstring m_resourceCacheFolder;
    std::wstring m_cacheFolder;
};

namespace ParametricPartCatalog {

// The parts catalogue of one key, loaded on demand. This build has no parts
// catalogues: the manager keeps its folders and key and loads nothing.
class CatalogManager {
public:
    CatalogManager(std::wstring modelDataFolder, std::wstring resourceDataPath, std::wstring resourceCacheFolder,
                   std::wstring key);

    const std::wstring& modelDataFolder() const { return m_modelDataFolder; }
    const std::wstring& resourceDataPath() const { return m_resourceDataPath; }
    const std::wstring& resourceCacheFolder() const { return m_resourceCacheFolder; }
    const std::wstring& key() const { return m_key; }

private:
    std::wstring m_modelDataFolder;
    std::wstring m_resourceDataPath;
    std::wstring m_resourceCacheFolder;
    std::wstring m_key;
};

} // namespace ParametricPartCatalog
} // namespace kvon
