/*
 * Keeps the constructor's arguments as they are given and asks the database for its files folder
 * anew at each path request.
 */
#include "CityGenerationContext.h"

#include <Oriv_Data/Database.h>

#include <utility>

namespace kvon {

CityGenerationContext::CityGenerationContext(Database* database, std::wstring resourceDataFolder,
                                             std::wstring resourceCacheFolder, ITileCacheStorage* storage,
                                             std::wstring proposal)
    : m_database(database), m_resourceDataFolder(std::move(resourceDataFolder)),
      m_resourceCacheFolder(std::move(resourceCacheFolder)), m_storage(storage), m_proposal(std::move(proposal))
{
}

std::wstring CityGenerationContext::CityDataPath() const
{
    // The test is needed here because the constructor stores a null database without complaint.
    return m_database ? m_database->FilesPath() : std::wstring();
}

} // namespace kvon
