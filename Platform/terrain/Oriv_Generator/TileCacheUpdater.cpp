/*
 * Keeps the tiles of the registered tile sets up to date, on a background thread or in the caller
 * of forceUpdate. registerTileSets opens the caches, picks the tiling level and queues what is
 * missing; newTransaction queues what a change touches. Either worker takes a batch under the
 * mutex, generates and writes it without the mutex, then reports it finished. Dropping the queue
 * bumps a serial that a running pass watches, and the busy count lets others wait until no pass
 * uses the context or the caches. GenerateTiles lists, per tile, the features whose extents meet
 * it.
 */
#include "TileCacheUpdater.h"

#include "CityGenerationContext.h"

#include <Oriv_Data/ClassExtents.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/ModelBoundary.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_TileCache/ITileCacheStorage.h>
#include <Oriv_TileCache/ViewSync.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace kvon {

namespace {

std::atomic<int> s_tileCacheMaxGenerationThreads{QThread::idealThreadCount()};


// Model coordinates <-> longitude-latitude. A database without coordinate
// system keeps its coordinates (the open path refuses such models anyway).
// With `stored`, the model's side is the system the file keeps (its extent
// columns), not the working one.
bool updaterTransformBox(const Database* db, BBox2d& box, bool toLL, bool stored = false)
{
    // The box is changed in place. False means it was empty or could not be transformed, and the
    // caller must not use it.
    if (box.isEmpty())
        return false;
    const std::shared_ptr<SRSCoordSys> cs =
        db ? (stored ? db->GetStoredCoordinateSystem() : db->GetCoordinateSystem()) : nullptr;
    if (!cs)
        return true;
    const std::shared_ptr<SRSTransform> transform =
        toLL ? SRSTransform::Create(cs, SRSCoordSys::LL84()) : SRSTransform::Create(SRSCoordSys::LL84(), cs);
    return transform && transform->Transform(box);
}

// The extent of the features of `classes` and of the model's boundary (its
// ground covers that), longitude-latitude.
BBox2d updaterClassesLLExtent(Database* db, const std::vector<ClassID>& classes)
{
    // Joined in model coordinates and transformed once. An empty result can mean that there is
    // nothing to cover or that the transform failed.
    BBox2d extent = ClassExtents::Of(db, classes);
    extent.extend(ModelBoundary::Extent(db));
    if (!updaterTransformBox(db, extent, true))
        return BBox2d();
    return extent;
}

std::vector<ClassID> updaterTiledClasses(const TileCacheUpdater::TileSetList& sets)
{
    // Not made unique: a class of two tile sets is listed twice.
    std::vector<ClassID> classes;
    for (const auto& set : sets)
        classes.insert(classes.end(), set->classIds().begin(), set->classIds().end());
    return classes;
}

} // namespace


// The state behind the updater. Methods ending in Locked expect the caller to hold `mutex`; run is
// called without it and works on its own batch and the atomic dropSerial.
struct TileCacheUpdater::Impl {
    struct UpdaterTileJob {
        std::shared_ptr<CityGenerationContext> context;
        std::shared_ptr<const TileSetInfo> tileSet;
        TileCoords tile;
    };

    mutable std::mutex mutex;
    std::condition_variable workCv; // work queued, pause ended, stop
    std::condition_variable idleCv; // a tile finished, the queue changed

    std::shared_ptr<CityGenerationContext> context;
    TileSetList tileSets;
    std::shared_ptr<ViewSync> view;
    int level = MaxTileLevel;

    // The tiles of one tile set that one pass over its classes generates.
    struct UpdaterTileBatch {
        std::shared_ptr<CityGenerationContext> context;
        std::shared_ptr<const TileSetInfo> tileSet;
        std::vector<TileCoords> tiles;
        // The serial at the time the batch was taken; a different value later tells the pass that
        // the queue was dropped.
        uint64_t dropSerial = 0;
    };
    // Most tiles of one pass: a whole tile set is at most MaxTilesPerTileSet.
    static constexpr size_t kMaxBatchTiles = 4 * MaxTilesPerTileSet;

