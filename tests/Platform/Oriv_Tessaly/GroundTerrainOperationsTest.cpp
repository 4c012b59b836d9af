// The ground the view draws carries the model's terrain operations: the tile
// generator's heights and ground tiles agree with the terrain library's
// graded answers, follow an added, removed or undone operation once the
// model changed, and the graphics context regenerates the ground tiles under
// such an operation.

#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/GradingComponent.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/MeshBVH.h>
#include <Oriv_Visualization/RenderList.h>

#include "common/TestSupport.h"
#include "common/TileMeshModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kvon;
using oriv::test::TileMeshModel;

namespace {

// A 100 m x 100 m elevation grid (every 10 m) on the plane
// z = 20 + 0.1 x + 0.05 y, a level pad at 40 m over (40..60, 40..60) tied
// back with 1:2 slopes within 10 m, and a cut-out over (80..90, 80..90);
// offsets from the model's origin.
struct GroundOpsModel : TileMeshModel {
    static double plane(double x, double y) { return 20.0 + 0.1 * x + 0.05 * y; }
    static constexpr double PadLevel = 40.0;

    ClassID grid = -1;
    const ObjectInfo bridge{7, 42};
    const ObjectInfo portal{7, 43};

    GroundOpsModel()
    {
        if (!db)
            return;
        grid = addElevationGrid(plane);
        db->CommitChanges("Survey", 0);
    }

    // Files the pad and the cut-out as one step.
    bool addOperations()
    {
        TerrainAPI terrain(db.get());
        const Grading pad(square(40, 40, 20, PadLevel, true),
                          std::make_shared<FixedSlopeGrading>(10.0, 0.5, 0.5, GradingComponent::SlopeDirection3,
                                                              std::wstring(), std::wstring()));
        return !terrain.addOperation(bridge, pad, L"", L"", L"", -1).empty()
               && !terrain.addOperation(portal, CutOut(square(80, 80, 10)), L"", L"", L"", -1).empty()
               && db->CommitChanges("Grade", 0);
    }

    // Where the operations can change the terrain (the pad with its reach).
    static bool nearOperations(double x, double y)
    {
        return (x >= 30 && x <= 70 && y >= 30 && y <= 70) || (x >= 80 && x <= 90 && y >= 80 && y <= 90);
    }

    static double graded(const TerrainAPI& terrain, double x, double y, TerrainType type = TerrainType_Graded)
    {
        Vec3d p(X0 + x, Y0 + y, -999.0);
        return terrain.fitElevation(p, type) ? p.z : NAN;
    }
};

double groundOpsTerrain(const TileMeshGenerator& g, double x, double y)
{
    double z = 0.0;
    return g.terrainElevation(TileMeshModel::X0 + x, TileMeshModel::Y0 + y, z) ? z : NAN;
}

void groundOpsExpectSame(double got, double want)
{
    if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got)) << got;
    else
        EXPECT_NEAR(got, want, 1e-9);
}

// The points each check walks: on the pad, on its fill slope, past its
// reach, inside the cut-out and in open ground.
const double kGroundOpsPoints[][2] = {{50, 50}, {45, 58}, {64, 50}, {75, 50}, {85, 85}, {10, 90}};

// The ground's tile sets, as the updater registers them.
std::vector<std::shared_ptr<const TileSetInfo>> groundOpsTileSets(Database* db)
{
    std::vector<std::shared_ptr<const TileSetInfo>> sets;
    for (const Layer& layer : Layer::GetLayers(db))
        sets.push_back(std::make_shared<const TileSetInfo>(layer.getID(), layer.getName(), layer.getClassIDs(),
                                                           layer.isGround(), nullptr));
    return sets;
}

// The height of the drawn ground vertex at a node offset; NAN when none is drawn there.
double groundOpsDrawnNode(const BrivoGraphicsContext& gc, double x, double y)
{
    for (const auto& entry : gc.renderList()->snapshot()) {
        if (!entry->ground)
            continue;
        for (const auto& tree : entry->meshes) {
            const SceneMesh& mesh = tree->mesh();
            for (uint32_t v = 0; v < mesh.positions.size(); ++v) {
                const Vec3d p = mesh.position(v);
                if (std::abs(p.x - TileMeshModel::X0 - x) < 1e-3 && std::abs(p.y - TileMeshModel::Y0 - y) < 1e-3)
                    return p.z;
            }
        }
    }
    return NAN;
}

} // namespace

