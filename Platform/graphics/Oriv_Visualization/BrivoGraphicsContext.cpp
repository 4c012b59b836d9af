#include "BrivoGraphicsContext.h"

#include <Oriv_TextRendering/QtTextRenderer.h>

#include <Oriv_TileCache/ViewSync.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Tasks.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <Oriv_Visualization/CoarseTileMesh.h>
#include <Oriv_Visualization/MeshSimplifier.h>
#include <Oriv_Visualization/ITileMeshSource.h>
#include <Oriv_Visualization/OffscreenRenderer.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneRenderer.h>

#include <QObject>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kvon {

namespace {

bool brivoSameMesh(const SceneMesh& a, const SceneMesh& b)
{
    return a.origin == b.origin && a.positions == b.positions && a.colors == b.colors && a.indices == b.indices
           && a.triangleObjects == b.triangleObjects && a.objects == b.objects && a.closed == b.closed
           && a.underlay == b.underlay && a.underlayRank == b.underlayRank && a.earthwork == b.earthwork
           && a.onEarthwork == b.onEarthwork && a.translucent == b.translucent && a.whole == b.whole
           && a.water == b.water && a.texCoords == b.texCoords && a.triangleTextures == b.triangleTextures
           && a.textures == b.textures;
}

// Whether a tile made again draws exactly what is drawn already: the same
// meshes, in their order, as the render list keeps them.
bool brivoDrawsTheSame(const RenderList::Entry& drawn, const std::vector<std::shared_ptr<const SceneMesh>>& made)
{
    size_t i = 0;
    for (const auto& mesh : made) {
        if (!mesh || !mesh->isValid() || mesh->triangleCount() == 0)
            continue;
        if (i >= drawn.meshes.size() || !brivoSameMesh(drawn.meshes[i]->mesh(), *mesh))
            return false;
        ++i;
    }
    return i == drawn.meshes.size();
}

} // namespace

// Tile meshes are made on the task pool and handed to the context's thread
// through a queued call on `receiver`, which lives there. Every request
// bumps a serial per tile, so a late result of an older request never
// replaces a newer one; `epoch` drops everything asked for before a stop.
struct BrivoGraphicsContext::TileGeneration : std::enable_shared_from_this<TileGeneration> {
    // Budget: in full while the budget holds it; Coarse: coarse whatever it holds.
    enum class Detail { Budget, Coarse };
    struct Job {
        std::shared_ptr<const TileSetInfo> tileSet;
        TileCoords tile;
        uint64_t serial = 0;
        Detail detail = Detail::Budget;
        size_t released = 0; // full triangles a coarse job gives back
        int groundSpacing = 0; // a ground tile's: 0 decides by the ground budget
        int coarseCells = 0;   // a coarse tile's: 0 decides by the coarse budget
    };
    // What one job made: its full triangles, whether it went coarse, and
    // the triangles it reserved of the budget.
    struct Made {
        size_t triangles = 0;
        bool coarse = false;
        size_t reserved = 0;
        int groundSpacing = 1; // a ground tile's, and its triangles in full
        size_t groundFull = 0;
        int coarseCells = 0; // a coarse tile's, and its triangles at the default cells
        size_t coarseCost = 0;
        bool kept = false; // it draws what is drawn already: the drawn tile stays as it is
    };
    using TileKey = std::pair<int64_t, TileCoords>;

    std::mutex mutex;
    std::condition_variable idle; // a task or a plan ended
    std::unique_ptr<QObject> receiver;
    QObject* target = nullptr; // null once the context no longer takes results
    std::shared_ptr<RenderList> renderList;
    std::shared_ptr<ITileMeshSource> source;
    uint64_t epoch = 0;
    uint64_t serial = 0;
    int running = 0;
    int planning = 0; // requests whose tiles are not counted in `pending` yet
    int deferred = 0; // requests waiting for the context's event loop to plan them
    int pending = 0;
    std::set<uint64_t> undrawn; // serials of the pending jobs whose tile is not shown yet
    std::map<TileKey, uint64_t> latest;
    // The tiles this generation drew something in, marked before they are
    // swapped in: a request may leave out a tile that holds nothing only
    // when nothing is drawn there nor on its way.
    std::set<TileKey> shown;
    // Level of detail: the non-ground tiles drawn in full with their
    // triangles, those drawn coarse, and full triangles made but not yet
    // swapped in (a budget decision counts them).
    size_t budget = BrivoGraphicsContext::DefaultFullDetailTriangles;
    std::map<TileKey, size_t> full;
    size_t fullTotal = 0;
    size_t reserved = 0;
    size_t releasing = 0; // full triangles of tiles on their way to coarse
    std::set<TileKey> coarse;
    // The coarse tiles' triangles at CoarseTileMesh::DefaultCells and the
    // cells drawn: in each layer the nearest take the default while they fit
    // the coarse budget, the farther ones half as many cells along each side.
    size_t coarseBudget = BrivoGraphicsContext::DefaultCoarseTriangles;
    std::map<TileKey, std::pair<size_t, int>> coarseDetail;
    static constexpr int kFarCoarseCells = CoarseTileMesh::DefaultCells / 2;
    static int coarseCellsFor(size_t before, size_t cost, size_t budget)
    {
        return before + cost <= budget ? CoarseTileMesh::DefaultCells : kFarCoarseCells;
    }
    // The ground tiles: their triangles in full and the spacing drawn. The
    // nearest are drawn in full while they fit the ground budget, the next
    // up to twice as much again on every second lattice node, the rest on
    // every fourth.
    size_t groundBudget = BrivoGraphicsContext::DefaultFullGroundTriangles;
    std::map<TileKey, std::pair<size_t, int>> ground;
    int coarseGround = 0;
    static int groundSpacingFor(size_t before, size_t cost, size_t budget)
    {
        const size_t upTo = before + cost;
        return upTo <= budget ? 1 : upTo <= 3 * budget ? 2 : 4;
    }
    bool refined = false; // since the last refinement's eye
    Vec3d refinedEye;
    double refineStep = 0.0;

    // Holds one count of `counter` (running or planning) while it lives;
    // waiters on `idle` check their own count again.
    struct Counted {
        std::shared_ptr<TileGeneration> g;
        int TileGeneration::*counter;
        Counted(std::shared_ptr<TileGeneration> gen, int TileGeneration::*c) : g(std::move(gen)), counter(c)
        {
            std::lock_guard<std::mutex> lock(g->mutex);
            ++(g.get()->*counter);
        }
        ~Counted()
        {
            std::lock_guard<std::mutex> lock(g->mutex);
            --(g.get()->*counter);
            g->idle.notify_all();
        }
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;
    };

    template <typename F>
    void launch(const wchar_t* name, F function)
    {
        // Counts a task from queueing until its function is gone (run or refused).
        auto running = std::make_shared<Counted>(shared_from_this(), &TileGeneration::running);
        Tasks::Run(name, [running, function]() mutable { function(); });
    }

