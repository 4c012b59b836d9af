// Level of detail of a graphics context's tiles: the nearest tiles are drawn
// in full within the budget, the farther ones coarse, and moving the camera
// makes the tiles now nearest full again; the coarse form keeps the tops of
// what a tile draws; the far ground is drawn on fewer of its nodes.

#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/CoarseTileMesh.h>
#include <Oriv_Visualization/ITileMeshSource.h>
#include <Oriv_Visualization/RenderList.h>

#include "common/TestSupport.h"
#include "Platform/Oriv_Visualization/TileDetailRowSource.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <map>

using namespace kvon;

namespace {

void tileDetailLookAt(BrivoGraphicsContext& gc, double x)
{
    gc.setViewPoint(ViewPoint(Vec3d(x, 5.0, 40.0), Vec3d(x, 5.0, 0.0), Vec3d(0.0, 1.0, 0.0)));
}

// Waits for the tiles, then lets the view's refinement put the nearest in
// full (tiles made at once may have taken the budget out of order).
bool tileDetailSettle(BrivoGraphicsContext& gc)
{
    if (!oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; }))
        return false;
    gc.refineTileDetail(gc.viewPoint().eye);
    return oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; });
}

} // namespace

TEST(TileDetail, BeyondTheBudgetTheFartherTilesAreCoarseAndFourTimesTheTilesAddOnlyCoarseOnes)
{
    oriv::test::app();
    const size_t coarseMost = 2 * CoarseTileMesh::DefaultCells * CoarseTileMesh::DefaultCells;
    std::map<int, size_t> fullOf;
    for (const int count : {4, 16}) {
        BrivoGraphicsContext gc;
        gc.setFullDetailBudget(2 * kTileDetailFull + kTileDetailFull / 2);
        tileDetailLookAt(gc, 5.0); // over the first tile
        gc.setTileMeshSource(std::make_shared<TileDetailRowSource>(count));
        gc.LoadTileCache(TileDetailSet(), L"");
        ASSERT_TRUE(tileDetailSettle(gc)) << count;
        const std::map<int, size_t> drawn = TileDetailDrawn(gc);
        ASSERT_EQ(int(drawn.size()), count);
        EXPECT_EQ(drawn.at(0), kTileDetailFull) << count;
        EXPECT_EQ(drawn.at(1), kTileDetailFull) << count;
        for (int x = 2; x < count; ++x) {
            EXPECT_GT(drawn.at(x), 0u) << count << " tile " << x;
            EXPECT_LE(drawn.at(x), coarseMost) << count << " tile " << x;
        }
        EXPECT_EQ(gc.coarseTiles(), count - 2);
        fullOf[count] = gc.fullDetailTriangles();
    }
    EXPECT_EQ(fullOf[4], 2 * kTileDetailFull);
    EXPECT_EQ(fullOf[16], fullOf[4]) << "the full-detail part does not grow with the model";

    // A model that fits the budget is drawn in full everywhere.
    BrivoGraphicsContext gc;
    gc.setTileMeshSource(std::make_shared<TileDetailRowSource>(4));
    gc.LoadTileCache(TileDetailSet(), L"");
    ASSERT_TRUE(tileDetailSettle(gc));
    EXPECT_EQ(gc.coarseTiles(), 0);
    for (const auto& tile : TileDetailDrawn(gc))
        EXPECT_EQ(tile.second, kTileDetailFull) << tile.first;
}

TEST(TileDetail, TheTilesNearTheMovedCameraAreMadeInFullAndTheLeftOnesCoarse)
{
    oriv::test::app();
    BrivoGraphicsContext gc;
    gc.setFullDetailBudget(2 * kTileDetailFull + kTileDetailFull / 2);
    tileDetailLookAt(gc, 5.0);
    auto source = std::make_shared<TileDetailRowSource>(8);
    gc.setTileMeshSource(source);
    gc.LoadTileCache(TileDetailSet(), L"");
    ASSERT_TRUE(tileDetailSettle(gc));

    tileDetailLookAt(gc, 75.0); // over the last tile
    ASSERT_TRUE(tileDetailSettle(gc));
    std::map<int, size_t> drawn = TileDetailDrawn(gc);
    EXPECT_EQ(drawn.at(7), kTileDetailFull);
    EXPECT_EQ(drawn.at(6), kTileDetailFull);
    EXPECT_LT(drawn.at(0), kTileDetailFull);
    EXPECT_LT(drawn.at(1), kTileDetailFull);
    EXPECT_EQ(gc.fullDetailTriangles(), 2 * kTileDetailFull);
    EXPECT_EQ(gc.coarseTiles(), 6);

    // A still camera makes nothing again.
    const int made = source->calls;
    gc.refineTileDetail(gc.viewPoint().eye);
    EXPECT_EQ(gc.pendingTileMeshes(), 0);
    EXPECT_EQ(source->calls, made);

    // A change of a coarse tile keeps it coarse.
    const std::set<TileCoords> tiles{TileCoords(5, 0, 0)};
    gc.tilesModified(nullptr, &tiles, nullptr);
    ASSERT_TRUE(oriv::test::waitFor([&] { return source->calls == made + 1 && gc.pendingTileMeshes() == 0; }));
    EXPECT_LT(TileDetailDrawn(gc).at(0), kTileDetailFull);
    EXPECT_EQ(gc.fullDetailTriangles(), 2 * kTileDetailFull);
}

