#pragma once

#include <Oriv_TileCache/TileCoords.h>

#include <QByteArray>

#include <functional>
#include <string>
#include <vector>

namespace kvon {

// The generated tiles of one tile set (one layer of a model) under one
// proposal, with the store revision they were generated from. Thread-safe:
// the updater's thread writes tiles while the main thread stamps the cache.
class ITileCache {
public:
    // How a tile relates to a changed region.
    enum DiffRegionResult : int {
        DiffRegion_Inside = 0,    // entirely within the region
        DiffRegion_Outside = 1,   // apart from it
        DiffRegion_Intersects = 2 // overlaps it (touching counts)
    };
    using DiffRegionTest = std::function<DiffRegionResult(const TileCoords&)>;

    virtual ~ITileCache();

    // The cache's identifier within its storage (the layer prefix).
    virtual std::wstring id() const = 0;
    virtual std::wstring proposal() const = 0;

    // The store revision the tiles were generated from; empty when none.
    // Kept with the cache, so it is read back after reopening.
    virtual std::wstring transactionId() const = 0;
    virtual void setTransactionId(const std::wstring& id) = 0;

    virtual bool hasTile(const TileCoords& tile) const = 0;
    virtual bool readTile(const TileCoords& tile, QByteArray& data) const = 0;
    virtual bool writeTile(const TileCoords& tile, const QByteArray& data) = 0;
    virtual void removeTile(const TileCoords& tile) = 0;
    virtual std::vector<TileCoords> tiles() const = 0;
    virtual void clear() = 0;

    // Takes over the tiles of `source` (another proposal's cache of the same
    // layer) and its transaction id. With a test, only tiles the test finds
    // outside the changed region are taken; the others are left to be
    // generated again. Tiles already here are replaced.
    virtual void takeOver(const ITileCache& source, const DiffRegionTest& test) = 0;
};

} // namespace kvon