    bool current(uint64_t e)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return e == epoch;
    }

    void stop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        ++epoch;
        pending = 0;
        deferred = 0;
        undrawn.clear();
        latest.clear();
        reserved = 0; // what was made for the old epoch is dropped
        releasing = 0;
        idle.wait(lock, [this] { return running == 0; });
    }

    // Under `mutex`: a tile's detail is no longer known (its layer dropped).
    void forgetLayer(int64_t layer)
    {
        for (auto it = full.begin(); it != full.end();)
            if (it->first.first == layer) {
                fullTotal -= it->second;
                it = full.erase(it);
            } else {
                ++it;
            }
        for (auto it = coarse.begin(); it != coarse.end();)
            it = it->first == layer ? coarse.erase(it) : std::next(it);
        for (auto it = shown.begin(); it != shown.end();)
            it = it->first == layer ? shown.erase(it) : std::next(it);
        for (auto it = coarseDetail.begin(); it != coarseDetail.end();)
            it = it->first.first == layer ? coarseDetail.erase(it) : std::next(it);
        for (auto it = ground.begin(); it != ground.end();)
            if (it->first.first == layer) {
                coarseGround -= it->second.second > 1 ? 1 : 0;
                it = ground.erase(it);
            } else {
                ++it;
            }
        refined = false;
    }

    static double planDistance(const Vec3d& eye, const BBox2d& area)
    {
        if (area.isEmpty())
            return std::numeric_limits<double>::infinity();
        const double dx = std::max({area.min[0] - eye[0], 0.0, eye[0] - area.max[0]});
        const double dy = std::max({area.min[1] - eye[1], 0.0, eye[1] - area.max[1]});
        return std::hypot(dx, dy);
    }

    std::set<TileCoords> drawnTiles(int64_t layer) const
    {
        std::set<TileCoords> tiles;
        for (const auto& entry : renderList->snapshot())
            if (entry->layer == layer)
                tiles.insert(entry->tile);
        return tiles;
    }

    // A wide region at a deep level covers millions of tiles: past this many
    // the request regenerates the tile set's own tiles instead.
    static constexpr uint64_t kContextMaxRegionTiles = 4096;
    // Pool thread: which tiles the request covers, then their meshes.
    void plan(uint64_t e, const std::shared_ptr<ITileMeshSource>& src, const TileSetList& tileSets,
              const std::vector<TileModification>& changes, bool whole, const Vec3d& eye)
    {
        if (!current(e))
            return;
        std::vector<BBox2d> groundAreas;
        if (!whole)
            groundAreas = src->modelChanged();
        const int level = src->tileLevel();
        auto jobs = std::make_shared<std::vector<Job>>();
        // What is drawn or on its way: read after the render list, since a
        // tile is marked shown before it is swapped in.
        std::set<TileKey> drawnOrComing;
        if (!whole) {
            for (const auto& entry : renderList->snapshot())
                drawnOrComing.emplace(entry->layer, entry->tile);
            std::lock_guard<std::mutex> lock(mutex);
            drawnOrComing.insert(shown.begin(), shown.end());
            for (const auto& coming : latest)
                drawnOrComing.insert(coming.first);
        }
        for (const auto& set : tileSets) {
            std::set<TileCoords> tiles;
            const auto wholeSet = [&] {
                for (const TileCoords& t : src->tiles(*set))
                    tiles.insert(t);
                // Drawn tiles that hold nothing now are emptied.
                for (const TileCoords& t : drawnTiles(set->layerId()))
                    tiles.insert(t);
            };
            if (whole)
                wholeSet();
            // Whatever lies on the ground (draped lines and areas, footprints
            // on it, underlays over graded roads' slopes) follows it where it
            // changed; the layers holding nothing there are left out below.
            if (!groundAreas.empty()) {
                if (TileSetRegion::TileCount(groundAreas, level, kContextMaxRegionTiles) > kContextMaxRegionTiles)
                    wholeSet();
                else
                    for (const BBox2d& box : groundAreas)
                        for (const TileCoords& t : TileCoords::Covering(box, level))
                            tiles.insert(t);
            }
            for (const TileModification& m : changes) {
                if (m.layers && !m.layers->count(set->layerId()))
                    continue;
                if (m.tiles)
                    tiles.insert(m.tiles->begin(), m.tiles->end());
                else if (m.region && m.region->tileCount(level, kContextMaxRegionTiles) <= kContextMaxRegionTiles)
                    for (const BBox2d& box : m.region->boxes())
                        for (const TileCoords& t : TileCoords::Covering(box, level))
                            tiles.insert(t);
                else
                    wholeSet(); // no region, or one too wide to list tile by tile
            }
            // A changed region spans every layer: a tile of a layer that holds
            // nothing there, drawn or coming, would only be made empty again.
            BBox2d held;
            const bool knowsHeld = !whole && src->heldArea(*set, held);
            for (const TileCoords& t : tiles)
                if (t.level == level
                    && (!knowsHeld || held.intersects(t.llRegion())
                        || drawnOrComing.count(TileKey(set->layerId(), t))))
                    jobs->push_back(Job{set, t, 0, Detail::Budget});
        }
        // Nearest the camera first: they are seen first and take the budget.
        std::vector<std::pair<double, size_t>> order;
        for (size_t i = 0; i < jobs->size(); ++i)
            order.emplace_back(planDistance(eye, src->tileArea((*jobs)[i].tile)), i);
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        auto sorted = std::make_shared<std::vector<Job>>();
        for (const auto& o : order)
            sorted->push_back((*jobs)[o.second]);
        {
            // A tile drawn coarse stays coarse when made again for a change,
            // a ground tile keeps its spacing.
            std::lock_guard<std::mutex> lock(mutex);
            for (Job& job : *sorted) {
                const TileKey key(job.tileSet->layerId(), job.tile);
                if (!whole && coarse.count(key)) {
                    job.detail = Detail::Coarse;
                    const auto drawn = coarseDetail.find(key);
                    job.coarseCells = drawn == coarseDetail.end() ? 0 : drawn->second.second;
                }
                if (!whole && job.tileSet->isGround()) {
                    const auto drawn = ground.find(key);
                    job.groundSpacing = drawn == ground.end() ? 1 : drawn->second.second;
                }
            }
        }
        dispatch(e, src, sorted);
    }

    // Counts the jobs as pending and makes them on the pool, in their order.
    void dispatch(uint64_t e, const std::shared_ptr<ITileMeshSource>& src, const std::shared_ptr<std::vector<Job>>& jobs)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (e != epoch)
                return;
            for (Job& job : *jobs) {
                releasing += job.released;
                job.serial = ++serial;
                latest[TileKey(job.tileSet->layerId(), job.tile)] = job.serial;
                undrawn.insert(job.serial);
                ++pending;
            }
        }
        auto next = std::make_shared<std::atomic<size_t>>(0);
        auto taken = std::make_shared<Taken>();
        const size_t workers = std::min<size_t>(jobs->size(), tileWorkers());
        for (size_t i = 0; i < workers; ++i)
            launch(L"Tile meshes", [self = shared_from_this(), e, src, jobs, next, taken] {
                self->work(e, *src, *jobs, *next, *taken);
            });
    }

    // A request's workers. With the frame drawn in software its rasterising
    // threads take the cores: past kSoftwareTileWorkers the tiles came no
    // sooner, and each worker holds a reader, a tile's working set and an
    // arena of the allocator's at once.
    static size_t tileWorkers()
    {
        const int cores = std::max(1, QThread::idealThreadCount());
        if (const QByteArray given = qgetenv("ORIV_TILE_WORKERS"); !given.isEmpty())
            return size_t(std::clamp(given.toInt(), 1, cores));
        return size_t(SceneRenderer::drawsInSoftware() ? std::min(cores, kSoftwareTileWorkers) : cores);
    }
    static constexpr int kSoftwareTileWorkers = 6;

    // What one request's tiles took so far of each layer's ground or coarse
    // budget (a model's layers load one request each).
    struct Taken {
        std::mutex mutex;
        std::map<int64_t, size_t> layers;
        size_t add(int64_t layer, size_t cost)
        {
            std::lock_guard<std::mutex> lock(mutex);
            const size_t before = layers[layer];
            layers[layer] = before + cost;
            return before;
        }
    };

    void work(uint64_t e, const ITileMeshSource& src, const std::vector<Job>& jobs, std::atomic<size_t>& next,
              Taken& taken)
    {
        for (size_t i = next++; i < jobs.size() && current(e); i = next++) {
            const Job& job = jobs[i];
            const TileKey key(job.tileSet->layerId(), job.tile);
            auto trees = std::make_shared<std::vector<std::shared_ptr<const MeshBVH>>>();
            auto levels = std::make_shared<std::vector<MeshDetailLevel>>();
            auto placed = std::make_shared<std::vector<std::shared_ptr<const ModelInstances>>>();
            bool ok = true;
            Made made;
            try {
                std::vector<std::shared_ptr<const SceneMesh>> meshes;
                // Placed models keep their own levels of detail, whatever
                // the tile's: they stay as made through what follows.
                for (const auto& mesh : src.generateTileWithInstances(*job.tileSet, job.tile, *placed))
                    if (mesh && mesh->isValid() && mesh->triangleCount() > 0) {
                        meshes.push_back(mesh);
                        made.triangles += mesh->triangleCount();
                    }
                if (!job.tileSet->isGround() && made.triangles > 0) {
                    std::lock_guard<std::mutex> lock(mutex);
                    const auto own = full.find(key);
                    const size_t kept = fullTotal - (own == full.end() ? 0 : own->second) + reserved;
                    const size_t held = kept > releasing ? kept - releasing : 0;
                    made.coarse = job.detail == Detail::Coarse || held + made.triangles > budget;
                    if (!made.coarse) {
                        reserved += made.triangles;
                        made.reserved = made.triangles;
                    }
                }
                if (made.coarse) {
                    std::shared_ptr<const SceneMesh> near = CoarseTileMesh::Make(meshes);
                    made.coarseCost = near ? near->triangleCount() : 0;
                    size_t budget = 0;
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        budget = coarseBudget;
                    }
                    made.coarseCells = job.coarseCells > 0
                                           ? job.coarseCells
                                           : coarseCellsFor(taken.add(key.first, made.coarseCost), made.coarseCost,
                                                            budget);
                    meshes = {made.coarseCells == CoarseTileMesh::DefaultCells
                                  ? near
                                  : CoarseTileMesh::Make(meshes, made.coarseCells)};
                }
                if (job.tileSet->isGround()) {
                    // Made in full first: its full cost decides and is kept
                    // for later refinements.
                    made.groundFull = made.triangles;
                    size_t budget = 0;
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        budget = groundBudget;
                    }
                    made.groundSpacing = job.groundSpacing > 0
                                             ? job.groundSpacing
                                             : groundSpacingFor(taken.add(key.first, made.triangles), made.triangles,
                                                                budget);
                    if (made.groundSpacing > 1) {
                        meshes.clear();
                        for (const auto& mesh : src.generateGroundTile(*job.tileSet, job.tile, made.groundSpacing))
                            if (mesh && mesh->isValid() && mesh->triangleCount() > 0)
                                meshes.push_back(mesh);
                    }
                }
                // A tile that draws exactly what it drew (the rest of a changed
                // region) keeps its picking trees and coarser levels: they are
                // made from its meshes alone, and take longer than the meshes.
                if (placed->empty()) {
                    const auto drawn = renderList->entry(key.first, job.tile, job.tileSet->isGround());
                    made.kept = drawn && drawn->instances.empty() && !drawn->levels.empty()
                                && brivoDrawsTheSame(*drawn, meshes);
                }
                if (made.kept)
                    meshes.clear();
                for (const auto& mesh : meshes)
                    if (mesh)
                        trees->push_back(std::make_shared<const MeshBVH>(mesh));
                // The tile is drawn at once; its coarser levels, which take
                // longer to make than the tile itself, follow.
                if (!trees->empty() || !placed->empty()) {
                    std::lock_guard<std::mutex> lock(mutex);
                    if (e == epoch && target)
                        QMetaObject::invokeMethod(
                            target,
                            [self = shared_from_this(), e, job, trees, placed] { self->show(e, job, *trees, *placed); },
                            Qt::QueuedConnection);
                }
                // The renderer draws far tiles coarser still, by their size on screen.
                if (!made.kept)
                    *levels = MeshSimplifier::Levels(meshes, job.tileSet->isGround());
            } catch (const std::exception& error) {
                ok = false; // the drawn tile stays
                KVON_LOG(Log::Error, L"Tile mesh generation failed: " << error.what());
            }
            std::lock_guard<std::mutex> lock(mutex);
            if (e != epoch || !target)
                return;
            QMetaObject::invokeMethod(
                target,
                [self = shared_from_this(), e, job, trees, levels, placed, ok, made] {
                    self->apply(e, job, *trees, std::move(*levels), *placed, ok, made);
                },
                Qt::QueuedConnection);
        }
    }

    // The context's thread: a tile made, before its levels.
    void show(uint64_t e, const Job& job, const std::vector<std::shared_ptr<const MeshBVH>>& trees,
              const std::vector<std::shared_ptr<const ModelInstances>>& placed)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            const auto it = latest.find(TileKey(job.tileSet->layerId(), job.tile));
            if (e != epoch || it == latest.end() || it->second != job.serial)
                return;
            undrawn.erase(job.serial);
            shown.insert(it->first);
        }
        renderList->setTileTrees(job.tileSet->layerId(), job.tile, trees, job.tileSet->isGround(), {}, placed);
    }

    // The context's thread.
    void apply(uint64_t e, const Job& job, const std::vector<std::shared_ptr<const MeshBVH>>& trees,
               std::vector<MeshDetailLevel> levels, const std::vector<std::shared_ptr<const ModelInstances>>& placed,
               bool ok, const Made& made)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (e != epoch)
                return;
            --pending;
            undrawn.erase(job.serial);
            ++settling;
            reserved -= std::min(reserved, made.reserved);
            releasing -= std::min(releasing, job.released);
            const TileKey key(job.tileSet->layerId(), job.tile);
            const auto it = latest.find(key);
            if (it == latest.end() || it->second != job.serial)
                return; // a newer request for the tile is on its way
            latest.erase(it);
            if (ok && (made.kept || !trees.empty() || !placed.empty()))
                shown.insert(key);
            else if (ok)
                shown.erase(key);
            if (ok && !job.tileSet->isGround()) {
                if (const auto own = full.find(key); own != full.end()) {
                    fullTotal -= own->second;
                    full.erase(own);
                }
                coarse.erase(key);
                coarseDetail.erase(key);
                if (made.coarse) {
                    coarse.insert(key);
                    coarseDetail[key] = {made.coarseCost, made.coarseCells};
                } else if (made.triangles > 0) {
                    full[key] = made.triangles;
                    fullTotal += made.triangles;
                }
            }
            if (ok && job.tileSet->isGround()) {
                const auto drawn = ground.find(key);
                if (drawn != ground.end()) {
                    coarseGround -= drawn->second.second > 1 ? 1 : 0;
                    ground.erase(drawn);
                }
                if (made.groundFull > 0) {
                    ground[key] = {made.groundFull, made.groundSpacing};
                    coarseGround += made.groundSpacing > 1 ? 1 : 0;
                }
            }
        }
        if (ok && !made.kept)
            renderList->setTileTrees(job.tileSet->layerId(), job.tile, trees, job.tileSet->isGround(),
                                     std::move(levels), placed);
        returnFreedMemory();
    }

    // Once a large batch of tiles is in, the memory the workers freed (the
    // full meshes of the tiles drawn coarse among it) goes back to the
    // system: glibc keeps it in the workers' arenas otherwise. So does what
    // the source keeps for making more.
    void returnFreedMemory()
    {
        bool drawn = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (pending > 0 || planning > 0 || deferred > 0 || settling < kReturnMemoryAfterTiles)
                return;
            drawn = drawnByView && settling < kReturnMemoryAtOnceTiles;
            settling = 0;
            trimAfterFrame = true;
            sourceOwed = true;
        }
        // After an edit's batch a view's next complete frame gives both back
        // once, after it is on the screen: here (10 ms and more, closing the
        // source's readers and trimming) it would hold back that frame, which
        // shows the batch. Without a frame it gives them back after a while.
        // A model's load comes in large batches under frames that stay
        // incomplete until its end: each gives back at once, or the memory
        // they freed would pile up to the end.
        if (drawn && receiver) {
            QTimer::singleShot(kTrimWithoutFrameMs, receiver.get(), [weak = weak_from_this()] {
                if (const auto self = weak.lock())
                    self->giveBack(true);
            });
            return;
        }
        giveBack(false);
    }
    static constexpr int kReturnMemoryAfterTiles = 64;
    static constexpr int kReturnMemoryAtOnceTiles = 512;
    static constexpr int kTrimWithoutFrameMs = 1000;
    static constexpr int kTrimAfterFrameMs = 100;
    int settling = 0; // tiles swapped in since the last return
    // The frames that draw the batch free their upload arrays and the
    // driver's binned scenes after it: the first complete one returns them.
    bool trimAfterFrame = false;
    bool sourceOwed = false;  // the source's idle memory not let go yet
    bool drawnByView = false; // a view's frames call returnMemoryAfterFrame

    // The source's idle memory (while no tiles are being made) and the
    // allocator's free pages go back. With `due`, only while the return is
    // still owed (no frame took it) and nothing is under way: a batch under
    // way gives back at its own end.
    void giveBack(bool due)
    {
        std::shared_ptr<ITileMeshSource> made;
        {
            std::lock_guard<std::mutex> lock(mutex);
            const bool idle = pending == 0 && planning == 0 && deferred == 0;
            if (due) {
                if (!trimAfterFrame || !idle)
                    return;
                trimAfterFrame = false;
            }
            if (idle && std::exchange(sourceOwed, false))
                made = source;
        }
        if (made)
            made->releaseIdleMemory();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }
};