    std::deque<UpdaterTileJob> normal;
    std::deque<UpdaterTileJob> low;
    // Mirrors the two queues together, so a tile waits at most once per layer. An entry must come
    // and go with its job, or the tile could not be queued again.
    std::set<std::pair<int64_t, TileCoords>> queued; // (layer, tile) waiting
    // Passes under way, on the thread or in forceUpdate; at 0 none of them uses a context or a
    // cache.
    int busy = 0;
    // Pauses nest; the thread takes no job until the count is back at 0.
    int pauses = 0;
    bool stop = false;
    // Tells forceUpdate that cancelUpdate or shutDown ran while it worked without the mutex.
    uint64_t cancelSerial = 0;
    // Bumped whenever the queue is dropped: a pass under way stops, as its
    // tiles are no longer wanted (an unregistration need not wait for it).
    std::atomic<uint64_t> dropSerial{0};
    std::thread thread;

    bool hasJob() const { return !normal.empty() || !low.empty(); }

    void clearQueueLocked()
    {
        normal.clear();
        low.clear();
        queued.clear();
        // Bumped under the mutex but read without it by run, hence atomic.
        ++dropSerial;
    }

    void waitIdleLocked(std::unique_lock<std::mutex>& lock)
    {
        idleCv.wait(lock, [this] { return busy == 0; });
    }

    void queueLocked(const std::shared_ptr<const TileSetInfo>& set, const TileCoords& tile, bool lowPriority)
    {
        // A tile already waiting keeps its place and priority. A tile whose pass has begun is no
        // longer in `queued`, so a change made meanwhile queues it again.
        if (!queued.insert({set->layerId(), tile}).second)
            return;
        (lowPriority ? low : normal).push_back(UpdaterTileJob{context, set, tile});
    }

    // The next job: tiles in view first, then the rest, low priority last;
    // with it the other waiting tiles of its tile set and priority, which
    // the same pass over the set's classes generates.
    bool takeJobLocked(UpdaterTileBatch& batch)
    {
        // The low queue is looked at when the normal one is empty, so a low tile in view still
        // waits behind normal tiles out of view.
        std::deque<UpdaterTileJob>& q = normal.empty() ? low : normal;
        if (q.empty())
            return false;
        auto it = q.begin();
        // viewRegion runs under the mutex, so it must not call back into the updater.
        const BBox2d inView = view ? view->viewRegion() : BBox2d();
        if (!inView.isEmpty()) {
            auto visible = std::find_if(q.begin(), q.end(),
                                        [&](const UpdaterTileJob& j) { return inView.intersects(j.tile.llRegion()); });
            if (visible != q.end())
                it = visible;
        }
        batch.context = it->context;
        batch.tileSet = it->tileSet;
        batch.tiles.assign(1, it->tile);
        batch.dropSerial = dropSerial;
        queued.erase({it->tileSet->layerId(), it->tile});
        q.erase(it);
        // With A1, B1 and A2 waiting and A2 alone in view, the batch is A2 then A1, and B1 stays
        // queued. Sets are compared by object, so jobs of two registrations do not mix.
        for (auto j = q.begin(); j != q.end() && batch.tiles.size() < kMaxBatchTiles;) {
            if (j->tileSet != batch.tileSet || j->context != batch.context) {
                ++j;
                continue;
            }
            batch.tiles.push_back(j->tile);
            queued.erase({j->tileSet->layerId(), j->tile});
            j = q.erase(j);
        }
        // Counted before the mutex is released, so a waiter cannot find the updater idle while
        // this batch is in hand.
        ++busy;
        return true;
    }

    void run(const UpdaterTileBatch& batch) const
    {
        try {
            ITileCache* cache = batch.tileSet->tileCache();
            if (!cache || !batch.context)
                return;
            // The serial just grows, so once this is true it stays true. A stopped GenerateTiles
            // returns half-filled tiles, and the same test in the loop below then keeps them from
            // being written.
            const auto dropped = [this, &batch] { return dropSerial != batch.dropSerial; };
            const std::vector<QByteArray> data =
                GenerateTiles(batch.context->database(), *batch.tileSet, batch.tiles, dropped);
            // Tiles that came out empty are written as well. A failed write is logged and the rest
            // go on; the tile is not queued again.
            for (size_t i = 0; i < data.size() && !dropped(); ++i)
                if (!cache->writeTile(batch.tiles[i], data[i]))
                    KVON_LOG(Log::Error, L"Failed to write tile " << batch.tiles[i].level << L"/" << batch.tiles[i].x
                                                         << L"/" << batch.tiles[i].y << L" of "
                                                         << batch.tileSet->name());
        } catch (const std::exception& e) {
            // An exception leaving the thread's function would end the program, and in forceUpdate
            // it would skip finishJobLocked and leave busy raised.
            KVON_LOG(Log::Error, L"Tile generation failed: " << e.what());
        }
    }

