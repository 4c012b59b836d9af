// The generation driver over a real sample model and the process's
// tile-cache updater: refresh kinds, whole-model generation and its caches,
// proposal changes, layer filters and the region test.

#include <Framework/CityGenerator.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Generator/CityGenerationContext.h>
#include <Oriv_Generator/TileCacheUpdater.h>
#include <Oriv_TileCache/TileCacheStorage.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/LogCapture.h>

#include "common/SampleModelDir.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <stdexcept>

using namespace kvon;

namespace {

// A storage whose clearing fails, as a locked cache folder would.
class GeneratorTestFailingStorage : public TileCacheStorage {
public:
    using TileCacheStorage::TileCacheStorage;
    // Only clearing is replaced; the caches open as in the base class. The thrown text turns up
    // again in the error log that the failed-generation test looks for.
    void clear(const wchar_t*) override { throw std::runtime_error("cache folder is locked"); }
};

} // namespace

// Gives each test its own sample model, tile store, graphics context and generator, but the
// updater is the single instance of the process. Whatever a test leaves registered or paused there
// would reach the next test, so TearDown has to put it back.
class CityGeneratorTest : public testing::Test {
protected:
    // A failed ASSERT here ends SetUp and the test body is skipped, but TearDown still runs. It
    // therefore uses only the updater, which is set without SetUp.
    void SetUp() override
    {
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        db = sample.open();
        ASSERT_TRUE(db) << sample.error.toStdString();
        // The tiles lie inside the sample model's own directory, so no test sees another's caches.
        // The failing storage is opened on this same path.
        storage = std::make_unique<TileCacheStorage>(sample.dir.path() + QStringLiteral("/tiles"));
    }
    void TearDown() override
    {
        // Contexts carry plain pointers to db and storage, which are destroyed with the fixture
        // after this method, so the tile sets are released while both still exist.
        updater->unregisterAllTileSets();
        // Several tests pause the thread and never resume it. The loop repeats because one resume
        // need not end the pause.
        while (updater->isPaused())
            updater->resumeUpdateThread();
    }