TEST(GroundTerrainOperations, GeneratorHeightsAreTheGradedTerrainAndFollowTheModel)
{
    GroundOpsModel model;
    ASSERT_TRUE(model.db) << model.error.toStdString();
    ASSERT_TRUE(model.addOperations());
    const TerrainAPI terrain(model.db.get());
    TileMeshGenerator generator(model.db.get());

    for (const auto& p : kGroundOpsPoints) {
        const double x = p[0], y = p[1];
        SCOPED_TRACE(testing::Message() << x << " " << y);
        // The generator's terrain is the terrain library's graded answer.
        groundOpsExpectSame(groundOpsTerrain(generator, x, y), GroundOpsModel::graded(terrain, x, y));
        double surveyed = 0.0;
        ASSERT_TRUE(generator.surveyedElevation(TileMeshModel::X0 + x, TileMeshModel::Y0 + y, surveyed));
        EXPECT_NEAR(surveyed, GroundOpsModel::plane(x, y), 1e-9);
        if (!GroundOpsModel::nearOperations(x, y)) {
            EXPECT_NEAR(groundOpsTerrain(generator, x, y), GroundOpsModel::plane(x, y), 1e-9);
        }
    }
    EXPECT_NEAR(groundOpsTerrain(generator, 50, 50), GroundOpsModel::PadLevel, 1e-9);
    EXPECT_NEAR(generator.groundElevation(TileMeshModel::X0 + 50, TileMeshModel::Y0 + 50), GroundOpsModel::PadLevel,
                1e-9);
    EXPECT_TRUE(std::isnan(groundOpsTerrain(generator, 85, 85))) << "the cut-out took the terrain away";
    for (const double at : {50.0, 85.0})
        EXPECT_NEAR(generator.surveyedGroundElevation(TileMeshModel::X0 + at, TileMeshModel::Y0 + at),
                    GroundOpsModel::plane(at, at), 1e-9)
            << "the existing ground of road profiles is the ground before grading";

    // Undo of the step that filed them: the surveyed ground again, and the
    // step's extent names the area to draw again though no feature changed.
    DiffStat diff;
    ASSERT_TRUE(model.db->UndoCommit(diff));
    EXPECT_TRUE(diff.extent.contains(BBox2d(Vec2d(TileMeshModel::X0 + 30, TileMeshModel::Y0 + 30),
                                            Vec2d(TileMeshModel::X0 + 90, TileMeshModel::Y0 + 90))));
    EXPECT_NEAR(groundOpsTerrain(generator, 50, 50), GroundOpsModel::PadLevel, 1e-9) << "read once per model change";
    const std::vector<BBox2d> changed = generator.modelChanged();
    EXPECT_EQ(changed.size(), 2u) << "the pad's and the cut-out's areas";
    for (const auto& p : kGroundOpsPoints)
        EXPECT_NEAR(groundOpsTerrain(generator, p[0], p[1]), GroundOpsModel::plane(p[0], p[1]), 1e-9);

    // Redo brings them back; removing the pad leaves the cut-out.
    ASSERT_TRUE(model.db->RedoCommit(diff));
    EXPECT_EQ(generator.modelChanged().size(), 2u);
    EXPECT_NEAR(groundOpsTerrain(generator, 50, 50), GroundOpsModel::PadLevel, 1e-9);
    ASSERT_TRUE(TerrainAPI(model.db.get())
                    .removeOperations({model.bridge, 0, L"", BBox2d(), TerrainOperationType_Any}));
    EXPECT_EQ(generator.modelChanged().size(), 1u);
    EXPECT_NEAR(groundOpsTerrain(generator, 50, 50), GroundOpsModel::plane(50, 50), 1e-9);
    EXPECT_TRUE(std::isnan(groundOpsTerrain(generator, 85, 85)));
    EXPECT_TRUE(generator.modelChanged().empty()) << "nothing changed since";
}