    void finishJobLocked()
    {
        --busy;
        // All are woken, as pauses, unregistration and forceUpdate may be waiting together, for
        // different conditions.
        idleCv.notify_all();
    }

    void ensureThreadLocked()
    {
        // The thread is there already, perhaps asleep; the caller's notify on workCv is what wakes
        // it.
        if (thread.joinable())
            return;
        stop = false;
        thread = std::thread([this] { threadMain(); });
    }

    void threadMain()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // stop is tested before the pauses, so a paused thread can be ended too.
            workCv.wait(lock, [this] { return stop || (pauses == 0 && hasJob()); });
            if (stop)
                return;
            UpdaterTileBatch batch;
            if (!takeJobLocked(batch))
                continue;
            // Generating and writing take long; without the mutex, the queue, view and pause calls
            // go on meanwhile.
            lock.unlock();
            run(batch);
            // The batch's references go before busy falls, so once the updater is idle no finished
            // pass still holds the context or a cache.
            batch = UpdaterTileBatch();
            lock.lock();
            finishJobLocked();
        }
    }

    void shutDown()
    {
        std::thread t;
        {
            std::unique_lock<std::mutex> lock(mutex);
            clearQueueLocked();
            ++cancelSerial;
            stop = true;
            workCv.notify_all();
            idleCv.notify_all();
            // Moved out so that it can be joined without the mutex, which the thread needs in
            // order to leave its loop.
            t = std::move(thread);
        }
        if (t.joinable())
            t.join();
        std::unique_lock<std::mutex> lock(mutex);
        // The join ended the thread's own pass, but a forceUpdate on another thread may still be
        // in one.
        waitIdleLocked(lock);
        context.reset();
        tileSets.clear();
        view.reset();
        stop = false;
    }
};

TileCacheUpdater::TileCacheUpdater() : d(std::make_unique<Impl>()) {}

TileCacheUpdater::~TileCacheUpdater()
{
    d->shutDown();
}

TileCacheUpdater* TileCacheUpdater::Instance()
{
    // Never destroyed: the update thread and the coordinate transforms must
    // not outlive static destruction; ShutDown ends them at a defined time.
    static TileCacheUpdater* const instance = new TileCacheUpdater;
    return instance;
}

void TileCacheUpdater::SetMaxGenerationThreadCount(int count)
{
    s_tileCacheMaxGenerationThreads = count;
}

int TileCacheUpdater::GetMaxGenerationThreadCount()
{
    return s_tileCacheMaxGenerationThreads;
}

void TileCacheUpdater::ShutDown()
{
    Instance()->d->shutDown();
}

void TileCacheUpdater::pauseUpdateThread(bool wait)
{
    std::unique_lock<std::mutex> lock(d->mutex);
    // Two pauses need two resumes. They hold back the update thread alone: forceUpdate takes jobs
    // regardless, though its running pass is waited for here.
    ++d->pauses;
    if (wait)
        d->waitIdleLocked(lock);
}

void TileCacheUpdater::resumeUpdateThread()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // A resume without a pause is ignored, so the count does not fall below 0.
    if (d->pauses > 0 && --d->pauses == 0)
        d->workCv.notify_all();
}

bool TileCacheUpdater::isPaused() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->pauses > 0;
}

void TileCacheUpdater::registerView(std::shared_ptr<ViewSync> view)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->view = std::move(view);
}

std::shared_ptr<ViewSync> TileCacheUpdater::registeredView() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->view;
}