namespace {

// malloc_trim returns the free top of the main arena only; a worker's arena
// returns its top on a free once it passes the trim threshold, which glibc
// raises with the tile meshes' large blocks (up to 64 MB), so the workers'
// arenas kept tens of MB more after each close of a large model. Fixed
// thresholds (glibc's defaults for the mmap one) keep large blocks in mmap
// and let every arena give back its top.
void brivoFixAllocatorThresholds()
{
#ifdef __GLIBC__
    static const bool done = [] {
        constexpr int kTrimThreshold = 4 * 1024 * 1024;
        constexpr int kMmapThreshold = 128 * 1024;
        return mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 1 && mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1;
    }();
    (void)done;
#endif
}

} // namespace

struct BrivoGraphicsContext::GroundPicker {
    RenderList::Picker picker;
};

struct BrivoGraphicsContext::GroundPicks {
    std::mutex mutex;
    bool valid = false;
    uint64_t scene = 0;
    std::shared_ptr<const GroundPicker> picker;
};

BrivoGraphicsContext::BrivoGraphicsContext()
    : m_viewSync(std::make_shared<ViewSync>()), m_camera(std::make_unique<BrivoCamera>()),
      m_renderList(std::make_shared<RenderList>()), m_generation(std::make_shared<TileGeneration>())
{
    m_groundPicks = std::make_shared<GroundPicks>();
    brivoFixAllocatorThresholds();
    m_generation->receiver = std::make_unique<QObject>();
    m_generation->target = m_generation->receiver.get();
    m_generation->renderList = m_renderList;
}

