#pragma once

// The process's updater of generated tile caches. One model at a time has
// its tile sets registered: one per display layer of the model (Layer), its
// cache named after the layer. Each tile set's cache holds one tile per tile
// of the model's tiling level; a tile lists the features of the tile set's
// classes whose extent meets the tile ("<class> <id>" lines, ascending).
//
// Tile work waits in a queue. The updater's own thread works through it
// unless paused; forceUpdate works through it on the calling thread and
// returns when it is empty. Every member may be called from any thread.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_TileCache/TileCoords.h>
#include <Oriv_TileCache/TileSetInfo.h>
#include <Oriv_TileCache/TileSetRegion.h>

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class CityGenerationContext;
class Database;
class ViewSync;

class TileCacheUpdater {
public:
    using ProgressCallback = std::function<void(uint64_t done, uint64_t total)>;
    using TileSetList = std::vector<std::shared_ptr<const TileSetInfo>>;

    // Transaction flags: tiles of a low-priority transaction are generated
    // after all other pending tiles.
    enum TransactionFlag : int { Transaction_LowPriority = 8 };

    // Most tiles a whole tile set is split into: the tiling level is the
    // deepest (up to MaxTileLevel) at which the model's extent needs no more.
    static constexpr uint64_t MaxTilesPerTileSet = 256;
    static constexpr int MaxTileLevel = 16;
    // A transaction whose region needs more tiles than this is complete:
    // it regenerates the affected tile sets whole.
    static constexpr uint64_t MaxTransactionTiles = 1024;

    static TileCacheUpdater* Instance();

    // Most threads one generation runs on. Until set: the machine's
    // hardware threads.
    static void SetMaxGenerationThreadCount(int count);
    static int GetMaxGenerationThreadCount();

    // Ends the updater at application shut-down: drops the pending work and
    // the registrations and stops its thread. Safe when it never ran and
    // when called again.
    static void ShutDown();

    // Pauses are counted; each pause needs one resume. With `wait`, returns
    // once no tile is being generated.
    void pauseUpdateThread(bool wait);
    void resumeUpdateThread();
    bool isPaused() const;

    // The view whose region is generated first; null for none.
    void registerView(std::shared_ptr<ViewSync> view);
    std::shared_ptr<ViewSync> registeredView() const;

    // Registers the tile sets of the context's model (replacing any
    // registered ones), opening their caches in the context's storage, and
    // queues the tiles missing from them. Without database or storage
    // nothing is registered (logged).
    void registerTileSets(std::shared_ptr<CityGenerationContext> context);
    // Drops the registrations and the pending work; returns once no tile is
    // being generated, so the model's database may close after it (a pass
    // under way stops early: its tiles are not written).
    void unregisterAllTileSets();
    std::shared_ptr<CityGenerationContext> generationContext() const;
    // The registered tile sets, ground first, then by class id.
    TileSetList tileSets() const;
    int tileLevel() const;

    // Queues the tiles of `region` (model boxes already made longitude-
    // latitude) for the tile sets whose layer `layerFilter` holds (all when
    // null), and lists them in `tiles`. Returns true when the transaction is
    // complete: it regenerates those tile sets whole (no region, or a region
    // of more than MaxTransactionTiles tiles), and `tiles` stays empty. A
    // model grown beyond MaxTilesPerTileSet tiles at the registered level is
    // first tiled anew at a level that fits (every tile set re-registered).
    // Nothing is queued for another database than the registered one.
    bool newTransaction(Database* database, const std::shared_ptr<TileSetRegion>& region,
                        const std::set<int64_t>* layerFilter, int flags, std::set<TileCoords>& tiles);

    // Generates the pending tiles on the calling thread (the update thread
    // keeps helping) and returns when none is pending or being generated.
    // `progress` gets (done, total) after each pass (the waiting tiles of one
    // tile set are made together). False when cancelled.
    bool forceUpdate(const ProgressCallback& progress);
    // Drops the pending tile work; a running forceUpdate returns false.
    void cancelUpdate();
    uint64_t pendingTileCount() const;

    // The layers of the registered tile sets that hold any of `classes`.
    void findLayers(const std::set<ClassID>& classes, std::set<int64_t>& layers) const;
    bool containsGround(const std::set<int64_t>& layers) const;

    // The longitude-latitude region of the areas of `subs`, leaving out the
    // areas of `excludedClass`; null without areas.
    static std::shared_ptr<TileSetRegion> createTileSetRegion(const std::map<short, std::vector<BBox2d>>* subs,
                                                              Database* database, ClassID excludedClass);

    // What a tile of `tileSet` holds for the features of `database`.
    static QByteArray GenerateTile(Database* database, const TileSetInfo& tileSet, const TileCoords& tile);
    // The same for several tiles of the set, in one pass over each of its
    // classes. Stops, with what it has, once `stopped` (may be null) is true.
    static std::vector<QByteArray> GenerateTiles(Database* database, const TileSetInfo& tileSet,
                                                 const std::vector<TileCoords>& tiles,
                                                 const std::function<bool()>& stopped);

    TileCacheUpdater(const TileCacheUpdater&) = delete;
    TileCacheUpdater& operator=(const TileCacheUpdater&) = delete;

private:
    TileCacheUpdater();
    ~TileCacheUpdater();

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kvon