// The ground beyond its budget: the two nearest tiles in full, those up to
// three budgets on every second node (a quarter of the triangles), the
// rest on every fourth (a sixteenth); four times the tiles keep the near
// part as it is; a moved camera makes the ground near it full again.
TEST(TileDetail, TheFarGroundIsCoarserAndTheNearGroundStaysFull)
{
    oriv::test::app();
    const size_t quarter = kTileDetailFull / 4, sixteenth = kTileDetailFull / 16;
    std::map<int, std::map<int, size_t>> drawnOf;
    for (const int count : {4, 16}) {
        BrivoGraphicsContext gc;
        gc.setFullGroundBudget(2 * kTileDetailFull + kTileDetailFull / 2);
        tileDetailLookAt(gc, 5.0);
        gc.setTileMeshSource(std::make_shared<TileDetailRowSource>(count));
        gc.LoadTileCache(TileDetailGroundSet(), L"");
        ASSERT_TRUE(tileDetailSettle(gc)) << count;
        drawnOf[count] = TileDetailDrawn(gc);
        const std::map<int, size_t>& drawn = drawnOf[count];
        ASSERT_EQ(int(drawn.size()), count);
        for (int x = 0; x < count; ++x)
            EXPECT_EQ(drawn.at(x), x < 2 ? kTileDetailFull : x < 7 ? quarter : sixteenth) << count << " tile " << x;
        EXPECT_EQ(gc.coarseGroundTiles(), count - 2);
        EXPECT_EQ(gc.coarseTiles(), 0) << "the feature budget is not the ground's";
    }
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(drawnOf[16].at(x), drawnOf[4].at(x)) << "tile " << x;

    BrivoGraphicsContext gc;
    gc.setFullGroundBudget(2 * kTileDetailFull + kTileDetailFull / 2);
    tileDetailLookAt(gc, 5.0);
    auto source = std::make_shared<TileDetailRowSource>(16);
    gc.setTileMeshSource(source);
    gc.LoadTileCache(TileDetailGroundSet(), L"");
    ASSERT_TRUE(tileDetailSettle(gc));
    tileDetailLookAt(gc, 155.0); // over the last tile
    ASSERT_TRUE(tileDetailSettle(gc));
    std::map<int, size_t> drawn = TileDetailDrawn(gc);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(drawn.at(x), x > 13 ? kTileDetailFull : x > 8 ? quarter : sixteenth) << "tile " << x;
    const int made = source->calls;
    gc.refineTileDetail(gc.viewPoint().eye);
    EXPECT_EQ(gc.pendingTileMeshes(), 0);
    EXPECT_EQ(source->calls, made) << "a still camera makes nothing again";

    // A ground that fits its budget is drawn in full everywhere.
    BrivoGraphicsContext fits;
    fits.setTileMeshSource(std::make_shared<TileDetailRowSource>(4));
    fits.LoadTileCache(TileDetailGroundSet(), L"");
    ASSERT_TRUE(tileDetailSettle(fits));
    EXPECT_EQ(fits.coarseGroundTiles(), 0);
    for (const auto& tile : TileDetailDrawn(fits))
        EXPECT_EQ(tile.second, kTileDetailFull) << tile.first;
}

TEST(TileDetail, TheCoarseFormKeepsTheHighestSurfaceOfEachCellAndLongRibbons)
{
    // Two boxes over the same cell (the taller wins) and a road ribbon of two
    // long triangles across the tile: 32 m square, so cells of 1 m.
    const auto box = [](SceneMesh& mesh, const ObjectInfo& object, double x0, double x1, double top) {
        std::vector<Vec3d> c;
        for (double z : {0.0, top})
            for (const auto& xy : {Vec2d(x0, x0), Vec2d(x1, x0), Vec2d(x1, x1), Vec2d(x0, x1)})
                c.push_back(Vec3d(xy[0], xy[1], z));
        mesh.addFeature(object, c, {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                    1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7},
                        Color(1, 1, 1));
    };
    auto buildings = std::make_shared<SceneMesh>();
    box(*buildings, ObjectInfo(3, 1), 1.2, 1.8, 10.0);
    box(*buildings, ObjectInfo(3, 2), 1.1, 1.9, 5.0);
    auto road = std::make_shared<SceneMesh>();
    road->addFeature(ObjectInfo(4, 9),
                     {Vec3d(0, 20, 0.5), Vec3d(32, 20, 0.5), Vec3d(32, 21, 0.5), Vec3d(0, 21, 0.5)},
                     {0, 1, 2, 0, 2, 3}, Color(9, 9, 9));
    const std::shared_ptr<const SceneMesh> coarse = CoarseTileMesh::Make({buildings, road}, 32);
    ASSERT_TRUE(coarse);
    ASSERT_TRUE(coarse->isValid());
    EXPECT_LE(coarse->triangleCount(), size_t(2 * 32 * 32));

    std::map<int64_t, int> cellsOf;
    double buildingTop = 0.0;
    for (size_t t = 0; t < coarse->triangleCount(); t += 2) {
        const Vec3d a = coarse->position(coarse->indices[3 * t]);
        const Vec3d b = coarse->position(coarse->indices[3 * t + 1]);
        const Vec3d c = coarse->position(coarse->indices[3 * t + 2]);
        EXPECT_EQ(a[2], c[2]); // flat tops
        EXPECT_GT((b - a).cross(c - a)[2], 0.0) << "faces up";
        const ObjectInfo& object = coarse->triangleObject(t);
        ++cellsOf[object.featureID()];
        if (object.featureID() == 1)
            buildingTop = std::max(buildingTop, a[2]);
    }
    EXPECT_EQ(cellsOf.count(2), 0u) << "the lower box is hidden under the taller";
    EXPECT_GE(cellsOf[1], 1);
    EXPECT_FLOAT_EQ(buildingTop, 10.0f);
    EXPECT_GE(cellsOf[9], 30) << "the ribbon covers the cells along its length";

    EXPECT_FALSE(CoarseTileMesh::Make({}));
}
