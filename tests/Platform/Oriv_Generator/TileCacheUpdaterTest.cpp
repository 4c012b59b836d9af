// The tile-cache updater over a real sample model: registration of the
// model's tile sets, tiles generated from the features, transactions,
// pausing, cancelling, layer lookups and regions.

#include <Oriv_Generator/CityGenerationContext.h>
#include <Oriv_Generator/TileCacheUpdater.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_TileCache/TileCacheStorage.h>

#include "common/TestSupport.h"

#include "common/SampleModelDir.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <set>

using namespace kvon;

// Drives the updater that Instance() hands out against a database opened from the Town sample,
// with its tiles stored below that sample's directory. The usual path is to pause, register a
// context, let forceUpdate or the update thread empty the pending queue, then read the tiles back
// through each set's tileCache() and compare them with ids queried straight from the feature
// tables. The updater outlives the fixture, so its registered sets and its pause count are state
// shared between tests, which TearDown puts back. Tests that check pending counts pause before
// they register.
class TileCacheUpdaterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null db.
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        db = sample.open();
        ASSERT_TRUE(db) << sample.error.toStdString();
        storage = std::make_unique<TileCacheStorage>(sample.dir.path() + QStringLiteral("/tiles"));
        updater = TileCacheUpdater::Instance();
    }
    void TearDown() override
    {
        // The context carries raw pointers to db and storage, which die with the fixture after
        // TearDown, so the updater has to let go of it here.
        updater->unregisterAllTileSets();
        // Pauses nest, and a test stopped by a failed ASSERT leaves its own behind. One resume for
        // each outstanding pause brings the count back to zero, so the next test starts with a
        // running thread.
        while (updater->isPaused())
            updater->resumeUpdateThread();
    }

    // Each call makes a new context over the same database and storage. Registering a second one
    // therefore finds the tiles already written under the first. The context must not be used once
    // db or storage is gone.
    std::shared_ptr<CityGenerationContext> context(const std::wstring& proposal = L"master")
    {
        return std::make_shared<CityGenerationContext>(db.get(), L"/res/", L"/cache/", storage.get(), proposal);
    }
    // Gives null for an unknown name. Callers dereference the result directly, so they have to ask
    // for a registered set.
    std::shared_ptr<const TileSetInfo> tileSet(const std::wstring& name) const
    {
        for (const auto& set : updater->tileSets())
            if (set->name() == name)
                return set;
        return nullptr;
    }
    // Every "<class> <id>" line of every tile of the set.
    static std::set<QByteArray> features(const TileSetInfo& set)
    {
        // A feature that spans several tiles is listed in each of them, and the set folds those
        // lines into one. Comparing with classFeatures() thus tells whether every feature is
        // covered, not how often.
        std::set<QByteArray> lines;
        for (const TileCoords& t : set.tileCache()->tiles()) {
            QByteArray data;
            set.tileCache()->readTile(t, data);
            // Each line ends with a newline, so "4 17\n" splits into "4 17" and an empty piece,
            // which is dropped.
            for (const QByteArray& line : data.split('\n'))
                if (!line.isEmpty())
                    lines.insert(line);
        }
        return lines;
    }
    std::set<QByteArray> classFeatures(const std::wstring& className) const
    {
        // Builds the same text from an unfiltered query of the table, so it can be compared with
        // features() line for line.
        std::set<QByteArray> lines;
        const ClassID cls = db->GetClassID(className);
        DatabaseTable table(db.get(), cls);
        for (int64_t id : table.queryIDs())
            lines.insert(QByteArray::number(cls) + ' ' + QByteArray::number(qlonglong(id)));
        return lines;
    }

    // Declared first and so destroyed last: storage and db are gone before the sample they work
    // on.
    oriv::test::SampleModelDir sample{QStringLiteral("Town")};
    std::unique_ptr<Database> db;
    std::unique_ptr<TileCacheStorage> storage;
    // Not owned; the fixture only borrows the shared instance.
    TileCacheUpdater* updater = nullptr;
};

