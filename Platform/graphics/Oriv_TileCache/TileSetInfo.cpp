/*
 * Fills a tile set's fixed description, moving in the name and class list and sharing the cache's
 * ownership.
 */
#include "TileSetInfo.h"

#include <utility>

namespace kvon {

TileSetInfo::TileSetInfo(int64_t layerId, std::wstring name, std::vector<short> classIds, bool ground,
                         std::shared_ptr<ITileCache> cache)
    : m_layerId(layerId), m_name(std::move(name)), m_classIds(std::move(classIds)), m_ground(ground),
      m_cache(std::move(cache))
{
}

} // namespace kvon
