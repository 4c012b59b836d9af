#include "TerrainAPI.h"

#include <mutex>

namespace kvon {

namespace {
std::mutex s_terrainMutex;
TerrainAPI::CurrentModel s_terrainCurrent;
} // namespace

void TerrainAPI::setCurrentDbAndFolders(Database* db, const std::wstring& modelDataFolder,
                                        const std::wstring& resourceDataFolder,
                                        const std::wstring& resourceCacheFolder)
{
    CurrentModel next;
    next.db = db;
    if (db) {
        next.modelDataFolder = modelDataFolder;
        next.resourceDataFolder = resourceDataFolder;
        next.resourceCacheFolder = resourceCacheFolder;
    }
    std::lock_guard<std::mutex> lock(s_terrainMutex);
    s_terrainCurrent = std::move(next);
}

TerrainAPI::CurrentModel TerrainAPI::getCurrentModel()
{
    std::lock_guard<std::mutex> lock(s_terrainMutex);
    return s_terrainCurrent;
}

Database* TerrainAPI::getCurrentDb()
{
    std::lock_guard<std::mutex> lock(s_terrainMutex);
    return s_terrainCurrent.db;
}

// No terrain engine stores operations yet: saying "none" or "removed" would
// tell callers that terrain was handled when nothing looked at it.
std::optional<BBox2d> TerrainAPI::getTerrainOperationExtents(const OperationFilter&) const
{
    return std::nullopt;
}

bool TerrainAPI::removeOperations(const OperationFilter&)
{
    return false;
}

} // namespace kvon