BrivoGraphicsContext::~BrivoGraphicsContext()
{
    {
        std::lock_guard<std::mutex> lock(m_generation->mutex);
        m_generation->target = nullptr;
    }
    m_generation->stop();
    // Results already queued go with their receiver.
    m_generation->receiver.reset();
}

void BrivoGraphicsContext::setTileMeshSource(std::shared_ptr<ITileMeshSource> source)
{
    stopTileGeneration(true);
    {
        std::lock_guard<std::mutex> lock(m_generation->mutex);
        m_generation->source = std::move(source);
    }
    generateTileMeshes(loadedTileSets(), {}, true);
}

std::weak_ptr<const void> BrivoGraphicsContext::lifetime() const
{
    return m_lifetime;
}

std::shared_ptr<ITileMeshSource> BrivoGraphicsContext::tileMeshSource() const
{
    std::lock_guard<std::mutex> lock(m_generation->mutex);
    return m_generation->source;
}

bool BrivoGraphicsContext::returnMemoryAfterFrame(bool complete)
{
    {
        std::lock_guard<std::mutex> lock(m_generation->mutex);
        TileGeneration& g = *m_generation;
        g.drawnByView = true;
        if (!complete || !g.trimAfterFrame || g.pending > 0 || g.planning > 0 || g.deferred > 0)
            return false;
        g.trimAfterFrame = false;
    }
    // Called inside the frame: trimmed a little after the frame is shown,
    // when what the frame lets go on with (a poll, a reselection) has run.
    if (m_generation->receiver)
        QTimer::singleShot(TileGeneration::kTrimAfterFrameMs, m_generation->receiver.get(),
                           [weak = std::weak_ptr<TileGeneration>(m_generation)] {
                               if (const auto g = weak.lock())
                                   g->giveBack(false);
                           });
    else
        m_generation->giveBack(false);
    return true;
}

int BrivoGraphicsContext::pendingTileMeshes() const
{
    std::lock_guard<std::mutex> lock(m_generation->mutex);
    return m_generation->pending + m_generation->planning + m_generation->deferred;
}

int BrivoGraphicsContext::undrawnTileMeshes() const
{
    std::lock_guard<std::mutex> lock(m_generation->mutex);
    return int(m_generation->undrawn.size()) + m_generation->planning + m_generation->deferred;
}

void BrivoGraphicsContext::stopTileGeneration(bool dropDrawn)
{
    m_generation->stop();
    if (!dropDrawn || !tileMeshSource())
        return;
    for (const auto& set : loadedTileSets()) {
        m_renderList->removeLayer(set->layerId());
        std::lock_guard<std::mutex> lock(m_generation->mutex);
        m_generation->forgetLayer(set->layerId());
    }
    // The kept picker would hold the dropped tiles' meshes until the next pick.
    std::lock_guard<std::mutex> lock(m_groundPicks->mutex);
    m_groundPicks->picker.reset();
    m_groundPicks->valid = false;
}

void BrivoGraphicsContext::setFullDetailBudget(size_t triangles)
{
    std::lock_guard<std::mutex> lock(m_generation->mutex);
    m_generation->budget = triangles;
    m_generation->refined = false;
}

size_t BrivoGraphicsContext::fullDetailBudget() const
{
    std::lock_guard<std::mutex> lock(m_generation->mutex);
    return m_generation->budget;
}

size_t BrivoGraphicsContext::fullDetailTriangles() const
{
    std::lock_guard<std::mutex> lock(m_generation->mutex);
    return m_generation->fullTotal;
}

void BrivoGraphicsContext::setCoarseBudget(size_t triangles)
{
    std::lock_guard<std::mutex> lock(m_generation->mutex);
    m_generation->coarseBudget = triangles;
    m_generation->refined = false;
}

void BrivoGraphicsContext::setFullGroundBudget(size_t triangles)
{
    std::lock_guard<std::mutex> lock(m_generation->mutex);
    m_generation->groundBudget = triangles;
    m_generation->refined = false;
}

int BrivoGraphicsContext::coarseGroundTiles() const
{
    std::lock_guard<std::mutex> lock(m_generation->mutex);
    return m_generation->coarseGround;
}

int BrivoGraphicsContext::coarseTiles() const
{
    std::lock_guard<std::mutex> lock(m_generation->mutex);
    return int(m_generation->coarse.size());
}

void BrivoGraphicsContext::refineTileDetail(const Vec3d& eye)
{
    using Generation = TileGeneration;
    const std::shared_ptr<Generation>& g = m_generation;
    std::shared_ptr<ITileMeshSource> source;
    uint64_t epoch = 0;
    std::map<Generation::TileKey, size_t> full;
    std::set<Generation::TileKey> coarse;
    std::map<Generation::TileKey, std::pair<size_t, int>> ground, coarseDetail;
    size_t budget = 0, fullTotal = 0, groundBudget = 0, coarseBudget = 0;
    {
        std::lock_guard<std::mutex> lock(g->mutex);
        if (!g->source || (g->coarse.empty() && g->coarseGround == 0) || g->pending > 0 || g->planning > 0
            || g->deferred > 0)
            return;
        if (g->refined && (eye - g->refinedEye).length() < g->refineStep)
            return;
        source = g->source;
        epoch = g->epoch;
        full = g->full;
        coarse = g->coarse;
        budget = g->budget;
        fullTotal = g->fullTotal;
        ground = g->ground;
        groundBudget = g->groundBudget;
        coarseDetail = g->coarseDetail;
        coarseBudget = g->coarseBudget;
    }
    std::map<int64_t, std::shared_ptr<const TileSetInfo>> sets;
    for (const auto& set : loadedTileSets())
        sets[set->layerId()] = set;
    // Nearest first by the drawn tiles' plan boxes.
    std::vector<std::pair<double, Generation::TileKey>> order, groundOrder;
    double step = std::numeric_limits<double>::infinity();
    for (const auto& entry : m_renderList->snapshot()) {
        const Generation::TileKey key(entry->layer, entry->tile);
        if (!sets.count(entry->layer)
            || (entry->ground ? !ground.count(key) : !full.count(key) && !coarse.count(key)))
            continue;
        const BBox2d area(Vec2d(entry->bounds.min[0], entry->bounds.min[1]),
                          Vec2d(entry->bounds.max[0], entry->bounds.max[1]));
        (entry->ground ? groundOrder : order).emplace_back(Generation::planDistance(eye, area), key);
        step = std::min(step, std::max(area.max[0] - area.min[0], area.max[1] - area.min[1]) / 2.0);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::stable_sort(groundOrder.begin(), groundOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A coarse tile is taken to cost what a full one of its layer does on
    // average; the budget itself is checked again when a tile is made.
    std::map<int64_t, std::pair<size_t, size_t>> layerCost; // layer: (triangles, tiles)
    for (const auto& f : full) {
        layerCost[f.first.first].first += f.second;
        ++layerCost[f.first.first].second;
    }
    const size_t average = full.empty() ? budget : fullTotal / full.size();
    const auto guess = [&](int64_t layer) {
        const auto it = layerCost.find(layer);
        return it == layerCost.end() ? average : it->second.first / it->second.second;
    };
    // The farther tiles go coarse first and give their triangles back, then
    // the nearer are made in full, nearest first.
    // Beyond the budget the nearer coarse tiles take the default cells while
    // they fit the coarse budget (a tile not yet coarse is taken at the most
    // a coarse tile holds), the farther ones fewer.
    auto jobs = std::make_shared<std::vector<Generation::Job>>();
    std::vector<Generation::Job> finer, groundFiner, later; // later: the far ground coarser, coarse cells changed
    size_t taken = 0;
    std::map<int64_t, size_t> coarseTaken; // per layer
    bool over = false;
    for (const auto& o : order) {
        const auto known = full.find(o.second);
        const size_t cost = known != full.end() ? known->second : guess(o.second.first);
        over = over || taken + cost > budget;
        if (!over)
            taken += cost;
        const bool isCoarse = coarse.count(o.second) > 0;
        int cells = 0;
        if (over) {
            const auto drawn = coarseDetail.find(o.second);
            const size_t coarseCost = drawn != coarseDetail.end()
                                          ? drawn->second.first
                                          : size_t(2 * CoarseTileMesh::DefaultCells * CoarseTileMesh::DefaultCells);
            cells = Generation::coarseCellsFor(coarseTaken[o.second.first], coarseCost, coarseBudget);
            coarseTaken[o.second.first] += coarseCost;
            if (isCoarse && drawn != coarseDetail.end() && drawn->second.second != cells)
                later.push_back(
                    Generation::Job{sets[o.second.first], o.second.second, 0, Generation::Detail::Coarse, 0, 0, cells});
        }
        if (over && !isCoarse)
            jobs->push_back(Generation::Job{sets[o.second.first], o.second.second, 0, Generation::Detail::Coarse,
                                            known != full.end() ? known->second : 0, 0, cells});
        else if (!over && isCoarse)
            finer.push_back(Generation::Job{sets[o.second.first], o.second.second, 0, Generation::Detail::Budget, 0});
    }
    // The ground likewise; the tiles near the camera made full come before
    // what only gets coarser far away.
    std::map<int64_t, size_t> groundTaken; // per layer
    for (const auto& o : groundOrder) {
        const std::pair<size_t, int>& drawn = ground[o.second];
        const int spacing = Generation::groundSpacingFor(groundTaken[o.second.first], drawn.first, groundBudget);
        groundTaken[o.second.first] += drawn.first;
        if (spacing == drawn.second)
            continue;
        Generation::Job job{sets[o.second.first], o.second.second, 0, Generation::Detail::Budget, 0, spacing};
        (spacing > drawn.second ? later : groundFiner).push_back(job);
    }
    jobs->insert(jobs->end(), finer.begin(), finer.end());
    jobs->insert(jobs->end(), groundFiner.begin(), groundFiner.end());
    jobs->insert(jobs->end(), later.begin(), later.end());
    {
        std::lock_guard<std::mutex> lock(g->mutex);
        g->refined = true;
        g->refinedEye = eye;
        g->refineStep = std::isfinite(step) ? step : 0.0;
    }
    if (!jobs->empty())
        g->dispatch(epoch, source, jobs);
}

void BrivoGraphicsContext::generateTileMeshes(const TileSetList& tileSets, const std::vector<TileModification>& changes,
                                              bool whole)
{
    std::shared_ptr<ITileMeshSource> source;
    uint64_t epoch = 0;
    {
        std::lock_guard<std::mutex> lock(m_generation->mutex);
        source = m_generation->source;
        epoch = m_generation->epoch;
    }
    if (!source || tileSets.empty() || (!whole && changes.empty()))
        return;
    // Planned from the context's event loop: what asked (a model's open)
    // finishes its own work first instead of sharing the processor with
    // the tile workers. Counted as deferred until then; a stop meanwhile
    // drops the count and the plan.
    QObject* target = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_generation->mutex);
        target = m_generation->target;
        if (!target || m_generation->epoch != epoch)
            return;
        ++m_generation->deferred;
    }
    QMetaObject::invokeMethod(
        target,
        [this, g = m_generation, epoch, source, tileSets, changes, whole] {
            // Counts the request from here until its plan has run or been refused.
            auto planning = std::make_shared<TileGeneration::Counted>(g, &TileGeneration::planning);
            {
                std::lock_guard<std::mutex> lock(g->mutex);
                if (g->epoch != epoch)
                    return;
                --g->deferred;
            }
            const Vec3d eye = m_camera->viewPoint().eye;
            g->launch(L"Tile mesh plan", [g, planning, epoch, source, tileSets, changes, whole, eye] {
                g->plan(epoch, source, tileSets, changes, whole, eye);
            });
        },
        Qt::QueuedConnection);
}

