// The global tiling: regions of tiles and the tiles a box touches.

#include <Oriv_TileCache/TileCoords.h>

#include <gtest/gtest.h>

using namespace kvon;

TEST(TileCoordsTest, RegionsTileTheGlobe)
{
    EXPECT_EQ(TileCoords(0, 0, 0).llRegion(), BBox2d(Vec2d(-180, -90), Vec2d(0, 90)));
    EXPECT_EQ(TileCoords(0, 1, 0).llRegion(), BBox2d(Vec2d(0, -90), Vec2d(180, 90)));
    EXPECT_EQ(TileCoords(2, 3, 1).llRegion(), BBox2d(Vec2d(-45, -45), Vec2d(0, 0)));
    EXPECT_TRUE(TileCoords(1, 3, 1).isValid());
    EXPECT_FALSE(TileCoords(1, 4, 1).isValid());
    EXPECT_FALSE(TileCoords(1, 0, 2).isValid());
    EXPECT_FALSE(TileCoords(-1, 0, 0).isValid());
}

TEST(TileCoordsTest, CoveringCountsEdgesAndClampsToTheGlobe)
{
    struct Case {
        BBox2d box;
        int level;
        std::vector<TileCoords> tiles;
    };
    const std::vector<Case> cases = {
        // Inside one tile.
        {BBox2d(Vec2d(-40, -40), Vec2d(-10, -10)), 2, {{2, 3, 1}}},
        // An edge on a border touches the tiles on both sides.
        {BBox2d(Vec2d(-45, -40), Vec2d(-10, -10)), 2, {{2, 2, 1}, {2, 3, 1}}},
        {BBox2d(Vec2d(-40, -40), Vec2d(0, -10)), 2, {{2, 3, 1}, {2, 4, 1}}},
        // A point on a corner touches four tiles.
        {BBox2d(Vec2d(0, 0), Vec2d(0, 0)), 1, {{1, 1, 0}, {1, 2, 0}, {1, 1, 1}, {1, 2, 1}}},
        // Beyond the globe: clamped.
        {BBox2d(Vec2d(170, 80), Vec2d(200, 100)), 0, {{0, 1, 0}}},
        {BBox2d(Vec2d(190, 0), Vec2d(200, 10)), 0, {}},
        {BBox2d(), 3, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileCoords::Covering(c.box, c.level), c.tiles)
            << c.box.min[0] << "," << c.box.min[1] << " " << c.box.max[0] << "," << c.box.max[1];
        EXPECT_EQ(TileCoords::CountCovering(c.box, c.level), c.tiles.size());
    }
}

TEST(TileCoordsTest, CountingNeedsNoList)
{
    const BBox2d world(Vec2d(-180, -90), Vec2d(180, 90));
    EXPECT_EQ(TileCoords::CountCovering(world, 20), uint64_t(1) << 41);
}