void TileCacheUpdater::registerTileSets(std::shared_ptr<CityGenerationContext> context)
{
    // Done first, so that no earlier pass writes to the caches while they are opened and pruned
    // below. It happens even when the new context proves unusable, which then leaves nothing
    // registered.
    unregisterAllTileSets();
    Database* db = context ? context->database() : nullptr;
    ITileCacheStorage* storage = context ? context->tileCacheStorage() : nullptr;
    if (!db || !storage) {
        KVON_LOG(Log::Warning, L"No tile sets registered: the generation context has no database or tile-cache storage");
        return;
    }

    TileSetList sets;
    for (const Layer& layer : Layer::GetLayers(db)) {
        std::unique_ptr<ITileCache> cache = storage->openTileCache(layer.getName(), context->proposal());
        // A cache that cannot be opened costs its own layer; the others are still registered.
        if (!cache) {
            KVON_LOG(Log::Error, L"Cannot open the tile cache " << layer.getName() << L" of proposal " << context->proposal());
            continue;
        }
        sets.push_back(std::make_shared<const TileSetInfo>(layer.getID(), layer.getName(), layer.getClassIDs(),
                                                           layer.isGround(),
                                                           std::shared_ptr<ITileCache>(std::move(cache))));
    }

    // The tiling level: the deepest at which the model fits the tile budget.
    const BBox2d extent = updaterClassesLLExtent(db, updaterTiledClasses(sets));
    // If level 14 needed more tiles than the budget and level 13 did not, 13 would be taken. Level
    // 0 is taken whatever its count. The sets share one level, as the extent spans their classes
    // together.
    int level = MaxTileLevel;
    while (level > 0 && TileCoords::CountCovering(extent, level) > MaxTilesPerTileSet)
        --level;
    const std::vector<TileCoords> tiles = TileCoords::Covering(extent, level);

    // Tiles of another level are left from an earlier tiling; those missing
    // are queued.
    std::vector<std::pair<std::shared_ptr<const TileSetInfo>, TileCoords>> missing;
    for (const auto& set : sets) {
        ITileCache* cache = set->tileCache();
        for (const TileCoords& t : cache->tiles())
            if (t.level != level)
                cache->removeTile(t);
        for (const TileCoords& t : tiles)
            if (!cache->hasTile(t))
                missing.emplace_back(set, t);
    }

    // The layers and caches were read without the mutex; the members now change in one go, so
    // other calls see the old state or the new one.
    std::unique_lock<std::mutex> lock(d->mutex);
    d->context = std::move(context);
    d->tileSets = std::move(sets);
    d->level = level;
    for (const auto& m : missing)
        d->queueLocked(m.first, m.second, false);
    if (d->hasJob()) {
        d->ensureThreadLocked();
        d->workCv.notify_all();
    }
}

void TileCacheUpdater::unregisterAllTileSets()
{
    std::unique_lock<std::mutex> lock(d->mutex);
    // Dropping the queue also makes a running pass stop early. The context and tile sets are
    // released after the last pass has ended; the view and the pauses stay as they are.
    d->clearQueueLocked();
    d->idleCv.notify_all();
    d->waitIdleLocked(lock);
    d->context.reset();
    d->tileSets.clear();
}

std::shared_ptr<CityGenerationContext> TileCacheUpdater::generationContext() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->context;
}

TileCacheUpdater::TileSetList TileCacheUpdater::tileSets() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->tileSets;
}

int TileCacheUpdater::tileLevel() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->level;
}

bool TileCacheUpdater::newTransaction(Database* database, const std::shared_ptr<TileSetRegion>& region,
                                      const std::set<int64_t>* layerFilter, int flags, std::set<TileCoords>& tiles)
{
    std::shared_ptr<CityGenerationContext> context;
    TileSetList affected;
    int level = 0;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // A change before any registration, or in another database, concerns no tiles here.
        if (!d->context || !database || d->context->database() != database)
            return false;
        // Copies, as the extent and region work below runs without the mutex and a registration
        // may come in between.
        context = d->context;
        level = d->level;
        for (const auto& set : d->tileSets)
            if (!layerFilter || layerFilter->count(set->layerId()))
                affected.push_back(set);
    }
    if (affected.empty() || (region && region->isEmpty()))
        return false;

    // A null region stands for everything, and so does one covering more tiles than a transaction
    // may list. The result is then true and `tiles` is not added to.
    const bool complete = !region || region->tileCount(level, MaxTransactionTiles) > MaxTransactionTiles;

    std::set<TileCoords> work;
    if (complete) {
        // The whole tile set: every tile of the model as it is now, and
        // every tile the cache holds (those emptied since are rewritten).
        const BBox2d extent = updaterClassesLLExtent(database, updaterTiledClasses(affected));
        if (level > 0 && TileCoords::CountCovering(extent, level) > MaxTilesPerTileSet) {
            // The model outgrew its tiling (a feature placed far away): its
            // tiles at this level are without bound, so it is tiled anew at
            // the level that fits, as a registration would, and then whole.
            KVON_LOG(Log::Info, L"The model's extent outgrew tile level " << level << L": tiling it anew");
            registerTileSets(context);
            {
                std::lock_guard<std::mutex> lock(d->mutex);
                // The registration has queued the missing tiles already. Going on just when the
                // level fell means that a further round starts at a lower level, so the recursion
                // ends.
                if (d->context != context || d->level >= level)
                    return true;
            }
            return newTransaction(database, nullptr, layerFilter, flags, tiles);
        }
        for (const TileCoords& t : TileCoords::Covering(extent, level))
            work.insert(t);
    } else {
        // Boxes may share tiles; the set keeps one of each.
        for (const BBox2d& box : region->boxes())
            for (const TileCoords& t : TileCoords::Covering(box, level))
                work.insert(t);
        tiles.insert(work.begin(), work.end());
    }

    std::lock_guard<std::mutex> lock(d->mutex);
    if (d->context != context)
        return complete; // the registration changed meanwhile: its own tiles are queued
    const bool lowPriority = (flags & Transaction_LowPriority) != 0;
    for (const auto& set : affected) {
        // Tiles that are both cached and covered by the extent are queued once, as queueLocked
        // turns away repeats.
        if (complete)
            for (const TileCoords& t : set->tileCache()->tiles())
                d->queueLocked(set, t, lowPriority);
        for (const TileCoords& t : work)
            d->queueLocked(set, t, lowPriority);
    }
    if (d->hasJob()) {
        d->ensureThreadLocked();
        d->workCv.notify_all();
    }
    return complete;
}