const VisOptions& BrivoGraphicsContext::getVisOptions() const
{
    return m_visOptions;
}

void BrivoGraphicsContext::setVisOptions(const VisOptions& options)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!m_visOptions.drawsLike(options))
        ++m_displayRevision;
    m_visOptions = options;
    if (m_skyOverride) {
        m_skyOverride.reset();
        ++m_displayRevision; // the options' own clouds again
    }
    m_realisticTrees = options.realisticTrees;
    // Unset (0 or less): the camera's own 60 degrees across the width.
    if (options.fieldOfView > 0.0f)
        m_camera->setVerticalFieldOfView(double(options.fieldOfView) * M_PI / 180.0);
    else
        m_camera->setHorizontalFieldOfView(M_PI / 3.0);
}

void BrivoGraphicsContext::overrideDynamicSkySettings(float cloudiness, float cloudAngle, float cloudSpeed)
{
    ORIV_ASSERT_MAIN_THREAD();
    const std::array<float, 3> sky{{cloudiness, cloudAngle, cloudSpeed}};
    if (m_skyOverride && *m_skyOverride == sky)
        return; // every frame of a play sets it: a redraw only for a change
    m_skyOverride = sky;
    ++m_displayRevision;
}

VisOptions BrivoGraphicsContext::drawnVisOptions() const
{
    VisOptions drawn = m_visOptions;
    if (m_skyOverride) {
        drawn.cloudiness = (*m_skyOverride)[0];
        drawn.cloudAngle = (*m_skyOverride)[1];
        drawn.cloudSpeed = (*m_skyOverride)[2];
    }
    return drawn;
}

void BrivoGraphicsContext::setEffectsTime(double seconds)
{
    m_effectsTime = std::isfinite(seconds) ? seconds : 0.0;
}

bool BrivoGraphicsContext::getRenderingEffectConfig(ContourLinesConfig& config) const
{
    config = m_contourLines;
    return true;
}

void BrivoGraphicsContext::setRenderingEffect(const ContourLinesConfig& config)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (config != m_contourLines)
        ++m_displayRevision;
    m_contourLines = config;
}

const ContourLinesConfig& BrivoGraphicsContext::contourLines() const
{
    return m_contourLines;
}

void BrivoGraphicsContext::setTerrainShading(const TerrainShadingDrawing& shading)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (shading != m_terrainShading)
        ++m_displayRevision;
    m_terrainShading = shading;
}

const TerrainShadingDrawing& BrivoGraphicsContext::terrainShading() const
{
    return m_terrainShading;
}

void BrivoGraphicsContext::setHighlights(const HighlightMap& highlights)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (highlights == *m_highlights)
        return;
    m_highlights = std::make_shared<const HighlightMap>(highlights);
    ++m_highlightRevision;
}

std::shared_ptr<const HighlightMap> BrivoGraphicsContext::highlights() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_highlights;
}

uint64_t BrivoGraphicsContext::highlightRevision() const
{
    return m_highlightRevision;
}

std::shared_ptr<const HighlightMap> BrivoGraphicsContext::drawnHighlights() const
{
    const std::shared_ptr<const HighlightMap> features = highlights();
    if (m_gizmoLayer->colors().empty())
        return features;
    const uint64_t revision = drawnHighlightRevision();
    if (!m_drawnHighlights || m_drawnHighlightsOf != revision) {
        auto merged = std::make_shared<HighlightMap>(*features);
        for (const auto& colour : m_gizmoLayer->colors())
            (*merged)[colour.first] = colour.second;
        m_drawnHighlights = std::move(merged);
        m_drawnHighlightsOf = revision;
    }
    return m_drawnHighlights;
}

uint64_t BrivoGraphicsContext::drawnHighlightRevision() const
{
    return m_highlightRevision + m_gizmoLayer->colorRevision();
}

const ContourLabelStyle& BrivoGraphicsContext::contourLabelStyle() const
{
    return m_contourLabelStyle;
}

void BrivoGraphicsContext::setContourLabelStyle(const ContourLabelStyle& style)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (style != m_contourLabelStyle && m_contourLines.displayContours && m_contourLines.displayElevationText)
        ++m_displayRevision;
    m_contourLabelStyle = style;
    m_contourLabelCache.valid = false;
}

void BrivoGraphicsContext::setAnnotations(int64_t layer, std::vector<Annotation> annotations)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (annotations.empty())
        m_annotations.erase(layer);
    else
        m_annotations[layer] = std::make_shared<const std::vector<Annotation>>(std::move(annotations));
}

std::vector<BrivoGraphicsContext::AnnotationList> BrivoGraphicsContext::visibleAnnotationLists() const
{
    std::vector<AnnotationList> lists;
    for (const auto& entry : m_annotations)
        if (isLayerVisible(entry.first))
            lists.push_back(entry.second);
    return lists;
}

int BrivoGraphicsContext::width() const
{
    return m_width;
}

int BrivoGraphicsContext::height() const
{
    return m_height;
}

void BrivoGraphicsContext::setSize(int width, int height)
{
    ORIV_ASSERT_MAIN_THREAD();
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_camera->setViewportSize(m_width, m_height);
}