    // Each call builds a new context over the same database. Without a store the fixture's own is
    // used, so contexts for different proposals share one cache folder.
    std::shared_ptr<CityGenerationContext> context(const std::wstring& proposal = L"master",
                                                   ITileCacheStorage* store = nullptr)
    {
        return std::make_shared<CityGenerationContext>(db.get(), L"/res/", L"/cache/", store ? store : storage.get(),
                                                       proposal);
    }
    ClassID classOf(const wchar_t* name) const { return db->GetClassID(name); }
    BBox2d extentOf(const wchar_t* name) const
    {
        DatabaseTable table(db.get(), std::wstring(name));
        return table.queryExtent();
    }
    // Searches the currently registered sets by exact name and gives null when none matches. Most
    // callers dereference the result at once, so they must have registered or generated first.
    std::shared_ptr<const TileSetInfo> tileSet(const std::wstring& name) const
    {
        for (const auto& set : updater->tileSets())
            if (set->name() == name)
                return set;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the sample comes first: the database and the
    // storage inside its folder are closed before it goes.
    oriv::test::SampleModelDir sample{QStringLiteral("Town")};
    std::unique_ptr<Database> db;
    std::unique_ptr<TileCacheStorage> storage;
    // Declared before the generator, which is handed its address on construction and must not
    // outlive it.
    BrivoGraphicsContext gc;
    CityGenerator generator{&gc};
    TileCacheUpdater* updater = TileCacheUpdater::Instance();
};

TEST(CityGeneratorRegionTest, TilesAgainstAChangedBox)
{
    const BBox2d box(Vec2d(0, 0), Vec2d(10, 10));
    struct Case {
        BBox2d tile;
        ITileCache::DiffRegionResult expected;
    };
    // Inside includes the borders, so a tile equal to the box still counts. Outside needs a real
    // gap: the tile from x = 10 shares only an edge with the box and intersects, while the one
    // from (11, 11) is clear of it.
    const std::vector<Case> cases = {
        {BBox2d(Vec2d(2, 2), Vec2d(3, 3)), ITileCache::DiffRegion_Inside},
        {BBox2d(Vec2d(0, 0), Vec2d(10, 10)), ITileCache::DiffRegion_Inside},
        {BBox2d(Vec2d(9, 9), Vec2d(12, 12)), ITileCache::DiffRegion_Intersects},
        {BBox2d(Vec2d(10, 2), Vec2d(11, 3)), ITileCache::DiffRegion_Intersects}, // touching
        {BBox2d(Vec2d(11, 11), Vec2d(12, 12)), ITileCache::DiffRegion_Outside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CityGenerator::ClassifyTileRegion(box, c.tile), c.expected) << c.tile.min[0] << "," << c.tile.min[1];

    // The test over tiles uses their longitude-latitude regions.
    const auto test = CityGenerator::CreateRegionTest(BBox2d(Vec2d(-90, -90), Vec2d(0, 0)));
    // At level 1 a tile spans 90 degrees, counted from -180 and -90. Tile (1, 0) is thus exactly
    // the box, (2, 0) starts at longitude 0 and only touches it, and (3, 1) starts at longitude
    // 90, apart from it.
    EXPECT_EQ(test(TileCoords(1, 1, 0)), ITileCache::DiffRegion_Inside);
    EXPECT_EQ(test(TileCoords(1, 2, 0)), ITileCache::DiffRegion_Intersects);
    EXPECT_EQ(test(TileCoords(1, 3, 1)), ITileCache::DiffRegion_Outside);
}

TEST_F(CityGeneratorTest, LayerFilterOfTheChangedClasses)
{
    ASSERT_TRUE(generator.RegisterTileCache(context()));
    const ClassID road = classOf(L"Road");
    const ClassID cloud = CityGenerator::ExcludedClass(db.get());
    ASSERT_EQ(cloud, classOf(L"PointCloud"));

    // Null and empty differ: a null filter means no restriction to certain layers, while an empty
    // one, as below, means that no layer is affected.
    EXPECT_EQ(CityGenerator::createLayerFilter(nullptr, updater, cloud), nullptr);
    const std::map<short, std::vector<BBox2d>> onlyExcluded = {{cloud, {}}};
    auto filter = CityGenerator::createLayerFilter(&onlyExcluded, updater, cloud);
    ASSERT_TRUE(filter);
    EXPECT_TRUE(filter->empty());
    const std::map<short, std::vector<BBox2d>> roads = {{road, {}}, {cloud, {}}};
    filter = CityGenerator::createLayerFilter(&roads, updater, cloud);
    ASSERT_TRUE(filter);
    // A layer's id is its class id plus one. The excluded class adds nothing, even when listed
    // beside another.
    EXPECT_EQ(*filter, (std::set<int64_t>{road + 1}));
    // The ground among the layers: every layer counts.
    const std::map<short, std::vector<BBox2d>> ground = {{road, {}}, {classOf(L"TerrainOverlay"), {}}};
    EXPECT_EQ(CityGenerator::createLayerFilter(&ground, updater, cloud), nullptr);
}

TEST_F(CityGeneratorTest, RefreshKindsDecideWhetherTheWorkIsForced)
{
    // With the thread running, queued tiles could be finished before they are counted. Paused,
    // they stay queued until forced or cancelled.
    updater->pauseUpdateThread(true);
    ASSERT_TRUE(generator.RegisterTileCache(context()));
    // Works off what registration queued, so that the counts below come from RefreshCity alone.
    ASSERT_TRUE(updater->forceUpdate({}));
    const ClassID road = classOf(L"Road");
    const std::map<short, std::vector<BBox2d>> small = {{road, {extentOf(L"Road")}}};

    // Kind 1 with an incomplete transaction leaves the tiles to the thread.
    generator.RefreshCity(CityGenerator::RefreshType_CompleteOnly, db.get(), &small);
    EXPECT_GT(updater->pendingTileCount(), 0u);
    // Empties the queue again; otherwise the next count could be above zero because of the
    // previous refresh.
    updater->cancelUpdate();
    // Kind 2 too (at low priority).
    generator.RefreshCity(CityGenerator::RefreshType_Background, db.get(), &small);
    EXPECT_GT(updater->pendingTileCount(), 0u);
    updater->cancelUpdate();
    // Kind 0 forces the update even then.
    generator.RefreshCity(CityGenerator::RefreshType_Wait, db.get(), &small);
    EXPECT_EQ(updater->pendingTileCount(), 0u);

    // A complete transaction (too large to list its tiles) is forced whatever the kind.
    const std::map<short, std::vector<BBox2d>> huge = {
        {road, {BBox2d(Vec2d(-1e6, 0), Vec2d(1e6, 9e6))}}};
    // The same kind left tiles pending for the small region above, so the size of this box,
    // 2,000,000 by 9,000,000, is what makes the difference.
    generator.RefreshCity(CityGenerator::RefreshType_CompleteOnly, db.get(), &huge);
    EXPECT_EQ(updater->pendingTileCount(), 0u);
}

TEST_F(CityGeneratorTest, GenerateCityClearsTheProposalsCachesAndRegeneratesThem)
{
    // Left-overs: a stale tile of this proposal and a tile of another.
    storage->openTileCache(L"Building", L"master")->writeTile({16, 0, 0}, "stale");
    storage->openTileCache(L"Building", L"alt")->writeTile({16, 0, 0}, "alt");

    // The first flag waits for the tiles, which is why nothing is pending right after; the second
    // extends the clearing to every proposal.
    ASSERT_TRUE(generator.GenerateCity(context(), true, false));
    EXPECT_EQ(updater->pendingTileCount(), 0u);
    const auto building = tileSet(L"Building");
    ASSERT_TRUE(building);
    // Generation does not write this tile itself, so its absence proves the clearing, and the
    // non-empty list on the next line proves that the cache was filled again.
    EXPECT_FALSE(building->tileCache()->hasTile({16, 0, 0}));
    EXPECT_FALSE(building->tileCache()->tiles().empty());
    EXPECT_TRUE(storage->openTileCache(L"Building", L"alt")->hasTile({16, 0, 0}));

    // Every proposal's caches go with clearAllProposals.
    ASSERT_TRUE(generator.GenerateCity(context(), true, true));
    EXPECT_FALSE(storage->openTileCache(L"Building", L"alt")->hasTile({16, 0, 0}));
}

TEST_F(CityGeneratorTest, GenerateCityThatCannotClearFailsUnregistered)
{
    // Registered beforehand, so that the empty list at the end shows the failure removing tile
    // sets and not merely adding none.
    ASSERT_TRUE(generator.RegisterTileCache(context()));
    GeneratorTestFailingStorage failing(sample.dir.path() + QStringLiteral("/tiles"));
    oriv::test::LogCapture log(Log::Error);
    EXPECT_FALSE(generator.GenerateCity(context(L"master", &failing), true, false));
    EXPECT_TRUE(log.contains(L"Failed to generate model\ncache folder is locked\n"));
    EXPECT_TRUE(updater->tileSets().empty());
    // The failing path must not leave the update thread paused, or later updates would wait.
    EXPECT_FALSE(updater->isPaused());
}

TEST_F(CityGeneratorTest, ChangingProposalsWithoutRegistrationOnlyWarns)
{
    oriv::test::LogCapture log(Log::Warning);
    generator.ChangeActiveProposal(L"alt", nullptr);
    EXPECT_TRUE(log.contains(L"Changing proposals has no effect if no TileCache is registered"));
    EXPECT_EQ(updater->generationContext(), nullptr);
}

TEST_F(CityGeneratorTest, ChangingProposalsCarriesTheUnchangedTilesOver)
{
    ASSERT_TRUE(generator.GenerateCity(context(), true, false));
    // Both lists are taken before the change, as the reference for what is carried over and what
    // is generated again.
    const auto roadTiles = tileSet(L"Road")->tileCache()->tiles();
    const auto buildingTiles = tileSet(L"Building")->tileCache()->tiles();
    ASSERT_FALSE(roadTiles.empty());

    // Buildings changed in an area: their tiles there are generated anew,
    // the roads' tiles are all taken over.
    updater->pauseUpdateThread(true);
    const BBox2d changed = extentOf(L"Building");
    const std::map<short, std::vector<BBox2d>> subs = {{classOf(L"Building"), {changed}}};
    generator.ChangeActiveProposal(L"alt", &subs);
    EXPECT_EQ(updater->generationContext()->proposal(), L"alt");
    for (const auto& set : updater->tileSets())
        EXPECT_EQ(set->tileCache()->proposal(), L"alt");
    EXPECT_EQ(tileSet(L"Road")->tileCache()->tiles(), roadTiles);
    // Builds the expected result from the bounds of the changed region: a tile is carried over
    // only if it is wholly outside, so one that merely touches the region is generated anew.
    const auto test =
        CityGenerator::CreateRegionTest(TileCacheUpdater::createTileSetRegion(&subs, db.get(), -1)->bounds());
    std::vector<TileCoords> outside;
    for (const TileCoords& t : buildingTiles)
        if (test(t) == ITileCache::DiffRegion_Outside)
            outside.push_back(t);
    // At least one building tile must meet the region, or the comparison below would pass with
    // nothing dropped.
    ASSERT_LT(outside.size(), buildingTiles.size());
    // The lists are compared in order too; the loop above keeps the order of the original list.
    EXPECT_EQ(tileSet(L"Building")->tileCache()->tiles(), outside);
    // What was not taken over is queued.
    EXPECT_GT(updater->pendingTileCount(), 0u);
    EXPECT_TRUE(updater->forceUpdate({}));
    EXPECT_EQ(tileSet(L"Building")->tileCache()->tiles(), buildingTiles);

    // Without areas the tile sets only move over.
    generator.ChangeActiveProposal(L"third", nullptr);
    EXPECT_EQ(updater->generationContext()->proposal(), L"third");
    EXPECT_EQ(tileSet(L"Road")->tileCache()->proposal(), L"third");
}

TEST_F(CityGeneratorTest, RegistrationLoadsTheTileSetsAndOverlaysIntoTheGraphicsContext)
{
    const ClassID markup = db->AddClass(L"Markup", 300, {});
    ASSERT_NE(markup, -1);
    ASSERT_TRUE(db->GetModelSettings()->setSketch2DMode(true));
    const auto ctx = context();

    ASSERT_TRUE(generator.RegisterTileCache(ctx));
    EXPECT_EQ(updater->registeredView(), gc.getViewSync());
    const auto loaded = gc.loadedTileSets();
    EXPECT_EQ(loaded, updater->tileSets());
    EXPECT_FALSE(loaded.empty());
    EXPECT_EQ(gc.tileDataPath(), ctx->CityDataPath());
    EXPECT_TRUE(gc.isLayerVisible(markup + 1));
    const ClassID overlayClass = classOf(L"TerrainOverlay");
    // One overlay is expected in the graphics context for each row of the class.
    const std::vector<int64_t> overlayIds = DatabaseTable(db.get(), overlayClass).queryIDs();
    ASSERT_FALSE(overlayIds.empty());
    EXPECT_EQ(gc.terrainOverlays().size(), overlayIds.size());

    // The markup layer follows the model's sketch mode.
    ASSERT_TRUE(db->GetModelSettings()->setSketch2DMode(false));
    // The changed sketch mode is checked after registering again, with the same context, as
    // registration is what applies it to the layer.
    ASSERT_TRUE(generator.RegisterTileCache(ctx));
    EXPECT_FALSE(gc.isLayerVisible(markup + 1));

    generator.UnregisterTileCache();
    EXPECT_TRUE(gc.loadedTileSets().empty());
    EXPECT_TRUE(gc.terrainOverlays().empty());
    EXPECT_EQ(updater->registeredView(), nullptr);
    EXPECT_FALSE(updater->isPaused());
}

TEST_F(CityGeneratorTest, RefreshReportsTheChangedTilesToTheGraphicsContext)
{
    updater->pauseUpdateThread(true);
    ASSERT_TRUE(generator.RegisterTileCache(context()));
    ASSERT_TRUE(updater->forceUpdate({}));
    // Taking the modifications also empties the list, so the reports of the first update do not
    // mix with those counted below.
    gc.takeTileModifications();
    const ClassID road = classOf(L"Road");
    const std::map<short, std::vector<BBox2d>> small = {{road, {extentOf(L"Road")}}};
    // The measurements belong to the whole process, so the test compares with a starting count
    // instead of expecting an absolute number.
    const uint64_t refreshes = TimingTool::getMeasurement(1).count;

    // Kind 0, incomplete: the transaction's tiles and the layer filter.
    generator.RefreshCity(CityGenerator::RefreshType_Wait, db.get(), &small);
    EXPECT_FALSE(gc.isModifying());
    auto changes = gc.takeTileModifications();
    ASSERT_EQ(changes.size(), 1u);
    ASSERT_TRUE(changes[0].region);
    ASSERT_TRUE(changes[0].tiles);
    EXPECT_FALSE(changes[0].tiles->empty());
    EXPECT_EQ(changes[0].layers, (std::set<int64_t>{road + 1}));
    EXPECT_EQ(TimingTool::getMeasurement(1).count, refreshes + 1);

    // Kind 1, incomplete: no tiles.
    generator.RefreshCity(CityGenerator::RefreshType_CompleteOnly, db.get(), &small);
    updater->cancelUpdate();
    changes = gc.takeTileModifications();
    ASSERT_EQ(changes.size(), 1u);
    ASSERT_TRUE(changes[0].tiles);
    // The tile list is present but empty here, unlike the complete case below, where there is no
    // list at all and the region stands alone.
    EXPECT_TRUE(changes[0].tiles->empty());
    EXPECT_EQ(changes[0].layers, (std::set<int64_t>{road + 1}));

    // Complete: the region only.
    const std::map<short, std::vector<BBox2d>> huge = {{road, {BBox2d(Vec2d(-1e6, 0), Vec2d(1e6, 9e6))}}};
    generator.RefreshCity(CityGenerator::RefreshType_CompleteOnly, db.get(), &huge);
    changes = gc.takeTileModifications();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].region);
    EXPECT_FALSE(changes[0].tiles);
    EXPECT_FALSE(changes[0].layers);
}

TEST_F(CityGeneratorTest, WaitedGenerationAndProposalChangesReachTheGraphicsContext)
{
    const uint64_t generations = TimingTool::getMeasurement(0).count;
    ASSERT_TRUE(generator.GenerateCity(context(), true, false));
    EXPECT_EQ(TimingTool::getMeasurement(0).count, generations + 1);
    EXPECT_FALSE(gc.isModifying());
    EXPECT_EQ(gc.loadedTileSets(), updater->tileSets());
    // Without waiting nothing is measured.
    ASSERT_TRUE(generator.GenerateCity(context(), false, false));
    // Still one more than at the start: the waited run was counted, the second was not.
    EXPECT_EQ(TimingTool::getMeasurement(0).count, generations + 1);

    generator.ChangeActiveProposal(L"alt", nullptr);
    const auto loaded = gc.loadedTileSets();
    ASSERT_FALSE(loaded.empty());
    for (const auto& set : loaded)
        EXPECT_EQ(set->tileCache()->proposal(), L"alt");
    // The graphics context must hold the very sets the updater now has, not those of the proposal
    // before.
    EXPECT_EQ(loaded, updater->tileSets());
}