TEST_F(TileCacheUpdaterTest, RegistersTheModelsTileSetsAndGeneratesTheirTiles)
{
    // Paused before registering, or the thread could take tiles before the pending count is read.
    updater->pauseUpdateThread(false);
    updater->registerTileSets(context());
    EXPECT_EQ(updater->generationContext()->database(), db.get());

    const auto sets = updater->tileSets();
    std::vector<std::wstring> names;
    for (const auto& set : sets)
        names.push_back(set->name());
    // The ground first; point clouds are drawn too.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Ground", L"DataSource", L"Building", L"Road", L"PointCloud"}));
    EXPECT_TRUE(sets[0]->isGround());
    EXPECT_EQ(sets[0]->layerId(), Layer::GroundLayerID);
    // The ground set draws TerrainOverlay rows, so its tiles are compared with that class further
    // down. Its layer id is a fixed constant, while Road's is the class id plus one.
    EXPECT_EQ(sets[0]->classIds(), (std::vector<short>{db->GetClassID(L"TerrainOverlay")}));
    EXPECT_EQ(tileSet(L"Road")->layerId(), db->GetClassID(L"Road") + 1);

    // Paused: the work waits; forceUpdate does it on this thread.
    ASSERT_GT(updater->pendingTileCount(), 0u);
    uint64_t lastDone = 0, lastTotal = 0;
    EXPECT_TRUE(updater->forceUpdate([&](uint64_t done, uint64_t total) {
        lastDone = done;
        lastTotal = total;
    }));
    EXPECT_EQ(updater->pendingTileCount(), 0u);
    // Without this check the next one would also pass as 0 == 0 if the callback were never called.
    EXPECT_GT(lastDone, 0u);
    EXPECT_EQ(lastDone, lastTotal);

    EXPECT_EQ(features(*tileSet(L"Building")), classFeatures(L"Building"));
    EXPECT_EQ(features(*tileSet(L"Road")), classFeatures(L"Road"));
    EXPECT_EQ(features(*tileSet(L"Ground")), classFeatures(L"TerrainOverlay"));

    // The same caches again: nothing is missing.
    updater->registerTileSets(context());
    EXPECT_EQ(updater->pendingTileCount(), 0u);
}

TEST_F(TileCacheUpdaterTest, TheUpdateThreadWorksWhenNotPaused)
{
    updater->pauseUpdateThread(true);
    updater->registerTileSets(context());
    const uint64_t pending = updater->pendingTileCount();
    ASSERT_GT(pending, 0u);
    // A second reading with the same result shows that the pause holds and nothing is taken from
    // the queue.
    EXPECT_EQ(updater->pendingTileCount(), pending);
    // The pause count goes 1, 2 here, then 1 after the first resume, which is still paused, and 0
    // after the second.
    updater->pauseUpdateThread(false); // pauses nest
    updater->resumeUpdateThread();
    EXPECT_TRUE(updater->isPaused());
    updater->resumeUpdateThread();
    EXPECT_FALSE(updater->isPaused());
    // The count can reach zero while the last tile is still being written, so the tiles are read
    // only after the waiting pause below.
    EXPECT_TRUE(oriv::test::waitFor([&] { return updater->pendingTileCount() == 0; }));
    updater->pauseUpdateThread(true); // returns once the last tile is written
    EXPECT_EQ(features(*tileSet(L"Building")), classFeatures(L"Building"));
    updater->resumeUpdateThread();
}

TEST_F(TileCacheUpdaterTest, TransactionsRegenerateTheTilesOfTheirRegion)
{
    updater->pauseUpdateThread(false);
    updater->registerTileSets(context());
    // Empties the queue, so the counts that follow belong to the transaction alone.
    ASSERT_TRUE(updater->forceUpdate({}));

    // A new building; only the Building layer is refreshed over its area.
    const ClassID buildings = db->GetClassID(L"Building");
    DatabaseTable table(db.get(), buildings);
    const BBox2d extent = table.queryExtent();
    // The box sits at the lower corner of the existing extent, inside the area the model already
    // covers, so the change stays small and local.
    table.setExtent(BBox2d(extent.min, extent.min + Vec2d(5, 5)));
    const int64_t id = table.insert();
    ASSERT_GT(id, 0);

    const std::map<short, std::vector<BBox2d>> subs = {{buildings, {BBox2d(extent.min, extent.min + Vec2d(5, 5))}}};
    // The boxes go in as model coordinates, keyed by class. The last argument names a class to
    // leave out, and -1 leaves out none.
    auto region = TileCacheUpdater::createTileSetRegion(&subs, db.get(), -1);
    ASSERT_TRUE(region && !region->isEmpty());
    const std::set<int64_t> layers = {buildings + 1};
    std::set<TileCoords> tiles;
    // False means the change was not complete: only the tiles listed in the output set are to be
    // made again.
    EXPECT_FALSE(updater->newTransaction(db.get(), region, &layers, 0, tiles));
    ASSERT_FALSE(tiles.empty());
    // One layer is affected, so each listed tile is queued once. Were the layer filter ignored,
    // other sets over the same area would add to the count.
    EXPECT_EQ(updater->pendingTileCount(), tiles.size());
    ASSERT_TRUE(updater->forceUpdate({}));
    // Comparing the whole class also shows that the older buildings in the regenerated tiles are
    // still listed.
    EXPECT_EQ(features(*tileSet(L"Building")), classFeatures(L"Building"));
    EXPECT_TRUE(features(*tileSet(L"Building")).count(QByteArray::number(buildings) + ' ' + QByteArray::number(qlonglong(id))));

    // No region: complete, every tile of the affected sets, none listed.
    tiles.clear();
    EXPECT_TRUE(updater->newTransaction(db.get(), nullptr, nullptr, TileCacheUpdater::Transaction_LowPriority, tiles));
    EXPECT_TRUE(tiles.empty());
    EXPECT_GT(updater->pendingTileCount(), 0u);
    // Drops the queued tiles without making them, which leaves a zero count for the checks below.
    updater->cancelUpdate();
    EXPECT_EQ(updater->pendingTileCount(), 0u);

    // An empty region or no database: nothing.
    EXPECT_FALSE(updater->newTransaction(db.get(), std::make_shared<TileSetRegion>(), nullptr, 0, tiles));
    EXPECT_FALSE(updater->newTransaction(nullptr, region, nullptr, 0, tiles));
    EXPECT_EQ(updater->pendingTileCount(), 0u);
}