void BrivoGraphicsContext::pauseRendering()
{
    ++m_renderPauseCount;
}

void BrivoGraphicsContext::resumeRendering()
{
    int count = m_renderPauseCount.load();
    while (count > 0 && !m_renderPauseCount.compare_exchange_weak(count, count - 1)) {
    }
}

bool BrivoGraphicsContext::renderingPaused() const
{
    return m_renderPauseCount.load() > 0;
}

void BrivoGraphicsContext::setGpuMemoryProbe(GpuMemoryProbe probe)
{
    m_gpuMemoryProbe = std::move(probe);
}

bool BrivoGraphicsContext::getGpuMemoryStats(long long& used, long long& budget) const
{
    return m_gpuMemoryProbe && m_gpuMemoryProbe(used, budget);
}

bool BrivoGraphicsContext::containsOverlay(const ClassFeatureID& id) const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_overlays.count(id) != 0;
}

void BrivoGraphicsContext::setTerrainOverlayOpacity(const ClassFeatureID& id, float opacity)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (!id.isValid())
        return;
    m_overlays[id].config.opacity = std::clamp(opacity, 0.0f, 1.0f);
    ++m_displayRevision;
}

void BrivoGraphicsContext::setTerrainOverlayVisible(const ClassFeatureID& id, bool visible)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (!id.isValid())
        return;
    m_overlays[id].config.visible = visible;
    ++m_displayRevision;
}

bool BrivoGraphicsContext::getTerrainOverlay(const ClassFeatureID& id, TerrainOverlayConfig& config) const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    const auto it = m_overlays.find(id);
    if (it == m_overlays.end())
        return false;
    config = it->second.config;
    return true;
}

bool BrivoGraphicsContext::setTerrainOverlayPlacement(const ClassFeatureID& id, const Vec<3, double>& position,
                                                      const Mat<3, float>& matrix)
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(position[i]))
            return false;
    for (int i = 0; i < 9; ++i)
        if (!std::isfinite(matrix[i]))
            return false;
    std::lock_guard<std::mutex> lock(m_stateMutex);
    const auto it = m_overlays.find(id);
    if (it == m_overlays.end())
        return false;
    it->second.config.position = position;
    it->second.config.matrix = matrix;
    ++m_displayRevision;
    return true;
}

void BrivoGraphicsContext::setTerrainOverlayRenderPriority(const ClassFeatureID& id, int priority)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    const auto it = m_overlays.find(id);
    if (it != m_overlays.end() && it->second.config.renderPriority != priority) {
        it->second.config.renderPriority = priority;
        ++m_displayRevision;
    }
}

void BrivoGraphicsContext::setTerrainOverlayImage(const ClassFeatureID& id, const QImage& image)
{
    // Converted once here, not in every frame's upload.
    QImage straight = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGBA8888);
    std::lock_guard<std::mutex> lock(m_stateMutex);
    const auto it = m_overlays.find(id);
    if (it == m_overlays.end())
        return;
    it->second.image = std::move(straight);
    ++m_displayRevision;
}

std::vector<TerrainOverlayDrawing> BrivoGraphicsContext::terrainOverlayDrawings() const
{
    std::vector<std::pair<int, TerrainOverlayDrawing>> ordered;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        for (const auto& entry : m_overlays) {
            const TerrainOverlayConfig& c = entry.second.config;
            if (!c.visible || entry.second.image.isNull())
                continue;
            TerrainOverlayDrawing drawing;
            drawing.key = (uint64_t(uint16_t(entry.first.classID)) << 48) ^ uint64_t(entry.first.featureID);
            drawing.image = entry.second.image;
            drawing.position = c.position;
            drawing.matrix = c.matrix;
            drawing.opacity = c.opacity;
            ordered.emplace_back(c.renderPriority, std::move(drawing));
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TerrainOverlayDrawing> drawings;
    for (auto& entry : ordered)
        drawings.push_back(std::move(entry.second));
    return drawings;
}

float BrivoGraphicsContext::terrainOverlayOpacity(const ClassFeatureID& id) const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    const auto it = m_overlays.find(id);
    return it == m_overlays.end() ? 1.0f : it->second.config.opacity;
}

bool BrivoGraphicsContext::terrainOverlayVisible(const ClassFeatureID& id) const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    const auto it = m_overlays.find(id);
    return it == m_overlays.end() || it->second.config.visible;
}

void BrivoGraphicsContext::addTerrainOverlay(const ClassFeatureID& id)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (id.isValid())
        m_overlays.emplace(id, OverlayDisplay());
}

void BrivoGraphicsContext::removeTerrainOverlay(const ClassFeatureID& id)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_overlays.erase(id);
}

std::vector<ClassFeatureID> BrivoGraphicsContext::terrainOverlays() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    std::vector<ClassFeatureID> ids;
    ids.reserve(m_overlays.size());
    for (const auto& entry : m_overlays)
        ids.push_back(entry.first);
    return ids;
}

std::shared_ptr<ViewSync> BrivoGraphicsContext::getViewSync() const
{
    return m_viewSync;
}

void BrivoGraphicsContext::LoadTileCache(const std::shared_ptr<const TileSetInfo>& tileSet,
                                         const std::wstring& dataPath)
{
    if (!tileSet)
        return;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_tileDataPath = dataPath;
        const auto sameLayer = [&](const std::shared_ptr<const TileSetInfo>& loaded) {
            return loaded->layerId() == tileSet->layerId();
        };
        const auto it = std::find_if(m_tileSets.begin(), m_tileSets.end(), sameLayer);
        if (it != m_tileSets.end())
            *it = tileSet;
        else
            m_tileSets.push_back(tileSet);
    }
    generateTileMeshes({tileSet}, {}, true);
}

void BrivoGraphicsContext::UnloadAllTileCaches()
{
    // The source may read the model that closes after this.
    stopTileGeneration(true);
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_tileSets.clear();
    m_tileDataPath.clear();
    // What was reported for the unloaded caches has nothing left to draw.
    m_pendingModifications.clear();
    m_publishedModifications.clear();
    ++m_tileRevision;
}

BrivoGraphicsContext::TileSetList BrivoGraphicsContext::loadedTileSets() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_tileSets;
}

std::wstring BrivoGraphicsContext::tileDataPath() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_tileDataPath;
}

void BrivoGraphicsContext::setLayerVisible(int64_t layer, bool visible)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    const auto it = m_layerVisible.find(layer);
    const bool was = it == m_layerVisible.end() || it->second;
    m_layerVisible[layer] = visible;
    // Shown or hidden, the view draws again.
    if (was != visible)
        ++m_displayRevision;
}

bool BrivoGraphicsContext::isLayerVisible(int64_t layer) const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    const auto it = m_layerVisible.find(layer);
    return it == m_layerVisible.end() || it->second;
}

void BrivoGraphicsContext::setLayerLODEnabled(int64_t layer, bool enabled)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    const bool changed = enabled ? m_fullDetailLayers.erase(layer) != 0 : m_fullDetailLayers.insert(layer).second;
    if (changed)
        ++m_displayRevision;
}

bool BrivoGraphicsContext::isLayerLODEnabled(int64_t layer) const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_fullDetailLayers.count(layer) == 0;
}

std::set<int64_t> BrivoGraphicsContext::fullDetailLayers() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_fullDetailLayers;
}

void BrivoGraphicsContext::modificationBegin()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    ++m_modificationDepth;
}

void BrivoGraphicsContext::modificationEnd()
{
    std::vector<TileModification> published;
    TileSetList tileSets;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_modificationDepth == 0 || --m_modificationDepth > 0)
            return;
        if (m_pendingModifications.empty())
            return;
        published = m_pendingModifications;
        tileSets = m_tileSets;
        for (TileModification& m : m_pendingModifications)
            m_publishedModifications.push_back(std::move(m));
        m_pendingModifications.clear();
        ++m_tileRevision;
    }
    generateTileMeshes(tileSets, published, false);
}

bool BrivoGraphicsContext::isModifying() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_modificationDepth > 0;
}

void BrivoGraphicsContext::tilesModified(const std::shared_ptr<TileSetRegion>& region,
                                         const std::set<TileCoords>* tiles, const std::set<int64_t>* layers)
{
    TileModification m;
    m.region = region;
    if (tiles)
        m.tiles = *tiles;
    if (layers)
        m.layers = *layers;
    TileSetList tileSets;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_modificationDepth > 0) {
            m_pendingModifications.push_back(std::move(m));
            return;
        }
        m_publishedModifications.push_back(m);
        ++m_tileRevision;
        tileSets = m_tileSets;
    }
    generateTileMeshes(tileSets, {m}, false);
}

