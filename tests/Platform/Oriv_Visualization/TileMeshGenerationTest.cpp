// The graphics context's tile generation with a scripted mesh source: tiles
// are made on pool threads, swapped into the render list on the context's
// thread, regenerated only where modified, and dropped after unloading.

#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ITileMeshSource.h>
#include <Oriv_Visualization/RenderList.h>

#include "Platform/Oriv_Visualization/TileBatchSource.h"
#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

using namespace kvon;

namespace {

// One triangle per tile; its feature id is the source's version when made.
class TileGenScriptedSource : public ITileMeshSource {
public:
    int tileLevel() const override { return 5; }
    std::vector<TileCoords> tiles(const TileSetInfo&) const override { return {TileCoords(5, 1, 1), TileCoords(5, 2, 1)}; }
    std::vector<std::shared_ptr<const SceneMesh>> generateTile(const TileSetInfo& set,
                                                               const TileCoords& tile) const override
    {
        std::unique_lock<std::mutex> lock(mutex);
        gate.wait(lock, [this] { return open; });
        ++calls[{set.layerId(), tile}];
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++onMainThread;
        auto mesh = std::make_shared<SceneMesh>();
        const Vec3d at(tile.x * 10.0, tile.y * 10.0, 0.0);
        mesh->addFeature(ObjectInfo(short(set.layerId()), version), {at, at + Vec3d(1, 0, 0), at + Vec3d(0, 1, 0)},
                         {0, 1, 2}, Color(1, 2, 3));
        return {mesh};
    }
    void setOpen(bool value)
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = value;
        gate.notify_all();
    }
    int callsOf(int64_t layer, const TileCoords& tile) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = calls.find({layer, tile});
        return it == calls.end() ? 0 : it->second;
    }
    int totalCalls() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const auto& c : calls)
            n += c.second;
        return n;
    }

    std::atomic<int64_t> version{1};
    mutable std::atomic<int> onMainThread{0};

private:
    mutable std::mutex mutex;
    mutable std::condition_variable gate;
    bool open = true;
    mutable std::map<std::pair<int64_t, TileCoords>, int> calls;
};

// Opens the source's gate on every way out, so the context's destructor,
// which waits for generation, never waits for a closed gate.
struct TileGenReopen {
    std::shared_ptr<TileGenScriptedSource> source;
    ~TileGenReopen() { source->setOpen(true); }
};

// The feature id drawn in a tile of a layer; -2 when the tile is not drawn.
int64_t tileGenDrawn(const BrivoGraphicsContext& gc, int64_t layer, const TileCoords& tile)
{
    for (const auto& entry : gc.renderList()->snapshot())
        if (entry->layer == layer && entry->tile == tile)
            return entry->meshes.front()->mesh().objects.front().featureID();
    return -2;
}

std::shared_ptr<const TileSetInfo> tileGenSet(int64_t layer)
{
    return std::make_shared<const TileSetInfo>(layer, L"Layer", std::vector<short>{short(layer)}, layer == 0, nullptr);
}

bool tileGenSettled(const BrivoGraphicsContext& gc)
{
    return oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; });
}

} // namespace

TEST(TileMeshGeneration, LoadingGeneratesOnThePoolAndSwapsInOnTheContextThread)
{
    oriv::test::app();
    BrivoGraphicsContext gc;
    auto source = std::make_shared<TileGenScriptedSource>();
    gc.setTileMeshSource(source);
    gc.LoadTileCache(tileGenSet(0), L"");
    gc.LoadTileCache(tileGenSet(7), L"");
    // Results arrive through the event loop only.
    ASSERT_TRUE(oriv::test::waitFor([&] { return source->totalCalls() == 4; }));
    ASSERT_TRUE(tileGenSettled(gc));
    for (int64_t layer : {0, 7})
        for (const TileCoords& t : {TileCoords(5, 1, 1), TileCoords(5, 2, 1)})
            EXPECT_EQ(tileGenDrawn(gc, layer, t), 1) << layer;
    EXPECT_EQ(source->onMainThread, 0);
    // The ground layer is drawn first.
    EXPECT_TRUE(gc.renderList()->snapshot().front()->ground);
}