// An edit lists a box for every row it wrote, many of them the same (a
// road's box for each of its gradings and junctions): the tiles they need
// are counted once, so the change stays a region of the filtered layers
// instead of regenerating every tile set whole.
TEST_F(TileCacheUpdaterTest, ARegionOfTheSameBoxManyTimesIsNotComplete)
{
    updater->pauseUpdateThread(false);
    updater->registerTileSets(context());
    ASSERT_TRUE(updater->forceUpdate({}));

    const ClassID roads = db->GetClassID(L"Road");
    const BBox2d extent = DatabaseTable(db.get(), roads).queryExtent();
    const std::map<short, std::vector<BBox2d>> once = {{roads, {extent}}};
    // If the extent covers n tiles, counting per box would give 3000 n and counting distinct tiles
    // gives n. Only the second keeps this change a region.
    const std::map<short, std::vector<BBox2d>> often = {{roads, std::vector<BBox2d>(3000, extent)}};
    const std::set<int64_t> layers = {roads + 1};
    std::set<TileCoords> onceTiles, oftenTiles;
    ASSERT_FALSE(updater->newTransaction(db.get(), TileCacheUpdater::createTileSetRegion(&once, db.get(), -1), &layers,
                                         0, onceTiles));
    // Clears the first transaction's tiles, so the pending count checked after the second one is
    // the second's alone.
    updater->cancelUpdate();
    // Two empty sets would compare equal below and prove nothing.
    ASSERT_FALSE(onceTiles.empty());
    EXPECT_FALSE(updater->newTransaction(db.get(), TileCacheUpdater::createTileSetRegion(&often, db.get(), -1),
                                         &layers, 0, oftenTiles));
    EXPECT_EQ(oftenTiles, onceTiles);
    EXPECT_EQ(updater->pendingTileCount(), onceTiles.size()); // the Road layer's alone
    updater->cancelUpdate();

    // A region whose distinct tiles are too many is still complete.
    const std::map<short, std::vector<BBox2d>> wide = {
        {roads, {BBox2d(extent.min - Vec2d(1e5, 1e5), extent.max + Vec2d(1e5, 1e5))}}};
    std::set<TileCoords> none;
    EXPECT_TRUE(updater->newTransaction(db.get(), TileCacheUpdater::createTileSetRegion(&wide, db.get(), -1), &layers, 0,
                                        none));
    EXPECT_TRUE(none.empty());
    updater->cancelUpdate();
}