void BrivoGraphicsContext::proposalChanged(const TileSetList& tileSets)
{
    std::unique_lock<std::mutex> lock(m_stateMutex);
    m_tileSets.clear();
    for (const auto& set : tileSets)
        if (set)
            m_tileSets.push_back(set);
    // Tiles reported for the previous proposal's caches are not drawn.
    m_pendingModifications.clear();
    m_publishedModifications.clear();
    ++m_tileRevision;
    // The other proposal's features: every tile again.
    const TileSetList loaded = m_tileSets;
    lock.unlock();
    const TileModification everything;
    generateTileMeshes(loaded, {everything}, false);
}

std::vector<BrivoGraphicsContext::TileModification> BrivoGraphicsContext::takeTileModifications()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    std::vector<TileModification> taken;
    taken.swap(m_publishedModifications);
    return taken;
}

uint64_t BrivoGraphicsContext::tileRevision() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_tileRevision;
}

GizmoManager* BrivoGraphicsContext::getGizmoManager()
{
    return &m_gizmoManager;
}

std::shared_ptr<GizmoLayer> BrivoGraphicsContext::gizmoLayer() const
{
    return m_gizmoLayer;
}

AnnoAPI* BrivoGraphicsContext::getAnnoAPI() const
{
    return m_annoAPI.get();
}

std::shared_ptr<TextRenderer> BrivoGraphicsContext::getTextRenderer() const
{
    return m_textRenderer;
}

void BrivoGraphicsContext::setTextRenderer(std::shared_ptr<TextRenderer> renderer)
{
    ORIV_ASSERT_MAIN_THREAD();
    m_textRenderer = std::move(renderer);
    m_contourLabelCache.valid = false;
    ++m_displayRevision;
}

ContourLabelStyle BrivoGraphicsContext::drawnContourLabelStyle() const
{
    const auto* texts = dynamic_cast<const QtTextRenderer*>(m_textRenderer.get());
    if (!texts || !texts->hasStyle(ContourLinesConfig::elevationTextStyle))
        return m_contourLabelStyle;
    const TextSettings settings = texts->loadStyle(ContourLinesConfig::elevationTextStyle);
    ContourLabelStyle style;
    style.textColor = settings.textColor;
    style.outlineColor = settings.outlineColor;
    style.pointSize = settings.font.pointSize() > 0 ? settings.font.pointSize() : style.pointSize;
    style.outlineThickness = double(settings.outlineThickness);
    return style;
}

Vec3d BrivoGraphicsContext::world2Screen(const Vec3d& world) const
{
    return m_camera->world2Screen(world, m_width, m_height);
}

ICamera* BrivoGraphicsContext::getCamera() const
{
    return m_camera.get();
}

BrivoCamera* BrivoGraphicsContext::camera() const
{
    return m_camera.get();
}

Ray BrivoGraphicsContext::screen2WorldRay(int x, int y) const
{
    return m_camera->screen2WorldRay(x + 0.5, y + 0.5, m_width, m_height);
}

std::shared_ptr<RenderList> BrivoGraphicsContext::renderList() const
{
    return m_renderList;
}

bool BrivoGraphicsContext::hitTest(const Vec<2, int>& pixel, HitTestFilter filter, Vec<3, double>* world,
                                   ObjectInfo* object) const
{
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= m_width || pixel.y >= m_height)
        return false; // also every pixel of an empty canvas
    const Ray ray = screen2WorldRay(pixel.x, pixel.y);
    ScenePick pick;
    const auto visible = [this](int64_t layer, bool) { return isLayerVisible(layer); };
    // Gizmos are drawn over the scene, so they win wherever they are; the
    // scene's surface (filter 1) is what lies under them.
    const bool gizmos = filter != 1;
    if (!(gizmos && m_gizmoLayer->pick(ray, pick)) && !m_renderList->pick(ray, visible, pick))
        return false;
    if (world)
        *world = pick.point;
    if (object)
        *object = pick.object;
    return true;
}

void BrivoGraphicsContext::setGeocentric(bool geocentric)
{
    ORIV_ASSERT_MAIN_THREAD();
    m_geocentric = geocentric;
}

bool BrivoGraphicsContext::isGeocentric() const
{
    return m_geocentric;
}

bool BrivoGraphicsContext::findElevationECEF(Vec<3, double>& point) const
{
    constexpr double reach = 1.0e5; // metres above and below the point
    if (m_geocentric && point.lengthSquared() == 0.0)
        return false; // the earth's centre has no vertical
    const Vec3d up = m_geocentric ? point.normalized() : Vec3d(0.0, 0.0, 1.0);
    const Ray ray(point + up * reach, -up);
    ScenePick pick;
    if (!visibleGroundPicker()->picker.pick(ray, pick) || pick.distance > 2.0 * reach)
        return false;
    point = pick.point;
    return true;
}

std::shared_ptr<const BrivoGraphicsContext::GroundPicker> BrivoGraphicsContext::visibleGroundPicker() const
{
    // Read before the snapshot: a change in between makes the next call
    // build again, never keep a picker older than its key.
    const uint64_t scene = m_renderList->groundRevision() + m_displayRevision;
    GroundPicks& picks = *m_groundPicks;
    std::lock_guard<std::mutex> lock(picks.mutex);
    if (!picks.valid || picks.scene != scene) {
        picks.picker = std::make_shared<const GroundPicker>(GroundPicker{m_renderList->picker(
            [this](int64_t layer, bool isGround) { return isGround && isLayerVisible(layer); })});
        picks.scene = scene;
        picks.valid = true;
    }
    return picks.picker;
}

bool BrivoGraphicsContext::beginEdit(const std::vector<ObjectInfo>& objects, const LocalCS* cs, BBox<3, float>* box)
{
    const std::vector<Vec3f> corners = getEditScene(objects, cs);
    if (box)
        for (const Vec3f& corner : corners)
            box->extend(corner);
    return !corners.empty();
}

void BrivoGraphicsContext::endEdit() {}

std::vector<Vec3f> BrivoGraphicsContext::getEditScene(const std::vector<ObjectInfo>& objects, const LocalCS* cs) const
{
    std::set<ClassFeatureID> wanted;
    for (const ObjectInfo& object : objects)
        wanted.insert(object.classFeatureID());
    std::vector<Vec3f> corners;
    if (wanted.empty())
        return corners;
    for (const auto& entry : m_renderList->snapshot())
        for (const auto& tree : entry->meshes) {
            const SceneMesh& mesh = tree->mesh();
            for (size_t t = 0; t < mesh.triangleCount(); ++t) {
                if (!wanted.count(mesh.triangleObject(t).classFeatureID()))
                    continue;
                for (int k = 0; k < 3; ++k) {
                    const Vec3d world = mesh.position(mesh.indices[t * 3 + k]);
                    corners.emplace_back(cs ? cs->world2LocalPoint(world) : world);
                }
            }
        }
    return corners;
}

void BrivoGraphicsContext::worldExtent(BBox<3, float>& box) const
{
    const BBox3d drawn = m_renderList->bounds();
    if (!drawn.isEmpty())
        box.extend(BBox<3, float>(Vec3f(drawn.min), Vec3f(drawn.max)));
}

OffscreenRenderer* BrivoGraphicsContext::offscreenRenderer() const
{
    if (!m_offscreen)
        m_offscreen = std::make_unique<OffscreenRenderer>();
    return m_offscreen.get();
}

bool BrivoGraphicsContext::getIDsInRegion(const Vec<2, int>& min, const Vec<2, int>& max, uint32_t tileSetTypeMask,
                                          std::vector<ObjectInfo>& ids) const
{
    if (m_width <= 0 || m_height <= 0 || max.x < min.x || max.y < min.y)
        return false;
    const auto selectable = [this, tileSetTypeMask](int64_t layer, bool ground) {
        const uint32_t typeBit = ground ? 1u << 30 : 1u;
        return (tileSetTypeMask & typeBit) != 0 && isLayerVisible(layer);
    };
    // Both corners belong to the box; in 64 bits, as a box may span the
    // whole int range.
    const int64_t left = std::max<int64_t>(min.x, 0), top = std::max<int64_t>(min.y, 0);
    const int64_t right = std::min<int64_t>(int64_t(max.x) + 1, m_width);
    const int64_t bottom = std::min<int64_t>(int64_t(max.y) + 1, m_height);
    if (right <= left || bottom <= top)
        return true; // outside the canvas: nothing drawn there
    return offscreenRenderer()->idsInRegion(m_renderList->snapshot(), selectable, *m_camera, m_width, m_height,
                                            int(left), int(top), int(right - left), int(bottom - top), ids);
}