TEST(TileMeshGeneration, ModifiedTilesAloneAreRegeneratedAndTheOldStayUntilReady)
{
    oriv::test::app();
    BrivoGraphicsContext gc;
    auto source = std::make_shared<TileGenScriptedSource>();
    gc.setTileMeshSource(source);
    const TileGenReopen reopen{source};
    gc.LoadTileCache(tileGenSet(3), L"");
    ASSERT_TRUE(tileGenSettled(gc));
    const TileCoords a(5, 1, 1), b(5, 2, 1);

    source->version = 2;
    source->setOpen(false);
    const std::set<TileCoords> tiles{a};
    const std::set<int64_t> layers{3};
    // Inside a bracket nothing is generated until it ends.
    gc.modificationBegin();
    gc.tilesModified(nullptr, &tiles, &layers);
    EXPECT_EQ(gc.pendingTileMeshes(), 0);
    gc.modificationEnd();
    ASSERT_TRUE(oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(tileGenDrawn(gc, 3, a), 1); // the previous tile, while the new one is made

    source->setOpen(true);
    ASSERT_TRUE(tileGenSettled(gc));
    EXPECT_EQ(tileGenDrawn(gc, 3, a), 2);
    EXPECT_EQ(tileGenDrawn(gc, 3, b), 1);
    EXPECT_EQ(source->callsOf(3, a), 2);
    EXPECT_EQ(source->callsOf(3, b), 1);

    // Another layer's modification leaves this one alone.
    const std::set<int64_t> other{9};
    gc.tilesModified(nullptr, &tiles, &other);
    ASSERT_TRUE(tileGenSettled(gc));
    EXPECT_EQ(source->callsOf(3, a), 2);
}

TEST(TileMeshGeneration, UnloadingDropsResultsNotYetSwappedIn)
{
    oriv::test::app();
    BrivoGraphicsContext gc;
    auto source = std::make_shared<TileGenScriptedSource>();
    gc.setTileMeshSource(source);
    gc.LoadTileCache(tileGenSet(4), L"");
    // Planned from the event loop; then generated, not yet delivered: no
    // further events processed.
    QCoreApplication::processEvents();
    while (source->totalCalls() < 2)
        std::this_thread::yield();
    gc.UnloadAllTileCaches();
    EXPECT_EQ(gc.pendingTileMeshes(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(gc.renderList()->isEmpty());

    // A context destroyed with generation queued neither crashes nor leaks a delivery.
    {
        BrivoGraphicsContext other;
        other.setTileMeshSource(source);
        other.LoadTileCache(tileGenSet(5), L"");
    }
    QCoreApplication::processEvents();
}

TEST(TileMeshGeneration, AWideRegionRegeneratesTheTileSetInsteadOfListingEveryTile)
{
    // The whole world at the source's level would be 2,048 x 1,024 tiles at
    // level 10 (and billions at deeper levels): the set's own tiles serve.
    class WideRegionSource : public TileGenScriptedSource {
    public:
        int tileLevel() const override { return 10; }
        std::vector<TileCoords> tiles(const TileSetInfo&) const override { return {TileCoords(10, 1, 1)}; }
    };
    oriv::test::app();
    BrivoGraphicsContext gc;
    auto source = std::make_shared<WideRegionSource>();
    gc.setTileMeshSource(source);
    gc.LoadTileCache(tileGenSet(4), L"");
    ASSERT_TRUE(tileGenSettled(gc));

    const auto world = std::make_shared<TileSetRegion>(std::vector<BBox2d>{BBox2d(Vec2d(-180, -90), Vec2d(180, 90))});
    gc.tilesModified(world, nullptr, nullptr);
    ASSERT_TRUE(tileGenSettled(gc));
    EXPECT_EQ(source->totalCalls(), 2) << "the set's one tile, loaded and then regenerated";
}

// After a large batch the source lets go of what it keeps for making more
// (the model's idle readers) and the next complete frame gives back what
// the uploads freed; a small batch (an edit) does not pay for that. Tiles
// made after it are drawn as before.
TEST(TileMeshGeneration, ALargeBatchLetsTheSourceFreeItsIdleMemoryAndLaterTilesStillCome)
{
    oriv::test::app();
    struct Case {
        int tiles;
        bool released;
    };
    for (const Case c : {Case{2, false}, Case{100, true}}) {
        SCOPED_TRACE(c.tiles);
        BrivoGraphicsContext gc;
        auto source = std::make_shared<TileBatchSource>(c.tiles);
        gc.setTileMeshSource(source);
        gc.LoadTileCache(tileGenSet(4), L"");
        ASSERT_TRUE(tileGenSettled(gc));
        ASSERT_TRUE(oriv::test::waitFor([&] { return gc.renderList()->snapshot().size() == size_t(c.tiles); }));
        EXPECT_EQ(source->released > 0, c.released);
        // The first complete frame after it returns what the uploads freed, once.
        EXPECT_FALSE(gc.returnMemoryAfterFrame(false));
        EXPECT_EQ(gc.returnMemoryAfterFrame(true), c.released);
        EXPECT_FALSE(gc.returnMemoryAfterFrame(true));

        source->version = 2;
        const TileCoords last(8, c.tiles - 1, 0);
        const std::set<TileCoords> tiles{last};
        const std::set<int64_t> layers{4};
        gc.tilesModified(nullptr, &tiles, &layers);
        ASSERT_TRUE(tileGenSettled(gc));
        ASSERT_TRUE(oriv::test::waitFor([&] { return tileGenDrawn(gc, 4, last) == 2; }));
        EXPECT_EQ(tileGenDrawn(gc, 4, TileCoords(8, 0, 0)), 1);
    }
}

// Once a view draws the context, a large batch's end leaves its return (the
// source's idle memory and the allocator's) to the view's next complete
// frame, after the frame that shows the batch, or, when no such frame
// comes, to a timer a second later.
TEST(TileMeshGeneration, ADrawnContextReturnsABatchsMemoryWithItsNextFrameOrSoonAfter)
{
    oriv::test::app();
    for (const bool frame : {true, false}) {
        SCOPED_TRACE(frame ? "a complete frame" : "no frame");
        BrivoGraphicsContext gc;
        EXPECT_FALSE(gc.returnMemoryAfterFrame(true)); // a view's frame, nothing owed yet
        auto source = std::make_shared<TileBatchSource>(100);
        gc.setTileMeshSource(source);
        gc.LoadTileCache(tileGenSet(4), L"");
        ASSERT_TRUE(tileGenSettled(gc));
        ASSERT_TRUE(oriv::test::waitFor([&] { return gc.renderList()->snapshot().size() == size_t(100); }));
        EXPECT_EQ(source->released, 0) << "not before the frame that shows the batch";
        if (!frame) {
            QElapsedTimer since;
            since.start();
            while (since.elapsed() < 1300)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        EXPECT_EQ(gc.returnMemoryAfterFrame(true), frame);
        EXPECT_FALSE(gc.returnMemoryAfterFrame(true));
        EXPECT_TRUE(oriv::test::waitFor([&] { return source->released == 1; }));
    }

    // A model's load: its large batches come under frames that stay
    // incomplete, so each gives back at its end, frame or not.
    BrivoGraphicsContext gc;
    EXPECT_FALSE(gc.returnMemoryAfterFrame(false)); // a view draws, incomplete
    auto source = std::make_shared<TileBatchSource>(600);
    gc.setTileMeshSource(source);
    gc.LoadTileCache(tileGenSet(4), L"");
    ASSERT_TRUE(tileGenSettled(gc));
    ASSERT_TRUE(oriv::test::waitFor([&] { return gc.renderList()->snapshot().size() == size_t(600); }));
    EXPECT_EQ(source->released, 1) << "no frame waited for";
}

// A change's region reaches every layer over it. A layer that holds nothing
// there, drawn or not, is not made at all; a tile made again that draws what
// it drew keeps its entry (its picking trees and coarser levels); a tile
// that draws something else, or that held something and now holds nothing,
// is made and swapped in.
TEST(TileMeshGeneration, ARegionMakesOnlyTheTilesThatCanChangeAndKeepsThoseThatDrawTheSame)
{
    // A 40 x 40 grid per tile (coarser levels exist); in layer 3 only tile
    // `a` follows the version, layer 5 holds something until `emptied`,
    // layer 8 holds nothing.
    class HeldAreaSource : public TileGenScriptedSource {
    public:
        std::vector<std::shared_ptr<const SceneMesh>> generateTile(const TileSetInfo& set,
                                                                   const TileCoords& tile) const override
        {
            TileGenScriptedSource::generateTile(set, tile); // counts the call
            auto mesh = std::make_shared<SceneMesh>();
            if (set.layerId() == 8 || (set.layerId() == 5 && emptied))
                return {};
            const int64_t feature = set.layerId() == 3 && tile.x == 1 ? version.load() : 1;
            std::vector<Vec3d> points;
            std::vector<uint32_t> triangles;
            constexpr int n = 40;
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i)
                    points.emplace_back(tile.x * 100.0 + i, tile.y * 100.0 + j, 0.0);
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const uint32_t p = uint32_t(j * (n + 1) + i);
                    triangles.insert(triangles.end(), {p, p + 1, p + n + 2, p, p + n + 2, p + n + 1});
                }
            mesh->addFeature(ObjectInfo(short(set.layerId()), feature), points, triangles, Color(1, 2, 3));
            return {mesh};
        }
        bool heldArea(const TileSetInfo& set, BBox2d& area) const override
        {
            area = BBox2d();
            if (set.layerId() == 3 || (set.layerId() == 5 && !emptied))
                for (const TileCoords& t : tiles(set))
                    area.extend(t.llRegion());
            return true;
        }
        std::atomic<bool> emptied{false};
    };
    oriv::test::app();
    BrivoGraphicsContext gc;
    auto source = std::make_shared<HeldAreaSource>();
    gc.setTileMeshSource(source);
    const TileCoords a(5, 1, 1), b(5, 2, 1);
    for (int64_t layer : {3, 5, 8})
        gc.LoadTileCache(tileGenSet(layer), L"");
    ASSERT_TRUE(tileGenSettled(gc));
    const auto before = gc.renderList()->entry(3, b, false);
    ASSERT_TRUE(before && !before->levels.empty());
    const int layer8Calls = source->callsOf(8, a) + source->callsOf(8, b);

    // Tile a of layer 3 changes, layer 5's feature goes.
    source->version = 2;
    source->emptied = true;
    const auto region = std::make_shared<TileSetRegion>(std::vector<BBox2d>{a.llRegion(), b.llRegion()});
    const std::set<TileCoords> both{a, b};
    gc.tilesModified(region, &both, nullptr);
    ASSERT_TRUE(tileGenSettled(gc));
    QCoreApplication::processEvents();

    EXPECT_EQ(tileGenDrawn(gc, 3, a), 2);
    EXPECT_EQ(gc.renderList()->entry(3, b, false).get(), before.get()) << "drawn as it was: kept whole";
    EXPECT_EQ(source->callsOf(3, b), 2) << "made again to know it";
    EXPECT_FALSE(gc.renderList()->entry(3, a, false)->levels.empty());
    EXPECT_EQ(tileGenDrawn(gc, 5, a), -2) << "what layer 5 drew is gone";
    EXPECT_EQ(tileGenDrawn(gc, 5, b), -2);
    EXPECT_EQ(source->callsOf(8, a) + source->callsOf(8, b), layer8Calls) << "layer 8 holds nothing there";

    // Layer 5 holds nothing now and draws nothing: a later change leaves it out.
    const int layer5Calls = source->callsOf(5, a) + source->callsOf(5, b);
    gc.tilesModified(region, &both, nullptr);
    ASSERT_TRUE(tileGenSettled(gc));
    EXPECT_EQ(source->callsOf(5, a) + source->callsOf(5, b), layer5Calls);
}
