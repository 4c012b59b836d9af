#pragma once

#include <Oriv_TileCache/ITileCache.h>

#include <memory>
#include <string>

namespace kvon {

// Where a model keeps its tile caches: one cache per layer and proposal.
class ITileCacheStorage {
public:
    virtual ~ITileCacheStorage();

    // The cache of layer `id` under `proposal`, made empty when missing; the
    // caller owns it. Null when the storage cannot hold it.
    virtual std::unique_ptr<ITileCache> openTileCache(const std::wstring& id, const std::wstring& proposal) = 0;

    // Removes the caches of `proposal`, of every proposal when null. Throws
    // std::runtime_error when they cannot be removed.
    virtual void clear(const wchar_t* proposal) = 0;

    // Forgets a proposal that was deleted from the store.
    virtual void removeProposal(const std::wstring& proposal) = 0;
};

} // namespace kvon