std::unique_ptr<IImage> BrivoGraphicsContext::screenShot(unsigned width, unsigned height, const ICamera* camera) const
{
    constexpr unsigned largest = 1u << 15; // a side no framebuffer tiling should be asked for
    if (width == 0 || height == 0 || width > largest || height > largest)
        return nullptr;
    BrivoCamera view;
    view.setViewPoint(camera ? camera->viewPoint() : m_camera->viewPoint());
    const BrivoCamera* angles = camera ? dynamic_cast<const BrivoCamera*>(camera) : m_camera.get();
    if (angles)
        view.takeFieldOfView(*angles);
    else if (camera)
        view.setHorizontalFieldOfView(camera->horizontalFieldOfView());
    const auto visible = [this](int64_t layer, bool) { return isLayerVisible(layer); };
    const auto overlay = [this](QPainter& painter, const BrivoCamera& cam, int w, int h) {
        m_paintingPicture = true;
        paintOverlays(painter, cam, w, h);
        m_paintingPicture = false;
    };
    offscreenRenderer()->setDrawSettings(drawnVisOptions(), m_contourLines, m_geocentric);
    offscreenRenderer()->setEffectsTime(m_effectsTime);
    offscreenRenderer()->setTerrainOverlays(terrainOverlayDrawings());
    offscreenRenderer()->setTerrainShading(m_terrainShading);
    offscreenRenderer()->setFullDetailLayers(fullDetailLayers());
    const QImage image = offscreenRenderer()->screenShot(m_renderList->snapshot(), visible, view, int(width),
                                                         int(height), overlay);
    if (image.isNull())
        return nullptr;
    std::unique_ptr<IImage> out = ImageUtil::CreateImage(width, height, IImage::RGBA8);
    if (!out)
        return nullptr;
    for (unsigned row = 0; row < height; ++row)
        std::memcpy(out->lineData(row), image.constScanLine(int(row)), size_t(width) * 4);
    return out;
}

bool BrivoGraphicsContext::startVideoExport()
{
    ORIV_ASSERT_MAIN_THREAD();
    // A first tiny frame tells whether offscreen drawing works here at all.
    m_videoExport = screenShot(2, 2, nullptr) != nullptr;
    return m_videoExport;
}

void BrivoGraphicsContext::stopVideoExport()
{
    ORIV_ASSERT_MAIN_THREAD();
    m_videoExport = false;
    m_videoCameraPath = nullptr;
}

void BrivoGraphicsContext::setVideoCameraPath(VideoCameraPath path)
{
    ORIV_ASSERT_MAIN_THREAD();
    m_videoCameraPath = std::move(path);
}

bool BrivoGraphicsContext::renderNextVideoFrame(double time, IImage& frame, bool)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!m_videoExport || (frame.format() != IImage::RGBA8 && frame.format() != IImage::BGRA8))
        return false;
    BrivoCamera camera;
    camera.setViewPoint(m_camera->viewPoint());
    camera.takeFieldOfView(*m_camera);
    const bool onPath = m_videoCameraPath && m_videoCameraPath(time, camera);
    // The clouds and water of the recording's own time, as a frame of it.
    setEffectsTime(time);
    const std::unique_ptr<IImage> shot = screenShot(frame.width(), frame.height(), onPath ? &camera : nullptr);
    if (!shot)
        return false;
    const bool swap = frame.format() == IImage::BGRA8;
    for (unsigned row = 0; row < frame.height(); ++row) {
        const uint8_t* from = shot->lineData(row);
        uint8_t* to = frame.lineData(row);
        std::memcpy(to, from, size_t(frame.width()) * 4);
        if (swap)
            for (unsigned x = 0; x < frame.width(); ++x)
                std::swap(to[x * 4], to[x * 4 + 2]);
    }
    // A copy: a callback may take itself off while it runs.
    const std::map<int, OfflineRenderCallback> callbacks = m_offlineCallbacks;
    for (const auto& callback : callbacks)
        callback.second(frame, time);
    return true;
}

int BrivoGraphicsContext::addOfflineRenderCallback(OfflineRenderCallback callback)
{
    ORIV_ASSERT_MAIN_THREAD();
    const int id = m_nextOfflineCallback++;
    if (callback)
        m_offlineCallbacks.emplace(id, std::move(callback));
    return id;
}

void BrivoGraphicsContext::removeOfflineRenderCallback(int id)
{
    ORIV_ASSERT_MAIN_THREAD();
    m_offlineCallbacks.erase(id);
}

int BrivoGraphicsContext::addOverlayPainter(OverlayPainter painter)
{
    ORIV_ASSERT_MAIN_THREAD();
    const int id = m_nextOverlayPainter++;
    if (painter)
        m_overlayPainters.emplace(id, std::move(painter));
    return id;
}

void BrivoGraphicsContext::removeOverlayPainter(int id)
{
    ORIV_ASSERT_MAIN_THREAD();
    m_overlayPainters.erase(id);
}

uint64_t BrivoGraphicsContext::contourLabelPlacements() const
{
    return m_contourLabelCache.placements;
}

bool BrivoGraphicsContext::hasOverlayPainters(bool withLabels) const
{
    return !m_overlayPainters.empty() || (m_contourLines.displayContours && m_contourLines.displayElevationText)
           || (withLabels && m_annoAPI->count() != 0);
}

void BrivoGraphicsContext::paintOverlays(QPainter& painter, const BrivoCamera& camera, int width, int height,
                                         bool withLabels) const
{
    if (m_contourLines.displayContours && m_contourLines.displayElevationText) {
        ContourLabelCache& cache = m_contourLabelCache;
        // The labels rest on the visible ground alone: a feature's tiles, a
        // highlight, a gizmo or a progress repaint leave them where they are.
        const ContourLabelStyle labelStyle = drawnContourLabelStyle();
        const uint64_t scene = m_renderList->groundRevision() + m_displayRevision + textStylesRevision();
        if (!cache.valid || !(cache.viewPoint == camera.viewPoint())
            || cache.fieldOfView != camera.horizontalFieldOfView() || cache.width != width || cache.height != height
            || cache.scene != scene || cache.geocentric != m_geocentric) {
            // A grid of rays: the visible ground is looked up once for all.
            const std::shared_ptr<const GroundPicker> visibleGround = visibleGroundPicker();
            const auto ground = [&visibleGround](const Ray& ray, Vec3d& hit) {
                ScenePick pick;
                if (!visibleGround->picker.pick(ray, pick))
                    return false;
                hit = pick.point;
                return true;
            };
            cache.labels = placeContourLabels(m_contourLines, labelStyle, camera, width, height,
                                              m_geocentric, ground);
            cache.viewPoint = camera.viewPoint();
            cache.fieldOfView = camera.horizontalFieldOfView();
            cache.width = width;
            cache.height = height;
            cache.scene = scene;
            cache.geocentric = m_geocentric;
            cache.valid = true;
            ++cache.placements;
        }
        paintContourLabels(painter, cache.labels, labelStyle);
    }
    for (const auto& p : m_overlayPainters) {
        painter.save();
        p.second(painter, camera, width, height);
        painter.restore();
    }
    if (!withLabels)
        return;
    painter.save();
    m_annoAPI->paint(painter, camera, width, height);
    painter.restore();
}

uint64_t BrivoGraphicsContext::getSceneTransactionNumber() const
{
    return getFeatureSceneRevision() + m_highlightRevision + m_gizmoLayer->revision() + m_annoAPI->revision()
        + textStylesRevision();
}

uint64_t BrivoGraphicsContext::getFeatureSceneRevision() const
{
    return tileRevision() + m_renderList->revision() + m_displayRevision;
}

uint64_t BrivoGraphicsContext::textStylesRevision() const
{
    const auto* texts = dynamic_cast<const QtTextRenderer*>(m_textRenderer.get());
    return texts ? texts->revision() : 0;
}

const ViewPoint& BrivoGraphicsContext::viewPoint() const
{
    return m_camera->viewPoint();
}

void BrivoGraphicsContext::setViewPoint(const ViewPoint& viewPoint)
{
    ORIV_ASSERT_MAIN_THREAD();
    m_camera->setViewPoint(viewPoint);
}

void BrivoGraphicsContext::setDynamicSkyBaker(DynamicSkyBaker baker)
{
    m_dynamicSkyBaker = std::move(baker);
}

std::unique_ptr<IImage> BrivoGraphicsContext::bakeDynamicSky(int width, int height) const
{
    if (!m_dynamicSkyBaker || width <= 0 || height <= 0)
        return nullptr;
    const QImage sky = m_dynamicSkyBaker(width, height);
    if (sky.isNull() || sky.width() != width || sky.height() != height)
        return nullptr;
    return ImageUtil::CreateImageFromQImage(sky);
}

} // namespace kvon