TEST_F(TileCacheUpdaterTest, AModelThatOutgrewItsTilingIsTiledAnewNotWithoutBound)
{
    updater->pauseUpdateThread(false);
    updater->registerTileSets(context());
    ASSERT_TRUE(updater->forceUpdate({}));
    // Kept to compare with the level after the model has grown.
    const int level = updater->tileLevel();

    // A building some 1,500 km away: at the registered level the model now
    // covers hundreds of thousands of tiles.
    const ClassID buildings = db->GetClassID(L"Building");
    DatabaseTable table(db.get(), buildings);
    // The offset is 1,000 km by 1,100 km, which is about 1,487 km in a straight line.
    const Vec2d far = table.queryExtent().min + Vec2d(1.0e6, 1.1e6);
    table.setExtent(BBox2d(far, far + Vec2d(5, 5)));
    const int64_t id = table.insert();
    ASSERT_GT(id, 0);

    std::set<TileCoords> tiles;
    EXPECT_TRUE(updater->newTransaction(db.get(), nullptr, nullptr, 0, tiles));
    EXPECT_TRUE(tiles.empty());
    // A lower level has larger tiles, so fewer of them cover the grown model.
    EXPECT_LT(updater->tileLevel(), level);
    // The limit holds for each tile set, so the queue may hold at most that limit times the number
    // of sets.
    EXPECT_LE(updater->pendingTileCount(), updater->tileSets().size() * TileCacheUpdater::MaxTilesPerTileSet);
    ASSERT_TRUE(updater->forceUpdate({}));
    EXPECT_EQ(features(*tileSet(L"Building")), classFeatures(L"Building"));
    // No road changed, but the new level replaces the tiles of every set, so the roads must be
    // complete again too.
    EXPECT_EQ(features(*tileSet(L"Road")), classFeatures(L"Road"));
}

// What a tile lists by its definition: the ids of each class whose extent
// columns meet the tile's box, class by class, ascending.
static QByteArray updaterTestExpectedTile(Database* db, const TileSetInfo& set, const TileCoords& tile)
{
    // The tile gives its box in longitude and latitude, while the extent columns hold model
    // coordinates. Transform rewrites the box in place before the filter uses it.
    BBox2d box = tile.llRegion();
    const auto toModel = SRSTransform::Create(SRSCoordSys::LL84(), db->GetCoordinateSystem());
    if (!toModel || !toModel->Transform(box))
        return {};
    using fdo::Expression;
    // Two boxes meet when each starts no later than the other ends, on both axes. The bounds are
    // inclusive: for a tile spanning x 0 to 10, a feature from 10 to 15 is listed and one from
    // 10.1 to 15 is not.
    const Expression filter = Expression::And(
        Expression::And(Expression::CreateValueFilter(DatabaseTable::_MinX(), Expression::Op_LessOrEqual, box.max[0]),
                        Expression::CreateValueFilter(DatabaseTable::_MaxX(), Expression::Op_GreaterOrEqual, box.min[0])),
        Expression::And(Expression::CreateValueFilter(DatabaseTable::_MinY(), Expression::Op_LessOrEqual, box.max[1]),
                        Expression::CreateValueFilter(DatabaseTable::_MaxY(), Expression::Op_GreaterOrEqual, box.min[1])));
    QByteArray data;
    // The result is compared byte for byte, so the classes have to follow the order of classIds().
    for (short cls : set.classIds()) {
        DatabaseTable table(db, cls);
        for (int64_t id : table.queryIDs(filter))
            data += QByteArray::number(cls) + ' ' + QByteArray::number(qlonglong(id)) + '\n';
    }
    return data;
}

TEST_F(TileCacheUpdaterTest, ATileSetsWaitingTilesAreMadeInOnePassTheSameAsOneByOne)
{
    updater->pauseUpdateThread(false);
    updater->registerTileSets(context());
    const uint64_t pending = updater->pendingTileCount();
    const uint64_t sets = updater->tileSets().size();
    // With no more tiles than sets, one pass per tile would also meet the limit on passes below.
    ASSERT_GT(pending, sets);
    uint64_t passes = 0, lastDone = 0;
    EXPECT_TRUE(updater->forceUpdate([&](uint64_t done, uint64_t) {
        ++passes;
        lastDone = done;
    }));
    // One read of a tile set's classes for all its tiles, not one per tile.
    EXPECT_LE(passes, sets);
    // Few passes must still account for every waiting tile, so done advances by many tiles at a
    // time.
    EXPECT_EQ(lastDone, pending);

    size_t listed = 0;
    for (const auto& set : updater->tileSets()) {
        const std::vector<TileCoords> tiles = set->tileCache()->tiles();
        for (const TileCoords& t : tiles) {
            QByteArray data;
            ASSERT_TRUE(set->tileCache()->readTile(t, data));
            // Stricter than features(): the order, the repeats in neighbouring tiles and the final
            // newline all count.
            EXPECT_EQ(data, updaterTestExpectedTile(db.get(), *set, t)) << set->name() << " " << t.x << "/" << t.y;
            listed += size_t(data.count('\n'));
        }
        // A pass told to stop gives nothing.
        for (const QByteArray& data : TileCacheUpdater::GenerateTiles(db.get(), *set, tiles, [] { return true; }))
            EXPECT_TRUE(data.isEmpty());
    }
    // Guards against every tile and its expected text both being empty.
    EXPECT_GT(listed, 0u);
}

