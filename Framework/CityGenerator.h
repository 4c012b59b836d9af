#pragma once

// Drives the process's tile-cache updater for one model on one view: loads
// the model's tile sets into the view's graphics context, regenerates the
// whole model or changed areas through update transactions, and carries the
// tile caches over to another proposal. The model owns at most one driver
// (KvonModel); the driver has no state beyond its graphics context.
//
// Registration and proposal changes run on the view's thread; generation
// and refreshes on the thread that calls the model's Generate. Every
// operation that changes registrations pauses the updater's thread for its
// duration.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_TileCache/ITileCache.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class BrivoGraphicsContext;
class CityGenerationContext;
class Database;
class TileCacheUpdater;

class CityGenerator {
public:
    // 0: wait for the tiles; 1: generate now only a complete transaction,
    // report no tiles otherwise; 2: a low-priority transaction.
    enum RefreshType : int { RefreshType_Wait = 0, RefreshType_CompleteOnly = 1, RefreshType_Background = 2 };

    explicit CityGenerator(BrivoGraphicsContext* gc);
    ~CityGenerator();
    CityGenerator(const CityGenerator&) = default;
    CityGenerator& operator=(const CityGenerator&) = default;

    BrivoGraphicsContext* GraphicsContext() const { return m_gc; }
    // After it the driver must not register or generate again.
    void ResetGC() { m_gc = nullptr; }

    // Registers the context's tile sets and loads them into the graphics
    // context; true.
    bool RegisterTileCache(std::shared_ptr<CityGenerationContext> context);
    void UnregisterTileCache();
    // Clears the context's tile caches (of every proposal with
    // clearAllProposals) and registers them again, so that every tile is
    // generated anew; with `wait` the tiles are done when it returns. False
    // (logged) when the caches cannot be cleared; the tile sets stay
    // unregistered then.
    bool GenerateCity(std::shared_ptr<CityGenerationContext> context, bool wait, bool clearAllProposals);
    // Generates again the areas of `subs` per class.
    void RefreshCity(RefreshType kind, Database* database, const std::map<short, std::vector<BBox2d>>* subs);
    // Moves the registered tile sets to `proposal`; with `subs`, the new
    // proposal's caches first take over the current tiles outside the
    // changed areas.
    void ChangeActiveProposal(const std::wstring& proposal, const std::map<short, std::vector<BBox2d>>* subs);

    // The layers of the classes of `subs` (but `excludedClass`); null
    // without `subs` or when the ground is among them (every layer counts).
    static std::unique_ptr<std::set<int64_t>> createLayerFilter(const std::map<short, std::vector<BBox2d>>* subs,
                                                                const TileCacheUpdater* updater, short excludedClass);

    // A tile region against a changed box: inside when both corners lie in
    // it, intersecting when the two meet (touching counts), else outside.
    static ITileCache::DiffRegionResult ClassifyTileRegion(const BBox2d& box, const BBox2d& tileRegion);
    // The region test over `box` for tiles (their longitude-latitude region).
    static ITileCache::DiffRegionTest CreateRegionTest(const BBox2d& box);

    // The class left out of regions and layer filters: the first terrain-
    // overlay class (ClassType_TerrainOverlay) of the database; -1 when none.
    static ClassID ExcludedClass(const Database* database);

private:
    // Shows the database's terrain overlays on the graphics context.
    void updateTerrainOverlays(const Database* database) const;

    BrivoGraphicsContext* m_gc;
};

} // namespace kvon