TEST(GroundTerrainOperations, GroundTilesAreDrawnGradedWithTheCutOutLeftOpen)
{
    GroundOpsModel model;
    ASSERT_TRUE(model.db) << model.error.toStdString();
    ASSERT_TRUE(model.addOperations());
    // A row that describes no operation is skipped, not fatal.
    ASSERT_TRUE(model.db->WriterConnection().Exec(
        "INSERT INTO kvon_terrain_operation(name, owner_class, owner_feature, owner_part, kind, priority,"
        " min_x, min_y, max_x, max_y, geometry, body, text1, text2, text3)"
        " VALUES ('bad', 7, 44, -1, 1, 0, ?, ?, ?, ?, x'00ff', '{not json', '', '', '')",
        {TileMeshModel::X0, TileMeshModel::Y0, TileMeshModel::X0 + 100, TileMeshModel::Y0 + 100}));
    const TerrainAPI terrain(model.db.get());
    const TileMeshGenerator generator(model.db.get());

    size_t onPad = 0, triangles = 0;
    TileMeshModel::forEachMesh(model.db.get(), generator, [&](const TileSetInfo& set, const TileCoords&,
                                                              const SceneMesh& mesh) {
        if (!set.isGround())
            return;
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            ++triangles;
            Vec3d centre;
            for (int k = 0; k < 3; ++k) {
                const Vec3d p = mesh.position(mesh.indices[3 * t + size_t(k)]);
                centre = centre + p / 3.0;
                const double x = p.x - TileMeshModel::X0, y = p.y - TileMeshModel::Y0;
                if (x >= 40 && x <= 60 && y >= 40 && y <= 60) {
                    ++onPad;
                    EXPECT_NEAR(p.z, GroundOpsModel::PadLevel, 1e-4) << x << " " << y;
                } else if (x >= 0 && x <= 100 && y >= 0 && y <= 100) {
                    const double want = GroundOpsModel::nearOperations(x, y) && !(x >= 80 && y >= 80)
                                            ? GroundOpsModel::graded(terrain, x, y)
                                            : GroundOpsModel::plane(x, y);
                    EXPECT_NEAR(p.z, want, 1e-4) << x << " " << y;
                }
            }
            const double cx = centre.x - TileMeshModel::X0, cy = centre.y - TileMeshModel::Y0;
            EXPECT_FALSE(cx > 80 && cx < 90 && cy > 80 && cy < 90) << "a cell of the cut-out is drawn";
        }
    });
    EXPECT_GT(triangles, 0u);
    EXPECT_GT(onPad, 0u);
}

// A cut-out smaller than the lattice's cells (a tunnel's portal on a coarse
// ground) takes away its footprint, no more and no less: the cell holding
// one whose centre it covers keeps the rest (it was dropped whole), and the
// cell holding one clear of its centre is opened (it was drawn whole).
TEST(GroundTerrainOperations, ACutOutWithinACellOpensItsFootprintAlone)
{
    GroundOpsModel model;
    ASSERT_TRUE(model.db) << model.error.toStdString();
    {
        TerrainAPI terrain(model.db.get());
        ASSERT_FALSE(terrain.addOperation(model.portal, CutOut(TileMeshModel::square(22, 62, 5)), L"", L"", L"", -1)
                         .empty());
        ASSERT_FALSE(terrain.addOperation(model.portal, CutOut(TileMeshModel::square(11, 11, 3)), L"", L"", L"", -1)
                         .empty());
        ASSERT_TRUE(model.db->CommitChanges("Portals", 0));
    }
    const TileMeshGenerator generator(model.db.get());
    // Plan area drawn in each of the two cells, and inside each footprint.
    double cellA = 0.0, cellB = 0.0, inA = 0.0, inB = 0.0;
    const auto inside = [](double x, double y, double x0, double y0, double side) {
        return x > x0 && x < x0 + side && y > y0 && y < y0 + side;
    };
    TileMeshModel::forEachMesh(model.db.get(), generator, [&](const TileSetInfo& set, const TileCoords&,
                                                              const SceneMesh& mesh) {
        if (!set.isGround())
            return;
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            const Vec3d a = mesh.position(mesh.indices[3 * t]), b = mesh.position(mesh.indices[3 * t + 1]),
                        c = mesh.position(mesh.indices[3 * t + 2]);
            const double area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
            const double x = (a.x + b.x + c.x) / 3.0 - TileMeshModel::X0, y = (a.y + b.y + c.y) / 3.0 - TileMeshModel::Y0;
            cellA += inside(x, y, 20, 60, 10) ? area : 0.0;
            cellB += inside(x, y, 10, 10, 10) ? area : 0.0;
            inA += inside(x, y, 22, 62, 5) ? area : 0.0;
            inB += inside(x, y, 11, 11, 3) ? area : 0.0;
        }
    });
    EXPECT_NEAR(cellA, 100.0 - 25.0, 1e-6);
    EXPECT_NEAR(cellB, 100.0 - 9.0, 1e-6);
    EXPECT_EQ(inA, 0.0);
    EXPECT_EQ(inB, 0.0);
}

