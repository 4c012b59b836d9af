#pragma once

#include <memory>
#include <string>

namespace kvon {

class Database;
class ITileCacheStorage;

// What one generation of a model works with: its database, the resource
// folders, the tile-cache storage and the proposal whose caches are in use.
// Immutable; the database and the storage belong to the model, which keeps
// them alive while the context is registered with the updater.
class CityGenerationContext {
public:
    CityGenerationContext(Database* database, std::wstring resourceDataFolder, std::wstring resourceCacheFolder,
                          ITileCacheStorage* storage, std::wstring proposal);

    Database* database() const { return m_database; }
    const std::wstring& resourceDataFolder() const { return m_resourceDataFolder; }
    const std::wstring& resourceCacheFolder() const { return m_resourceCacheFolder; }
    ITileCacheStorage* tileCacheStorage() const { return m_storage; }
    const std::wstring& proposal() const { return m_proposal; }

    // The model's data folder (the database's files folder, trailing "/");
    // empty without database.
    std::wstring CityDataPath() const;

private:
    Database* m_database;
    std::wstring m_resourceDataFolder;
    std::wstring m_resourceCacheFolder;
    ITileCacheStorage* m_storage;
    std::wstring m_proposal;
};

} // namespace kvon