bool TileCacheUpdater::forceUpdate(const ProgressCallback& progress)
{
    std::unique_lock<std::mutex> lock(d->mutex);
    // Compared at each turn below, so a cancel that came while the mutex was released ends the
    // call with false.
    const uint64_t serial = d->cancelSerial;
    uint64_t done = 0;
    for (;;) {
        if (d->cancelSerial != serial)
            return false;
        Impl::UpdaterTileBatch batch;
        // The caller works beside the update thread; taking a batch removes it from the queue, so
        // the two do not share tiles of one batch.
        if (d->takeJobLocked(batch)) {
            lock.unlock();
            d->run(batch);
            done += batch.tiles.size();
            batch = Impl::UpdaterTileBatch();
            lock.lock();
            d->finishJobLocked();
            // With 40 tiles done, 100 waiting and one pass of the thread under way, the total is
            // 141: that pass counts as one, however many tiles it holds. The total grows when
            // changes queue more.
            const uint64_t total = done + d->normal.size() + d->low.size() + uint64_t(d->busy);
            if (progress) {
                // Called without the mutex, so the callback may use the updater, for example to
                // cancel.
                lock.unlock();
                progress(done, total);
                lock.lock();
            }
            continue;
        }
        // The queue is empty, but the thread may still be in a pass; the call returns when that
        // has finished too.
        if (d->busy == 0)
            return true;
        d->idleCv.wait(lock);
    }
}

void TileCacheUpdater::cancelUpdate()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // The dropped tiles are not remembered; a later registration queues those that the caches
    // lack.
    d->clearQueueLocked();
    ++d->cancelSerial;
    d->idleCv.notify_all();
}

uint64_t TileCacheUpdater::pendingTileCount() const
{
    // Tiles of a pass under way have left the queues and are not counted.
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->normal.size() + d->low.size();
}

void TileCacheUpdater::findLayers(const std::set<ClassID>& classes, std::set<int64_t>& layers) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    for (const auto& set : d->tileSets)
        for (short cls : set->classIds())
            if (classes.count(cls)) {
                layers.insert(set->layerId());
                // One class in common is enough to name the layer.
                break;
            }
}

bool TileCacheUpdater::containsGround(const std::set<int64_t>& layers) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    for (const auto& set : d->tileSets)
        if (set->isGround() && layers.count(set->layerId()))
            return true;
    return false;
}

std::shared_ptr<TileSetRegion> TileCacheUpdater::createTileSetRegion(const std::map<short, std::vector<BBox2d>>* subs,
                                                                     Database* database, ClassID excludedClass)
{
    // newTransaction takes a null region as everything and an empty one as nothing, so the two
    // must not be mixed up.
    if (!subs)
        return nullptr;
    auto region = std::make_shared<TileSetRegion>();
    for (const auto& entry : *subs) {
        if (entry.first == excludedClass)
            continue;
        // A copy, since the transform changes the box in place.
        for (BBox2d box : entry.second)
            if (updaterTransformBox(database, box, true))
                region->add(box);
    }
    return region;
}

QByteArray TileCacheUpdater::GenerateTile(Database* database, const TileSetInfo& tileSet, const TileCoords& tile)
{
    // Without a stop test the pass runs to its end.
    std::vector<QByteArray> data = GenerateTiles(database, tileSet, {tile}, {});
    return data.empty() ? QByteArray() : std::move(data.front());
}