TEST(GroundTerrainOperations, TheContextRedrawsTheGroundUnderAChangedOperation)
{
    oriv::test::app();
    GroundOpsModel model;
    ASSERT_TRUE(model.db) << model.error.toStdString();
    BrivoGraphicsContext gc;
    auto generator = std::make_shared<TileMeshGenerator>(model.db.get());
    gc.setTileMeshSource(generator);
    for (const auto& set : groundOpsTileSets(model.db.get()))
        gc.LoadTileCache(set, L"");
    const auto settled = [&] { return oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; }); };
    ASSERT_TRUE(settled());
    EXPECT_NEAR(groundOpsDrawnNode(gc, 50, 50), GroundOpsModel::plane(50, 50), 1e-4);

    // A refresh that names only another layer (the owner's, say) still
    // redraws the ground where an operation came, went or came back.
    const std::set<TileCoords> noTiles;
    const std::set<int64_t> gridLayer{int64_t(model.grid) + 1};
    const auto refresh = [&] {
        gc.tilesModified(nullptr, &noTiles, &gridLayer);
        return settled();
    };
    ASSERT_TRUE(model.addOperations());
    ASSERT_TRUE(refresh());
    EXPECT_NEAR(groundOpsDrawnNode(gc, 50, 50), GroundOpsModel::PadLevel, 1e-4);

    DiffStat diff;
    ASSERT_TRUE(model.db->UndoCommit(diff));
    ASSERT_TRUE(refresh());
    EXPECT_NEAR(groundOpsDrawnNode(gc, 50, 50), GroundOpsModel::plane(50, 50), 1e-4);

    ASSERT_TRUE(model.db->RedoCommit(diff));
    ASSERT_TRUE(refresh());
    EXPECT_NEAR(groundOpsDrawnNode(gc, 50, 50), GroundOpsModel::PadLevel, 1e-4);
    gc.setTileMeshSource(nullptr);
}

// The ground spans the model's extent. A feature placed beyond it (a first
// road in an empty model) stretches the ground's lattice, so the ground is
// drawn again, as a full redraw draws it, even when the modification named
// only the feature's layer.
TEST(GroundTerrainOperations, TheGroundFollowsAFeaturePlacedBeyondTheModelsExtent)
{
    oriv::test::app();
    TileMeshModel model;
    ASSERT_TRUE(model.db) << model.error.toStdString();
    const ClassID buildings = model.addClass(L"Building", ClassType_Building);
    ASSERT_GT(model.add(buildings, TileMeshModel::square(0, 0, 10)), 0);
    ASSERT_TRUE(model.db->CommitChanges("Build", 0));
    BrivoGraphicsContext gc;
    auto generator = std::make_shared<TileMeshGenerator>(model.db.get());
    gc.setTileMeshSource(generator);
    std::shared_ptr<const TileSetInfo> groundSet, buildingSet;
    for (const auto& set : groundOpsTileSets(model.db.get())) {
        gc.LoadTileCache(set, L"");
        if (set->isGround())
            groundSet = set;
        else if (set->classIds() == std::vector<short>{short(buildings)})
            buildingSet = set;
    }
    ASSERT_TRUE(groundSet && buildingSet);
    const auto settled = [&] { return oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; }); };
    ASSERT_TRUE(settled());

    ASSERT_GT(model.add(buildings, TileMeshModel::square(900, 0, 10)), 0);
    ASSERT_TRUE(model.db->CommitChanges("Build far", 0));
    const std::vector<TileCoords> buildingTiles = generator->tiles(*buildingSet);
    const std::set<TileCoords> tiles(buildingTiles.begin(), buildingTiles.end());
    const std::set<int64_t> layers{buildingSet->layerId()};
    gc.tilesModified(nullptr, &tiles, &layers);
    ASSERT_TRUE(settled());

    // Tile by tile what a full redraw of the ground draws.
    std::map<TileCoords, std::vector<std::shared_ptr<const SceneMesh>>> full;
    for (const TileCoords& t : generator->tiles(*groundSet))
        if (auto meshes = generator->generateTile(*groundSet, t); !meshes.empty())
            full[t] = meshes;
    ASSERT_GT(full.size(), 1u);
    size_t drawn = 0;
    for (const auto& entry : gc.renderList()->snapshot()) {
        if (!entry->ground)
            continue;
        ++drawn;
        const auto want = full.find(entry->tile);
        ASSERT_NE(want, full.end()) << "a ground tile a full redraw leaves out";
        ASSERT_EQ(entry->meshes.size(), want->second.size());
        for (size_t i = 0; i < want->second.size(); ++i) {
            const SceneMesh& got = entry->meshes[i]->mesh();
            EXPECT_EQ(got.indices, want->second[i]->indices);
            ASSERT_EQ(got.positions.size(), want->second[i]->positions.size());
            for (uint32_t v = 0; v < got.positions.size(); ++v)
                EXPECT_EQ(got.position(v), want->second[i]->position(v));
        }
    }
    EXPECT_EQ(drawn, full.size());
    gc.setTileMeshSource(nullptr);
}
