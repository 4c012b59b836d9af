#pragma once

#include <Oriv_TileCache/ITileCache.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

// One registered tile set: a layer of the model, the feature classes it is
// generated from and its tile cache. Immutable once made.
class TileSetInfo {
public:
    TileSetInfo(int64_t layerId, std::wstring name, std::vector<short> classIds, bool ground,
                std::shared_ptr<ITileCache> cache);

    int64_t layerId() const { return m_layerId; }
    // The layer's name, also the identifier of its cache in the storage.
    const std::wstring& name() const { return m_name; }
    const std::vector<short>& classIds() const { return m_classIds; }
    bool isGround() const { return m_ground; }
    ITileCache* tileCache() const { return m_cache.get(); }
    std::shared_ptr<ITileCache> sharedTileCache() const { return m_cache; }

private:
    int64_t m_layerId;
    std::wstring m_name;
    std::vector<short> m_classIds;
    bool m_ground;
    std::shared_ptr<ITileCache> m_cache;
};

} // namespace kvon
