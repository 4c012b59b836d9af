// A change's region counts each tile it touches once, however many of its
// boxes lie over it: an edit lists the same box for many rows.

#include <Oriv_TileCache/TileCoords.h>
#include <Oriv_TileCache/TileSetRegion.h>

#include <gtest/gtest.h>

using namespace kvon;

TEST(TileSetRegionTest, EachTileIsCountedOnceUpToTheLimit)
{
    // At level 2 a tile is 45 degrees square.
    const BBox2d oneTile(Vec2d(-40, -40), Vec2d(-10, -10));
    const BBox2d twoTiles(Vec2d(-40, -40), Vec2d(10, -10)); // across a border: (3, 1) and (4, 1)
    const BBox2d apart(Vec2d(100, 10), Vec2d(110, 20));
    struct Case {
        std::vector<BBox2d> boxes;
        uint64_t limit;
        uint64_t count;
    };
    const std::vector<Case> cases = {
        {{}, 10, 0},
        {{oneTile}, 10, 1},
        {std::vector<BBox2d>(500, twoTiles), 10, 2},
        {{twoTiles, oneTile, twoTiles}, 2, 2},
        {{twoTiles, oneTile, twoTiles, apart}, 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TileSetRegion(c.boxes).tileCount(2, c.limit), c.count) << c.boxes.size() << " boxes";
    // Past the limit by one box alone, or only by boxes that differ.
    EXPECT_GT(TileSetRegion({BBox2d(Vec2d(-180, -90), Vec2d(180, 90))}).tileCount(2, 10), 10u);
    EXPECT_GT(TileSetRegion({twoTiles, oneTile, twoTiles, apart}).tileCount(2, 2), 2u);
    // A region of many copies of a box needs no more tiles than the box.
    const BBox2d road(Vec2d(10, 10), Vec2d(12, 11));
    std::vector<BBox2d> rows(3000, road);
    rows.emplace_back(Vec2d(10.5, 10.2), Vec2d(11, 10.4)); // within it
    EXPECT_EQ(TileSetRegion::TileCount(rows, 10, 1024), TileCoords::CountCovering(road, 10));
}
