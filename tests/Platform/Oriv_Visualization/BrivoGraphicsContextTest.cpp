#include <Oriv_TileCache/ViewSync.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

using kvon::BrivoGraphicsContext;
using kvon::ClassFeatureID;

TEST(BrivoGraphicsContext, RenderingPausesNestAndNeverGoBelowZero)
{
    BrivoGraphicsContext gc;
    EXPECT_FALSE(gc.renderingPaused());
    gc.pauseRendering();
    gc.pauseRendering();
    gc.resumeRendering();
    EXPECT_TRUE(gc.renderingPaused());
    gc.resumeRendering();
    EXPECT_FALSE(gc.renderingPaused());
    gc.resumeRendering(); // unmatched
    gc.pauseRendering();
    EXPECT_TRUE(gc.renderingPaused()) << "an unmatched resume must not bank a pause";
}

TEST(BrivoGraphicsContext, PausesFromManyThreadsBalance)
{
    BrivoGraphicsContext gc;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&gc] {
            for (int i = 0; i < 1000; ++i) {
                gc.pauseRendering();
                gc.resumeRendering();
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(gc.renderingPaused());
}

TEST(BrivoGraphicsContext, KeepsOverlayDisplayStatePerOverlay)
{
    BrivoGraphicsContext gc;
    const ClassFeatureID overlay(4, 12);
    EXPECT_FALSE(gc.containsOverlay(overlay));
    EXPECT_FLOAT_EQ(gc.terrainOverlayOpacity(overlay), 1.0f);
    gc.setTerrainOverlayOpacity(overlay, 1.5f);
    gc.setTerrainOverlayVisible(overlay, false);
    gc.setTerrainOverlayVisible(ClassFeatureID(), false); // invalid: ignored
    EXPECT_TRUE(gc.containsOverlay(overlay));
    EXPECT_FALSE(gc.containsOverlay(ClassFeatureID()));
    EXPECT_FLOAT_EQ(gc.terrainOverlayOpacity(overlay), 1.0f) << "clamped";
    EXPECT_FALSE(gc.terrainOverlayVisible(overlay));
    EXPECT_TRUE(gc.terrainOverlayVisible(ClassFeatureID(4, 13)));
}

TEST(BrivoGraphicsContext, SizeIsNeverNegative)
{
    BrivoGraphicsContext gc;
    gc.setSize(-5, 300);
    EXPECT_EQ(gc.width(), 0);
    EXPECT_EQ(gc.height(), 300);
}

TEST(BrivoGraphicsContext, TileModificationsArePublishedWhenTheOutermostBracketEnds)
{
    BrivoGraphicsContext gc;
    auto region = std::make_shared<kvon::TileSetRegion>();
    const std::set<kvon::TileCoords> tiles = {kvon::TileCoords(3, 1, 2)};
    const std::set<int64_t> layers = {5};

    gc.modificationBegin();
    gc.modificationBegin();
    gc.tilesModified(region, &tiles, &layers);
    gc.modificationEnd();
    EXPECT_TRUE(gc.isModifying());
    EXPECT_TRUE(gc.takeTileModifications().empty()) << "nothing is drawn half-way through an update";
    const uint64_t before = gc.tileRevision();
    gc.modificationEnd();
    EXPECT_FALSE(gc.isModifying());
    EXPECT_EQ(gc.tileRevision(), before + 1);
    auto published = gc.takeTileModifications();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].region, region);
    EXPECT_EQ(published[0].tiles, tiles);
    EXPECT_EQ(published[0].layers, layers);
    EXPECT_TRUE(gc.takeTileModifications().empty());

    // Outside a bracket at once; absent tiles and layers mean all of them.
    gc.modificationEnd(); // unmatched
    gc.tilesModified(region, nullptr, nullptr);
    published = gc.takeTileModifications();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_FALSE(published[0].tiles);
    EXPECT_FALSE(published[0].layers);
}

TEST(BrivoGraphicsContext, LoadedTileSetsLayersAndProposals)
{
    BrivoGraphicsContext gc;
    auto set = [](int64_t layer, const wchar_t* name) {
        return std::make_shared<const kvon::TileSetInfo>(layer, name, std::vector<short>{}, layer == 0, nullptr);
    };
    // One view region for the whole context: what the view writes through
    // one handle, the tile-cache updater reads through one taken later.
    const std::shared_ptr<kvon::ViewSync> sync = gc.getViewSync();
    ASSERT_TRUE(sync);
    kvon::BBox2d inView;
    inView.extend(kvon::Vec2d(15.0, 49.5));
    inView.extend(kvon::Vec2d(15.1, 49.6));
    sync->setViewRegion(inView);
    EXPECT_TRUE(gc.getViewSync()->viewRegion() == inView);

    gc.LoadTileCache(set(0, L"Ground"), L"/data/");
    gc.LoadTileCache(set(3, L"Road"), L"/data/");
    gc.LoadTileCache(set(3, L"Road2"), L"/data/"); // the same layer again replaces it
    ASSERT_EQ(gc.loadedTileSets().size(), 2u);
    EXPECT_EQ(gc.loadedTileSets()[1]->name(), L"Road2");
    EXPECT_EQ(gc.tileDataPath(), L"/data/");

    EXPECT_TRUE(gc.isLayerVisible(3));
    gc.setLayerVisible(3, false);
    EXPECT_FALSE(gc.isLayerVisible(3));

    gc.tilesModified(nullptr, nullptr, nullptr);
    gc.proposalChanged({set(0, L"Ground"), nullptr});
    ASSERT_EQ(gc.loadedTileSets().size(), 1u);
    EXPECT_TRUE(gc.takeTileModifications().empty()) << "the previous proposal's changes are not drawn";
    EXPECT_EQ(gc.tileDataPath(), L"/data/");

    gc.UnloadAllTileCaches();
    EXPECT_TRUE(gc.loadedTileSets().empty());
    EXPECT_FALSE(gc.isLayerVisible(3)) << "layer visibility belongs to the view, not to the loaded caches";
}