TEST_F(TileCacheUpdaterTest, CancelEndsARunningForcedUpdate)
{
    updater->pauseUpdateThread(false);
    updater->registerTileSets(context());
    // More than one tile has to wait.
    ASSERT_GT(updater->pendingTileCount(), 1u);
    bool cancelled = false;
    EXPECT_FALSE(updater->forceUpdate([&](uint64_t, uint64_t) {
        // Cancels from inside the progress callback, which would deadlock if forceUpdate held a
        // non-recursive lock that cancelUpdate needs. The flag limits it to one call.
        if (!cancelled)
            updater->cancelUpdate();
        cancelled = true;
    }));
    EXPECT_EQ(updater->pendingTileCount(), 0u);
}

TEST_F(TileCacheUpdaterTest, LayersOfClassesAndTheGround)
{
    // No pause is needed, as the layer lookups do not depend on how many tiles are waiting.
    updater->registerTileSets(context());
    const ClassID road = db->GetClassID(L"Road");
    const ClassID overlay = db->GetClassID(L"TerrainOverlay");
    const ClassID cloud = db->GetClassID(L"PointCloud");

    std::set<int64_t> layers;
    updater->findLayers({road, cloud}, layers);
    EXPECT_EQ(layers, (std::set<int64_t>{road + 1, cloud + 1}));
    EXPECT_FALSE(updater->containsGround(layers));
    // findLayers adds to the set and does not clear it, so road and cloud from the first call are
    // still expected.
    updater->findLayers({overlay}, layers);
    // The overlay class maps to the ground layer, not to its class id plus one.
    EXPECT_EQ(layers, (std::set<int64_t>{Layer::GroundLayerID, road + 1, cloud + 1}));
    EXPECT_TRUE(updater->containsGround(layers));

    updater->unregisterAllTileSets();
    EXPECT_TRUE(updater->tileSets().empty());
    EXPECT_EQ(updater->generationContext(), nullptr);
    // Cleared because a lookup only adds: the old entries would hide that nothing is found after
    // unregistering.
    layers.clear();
    updater->findLayers({road}, layers);
    EXPECT_TRUE(layers.empty());
}

TEST_F(TileCacheUpdaterTest, RegionsAreLongitudeLatitudeWithoutTheExcludedClass)
{
    // No boxes by class at all gives a null region, which newTransaction() takes as the whole
    // model.
    EXPECT_EQ(TileCacheUpdater::createTileSetRegion(nullptr, db.get(), -1), nullptr);
    const ClassID cloud = db->GetClassID(L"PointCloud");
    const ClassID road = db->GetClassID(L"Road");
    DatabaseTable roads(db.get(), road);
    const BBox2d extent = roads.queryExtent();
    // Three boxes go in: a road extent, a default box that is empty, and the same extent under the
    // class to be excluded. Only the first may come out.
    const std::map<short, std::vector<BBox2d>> subs = {{road, {extent, BBox2d()}}, {cloud, {extent}}};

    auto region = TileCacheUpdater::createTileSetRegion(&subs, db.get(), cloud);
    ASSERT_TRUE(region);
    ASSERT_EQ(region->boxes().size(), 1u); // the empty box and the cloud are left out
    const BBox2d ll = region->boxes()[0];
    // UTM zone 33 north spans 12 to 18 degrees east.
    EXPECT_GT(ll.min[0], 12.0);
    EXPECT_LT(ll.max[0], 18.0);
    EXPECT_GT(ll.min[1], 0.0);
    EXPECT_LT(ll.max[1], 84.0);
}

TEST_F(TileCacheUpdaterTest, RegistrationNeedsDatabaseAndStorage)
{
    // The database is valid and only the storage is null, so the missing storage alone must
    // prevent registration.
    updater->registerTileSets(std::make_shared<CityGenerationContext>(db.get(), L"", L"", nullptr, L"master"));
    EXPECT_TRUE(updater->tileSets().empty());
    updater->registerTileSets(nullptr);
    EXPECT_EQ(updater->generationContext(), nullptr);
}