std::vector<QByteArray> TileCacheUpdater::GenerateTiles(Database* database, const TileSetInfo& tileSet,
                                                        const std::vector<TileCoords>& tiles,
                                                        const std::function<bool()>& stopped)
{
    std::vector<QByteArray> data(tiles.size());
    if (!database)
        return data;
    // The tiles' boxes as the extent columns keep them; a tile without one
    // holds nothing.
    std::vector<BBox2d> boxes;
    // Leads from a position in `boxes`, which skips tiles without a box, back to the tile's
    // position in `tiles` and `data`.
    std::vector<size_t> boxTile;
    // The box around all the tiles, so that a row far from them costs one test instead of one per
    // tile.
    BBox2d all;
    for (size_t i = 0; i < tiles.size(); ++i) {
        BBox2d box = tiles[i].llRegion();
        if (!updaterTransformBox(database, box, false, true))
            continue;
        boxes.push_back(box);
        boxTile.push_back(i);
        all.extend(box);
    }
    if (boxes.empty())
        return data;

    // One pass over each class for every tile: the extent columns compared as
    // SQL compares them ("MinX" <= the tile's right edge, ...): a null never
    // meets, a number is less than any text or blob.
    const auto atMost = [](const fdo::Value& v, double limit) {
        const int kind = v.GetKind();
        return (kind == fdo::Value::Kind_Double || kind == fdo::Value::Kind_Int64 || kind == fdo::Value::Kind_Bool)
               && v.AsReal() <= limit;
    };
    const auto atLeast = [](const fdo::Value& v, double limit) {
        const int kind = v.GetKind();
        if (kind == fdo::Value::Kind_Double || kind == fdo::Value::Kind_Int64 || kind == fdo::Value::Kind_Bool)
            return v.AsReal() >= limit;
        // A text or blob passes here whatever the limit, while atMost turns it down.
        return kind != fdo::Value::Kind_Null && kind != fdo::Value::Kind_Empty;
    };
    std::vector<size_t> hits;
    for (short cls : tileSet.classIds()) {
        DatabaseTable table(database, cls);
        const fdo::TableDef* def = table.isValid() ? table.getTableDef() : nullptr;
        // A class whose table lacks an extent column has nothing to compare and adds no lines.
        if (!def || def->IndexOf(DatabaseTable::_MinX()) < 0 || def->IndexOf(DatabaseTable::_MinY()) < 0
            || def->IndexOf(DatabaseTable::_MaxX()) < 0 || def->IndexOf(DatabaseTable::_MaxY()) < 0)
            continue;
        const fdo::DbHandle reader = database->GetPooledConnection();
        if (!reader)
            continue;
        // Ordered by ID, so a tile's lines do not depend on how the table happens to store its
        // rows.
        fdo::Statement st = reader->Prepare("SELECT \"ID\", \"MinX\", \"MinY\", \"MaxX\", \"MaxY\" FROM "
                                            + fdo::Expression::QuoteIdentifier(def->Name()) + " ORDER BY \"ID\"");
        const QByteArray prefix = QByteArray::number(cls) + ' ';
        for (uint64_t row = 0; st.step(); ++row) {
            // Asked at row 0 and then every 4096 rows, to keep the test cheap. What is returned on
            // a stop is incomplete, so the caller has to discard it.
            if ((row & 4095) == 0 && stopped && stopped())
                return data;
            const fdo::Value minX = st.value(1), minY = st.value(2), maxX = st.value(3), maxY = st.value(4);
            if (!atMost(minX, all.max[0]) || !atLeast(maxX, all.min[0]) || !atMost(minY, all.max[1])
                || !atLeast(maxY, all.min[1]))
                continue;
            // Edges that touch count as meeting: a feature ending at 10 is listed in the tile that
            // starts at 10 and in the neighbour that ends there.
            hits.clear();
            for (size_t b = 0; b < boxes.size(); ++b)
                if (atMost(minX, boxes[b].max[0]) && atLeast(maxX, boxes[b].min[0]) && atMost(minY, boxes[b].max[1])
                    && atLeast(maxY, boxes[b].min[1]))
                    hits.push_back(boxTile[b]);
            if (hits.empty())
                continue;
            // Class 12 and ID 345 give the line "12 345"; a tile's data is such lines, class after
            // class.
            const QByteArray line = prefix + QByteArray::number(qlonglong(st.int64(0))) + '\n';
            for (size_t t : hits)
                data[t] += line;
        }
    }
    return data;
}

} // namespace kvon
