// The terrain of a real model file: sampled from its elevation grid, shaped
// by gradings and cut-outs filed under their owners, which are kept in the
// model, go with an undo and are removed by owner.

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tessaly/TerrainService.h>
#include <Oriv_Tin/GradingComponent.h>
#include <Oriv_Tin/TerrainOperation.h>

#include "common/TileMeshModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kvon;
using oriv::test::TileMeshModel;

namespace {

// A model whose elevation grid (every 10 m over 100 m x 100 m) is the plane
// z = 20 + 0.1 x + 0.05 y, offsets from the model's origin.
struct TerrainOpsModel : TileMeshModel {
    static double plane(double x, double y) { return 20.0 + 0.1 * x + 0.05 * y; }

    TerrainOpsModel()
    {
        addElevationGrid(plane);
        TerrainAPI::setCurrentDbAndFolders(db.get(), L"", L"", L"");
    }
    ~TerrainOpsModel() { TerrainAPI::setCurrentDbAndFolders(nullptr, L"", L"", L""); }

    static Vec3d at(double x, double y) { return Vec3d(X0 + x, Y0 + y, -999.0); }
};

double terrainOpsHeight(const TerrainAPI& terrain, double x, double y, TerrainType type = TerrainType_Graded)
{
    Vec3d p = TerrainOpsModel::at(x, y);
    return terrain.fitElevation(p, type) ? p.z : NAN;
}

} // namespace

TEST(TerrainOperations, ElevationsComeFromTheModelsGridWhereItReaches)
{
    TerrainOpsModel model;
    ASSERT_TRUE(model.db) << model.error.toStdString();
    const TerrainAPI terrain;
    struct Case {
        double x, y;
        bool has;
    };
    for (const Case& c : {Case{0, 0, true}, Case{35, 72.5, true}, Case{100, 100, true}, Case{55.5, 3, true},
                          Case{-1, 50, false}, Case{50, 100.5, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        Vec3d p = TerrainOpsModel::at(c.x, c.y);
        ASSERT_EQ(terrain.fitElevation(p, TerrainType_Graded), c.has);
        if (c.has)
            EXPECT_NEAR(p.z, TerrainOpsModel::plane(c.x, c.y), 1e-9);
        else
            EXPECT_EQ(p.z, -999.0) << "left alone where there is no terrain";
    }

    // Sampling answers the points with terrain under them, in input order.
    SamplePointData samples, answer;
    for (const Vec3d& p : {TerrainOpsModel::at(10, 10), TerrainOpsModel::at(200, 10), TerrainOpsModel::at(90, 40)})
        samples.addPoint(p);
    samples.samples[2].station = 7.0;
    ASSERT_TRUE(terrain.sampleElevations(samples, answer, TerrainType_Graded));
    ASSERT_EQ(answer.size(), 2u);
    EXPECT_NEAR(answer.samples[0].point.z, TerrainOpsModel::plane(10, 10), 1e-9);
    EXPECT_NEAR(answer.samples[1].point.z, TerrainOpsModel::plane(90, 40), 1e-9);
    EXPECT_EQ(answer.samples[1].station, 7.0) << "a sample keeps what it carried";
    EXPECT_TRUE(answer.samples[1].isSet);

    // A lattice of the terrain over an area, in model coordinates.
    const BBox2d area(Vec2d(TileMeshModel::X0 + 20, TileMeshModel::Y0 + 30),
                      Vec2d(TileMeshModel::X0 + 40, TileMeshModel::Y0 + 40));
    const TerrainTileData tile = TerrainService::instance().terrainForExtents(area, TerrainType_Graded, nullptr);
    ASSERT_EQ(tile.columns, 21);
    ASSERT_EQ(tile.rows, 11);
    EXPECT_NEAR(tile.height(20, 10), TerrainOpsModel::plane(40, 40), 1e-9);

    // Without a model there is nothing to answer.
    TerrainAPI::setCurrentDbAndFolders(nullptr, L"", L"", L"");
    Vec3d p = TerrainOpsModel::at(50, 50);
    EXPECT_FALSE(terrain.fitElevation(p, TerrainType_Graded));
    EXPECT_FALSE(terrain.sampleElevations(samples, answer, TerrainType_Graded));
    EXPECT_TRUE(answer.empty());
    // A terrain bound to the model still answers.
    EXPECT_NEAR(terrainOpsHeight(TerrainAPI(model.db.get()), 50, 50), TerrainOpsModel::plane(50, 50), 1e-9);
}

TEST(TerrainOperations, GradingsAndCutOutsShapeTheTerrainUntilTheirOwnerRemovesThem)
{
    TerrainOpsModel model;
    ASSERT_TRUE(model.db) << model.error.toStdString();
    TerrainAPI terrain;
    const ObjectInfo bridge(7, 42), other(7, 43);

    // A level pad at 40 m, tied back to the ground with slopes of 1:2 within 10 m.
    const Grading pad(TileMeshModel::square(40, 40, 20, 40.0, true),
                      std::make_shared<FixedSlopeGrading>(10.0, 0.5, 0.5, GradingComponent::SlopeDirection3,
                                                          std::wstring(), std::wstring()));
    const std::wstring padName = terrain.addOperation(bridge, pad, L"a", L"b", L"c", -1);
    ASSERT_FALSE(padName.empty());
    const std::wstring holeName =
        terrain.addOperation(other, CutOut(TileMeshModel::square(80, 80, 10)), L"", L"", L"", -1);
    ASSERT_FALSE(holeName.empty());
    EXPECT_EQ(terrain.operationNames({bridge, 0, L"", BBox2d(), TerrainOperationType_Any}),
              std::vector<std::wstring>{padName});

    struct Case {
        double x, y, z; // NAN: no terrain
    };
    for (const Case& c : {Case{50, 50, 40.0},                       // on the pad
                          Case{64, 50, 38.0},                       // fill slope from the pad's edge
                          Case{75, 50, TerrainOpsModel::plane(75, 50)}, // beyond the grading limit
                          Case{85, 85, NAN}}) {                     // cut out
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        const double z = terrainOpsHeight(terrain, c.x, c.y);
        if (std::isnan(c.z))
            EXPECT_TRUE(std::isnan(z));
        else
            EXPECT_NEAR(z, c.z, 1e-9);
        // The surveyed terrain stays as it was.
        EXPECT_NEAR(terrainOpsHeight(terrain, c.x, c.y, TerrainType_Surveyed), TerrainOpsModel::plane(c.x, c.y), 1e-9);
    }
    const std::optional<BBox2d> extent =
        terrain.getTerrainOperationExtents({bridge, 1, padName, BBox2d(), TerrainOperationType_Grading});
    ASSERT_TRUE(extent.has_value());
    EXPECT_EQ(*extent, BBox2d(Vec2d(TileMeshModel::X0 + 30, TileMeshModel::Y0 + 30),
                              Vec2d(TileMeshModel::X0 + 70, TileMeshModel::Y0 + 70)));
    const std::optional<BBox2d> none =
        terrain.getTerrainOperationExtents({bridge, 0, L"", BBox2d(), TerrainOperationType_CutOut});
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty()) << "the bridge owns no cut-out";

    // The operations are part of the model's history like the owner's rows.
    ASSERT_TRUE(model.db->CommitChanges("Grade", 0));
    ASSERT_TRUE(terrain.removeOperations({bridge, 0, L"", BBox2d(), TerrainOperationType_Any}));
    EXPECT_TRUE(terrain.operationNames({bridge, 0, L"", BBox2d(), TerrainOperationType_Any}).empty());
    EXPECT_NEAR(terrainOpsHeight(terrain, 50, 50), TerrainOpsModel::plane(50, 50), 1e-9);
    EXPECT_TRUE(std::isnan(terrainOpsHeight(terrain, 85, 85))) << "another owner's operation stays";
    EXPECT_TRUE(terrain.removeOperations({bridge, 0, L"", BBox2d(), TerrainOperationType_Any}))
        << "nothing left to remove is no failure";
    ASSERT_TRUE(model.db->CommitChanges("Remove grading", 0));
    DiffStat diff;
    ASSERT_TRUE(model.db->UndoCommit(diff));
    EXPECT_NEAR(terrainOpsHeight(terrain, 50, 50), 40.0, 1e-9) << "undo brings the grading back";

    // A filter naming no owner matches nothing; nothing is filed without an owner or a footprint.
    EXPECT_TRUE(terrain.operationNames({ObjectInfo(), 0, L"", BBox2d(), TerrainOperationType_Any}).empty());
    EXPECT_TRUE(terrain.addOperation(ObjectInfo(), pad, L"", L"", L"", -1).empty());
    EXPECT_TRUE(terrain.addOperation(bridge, CutOut(GeometryBuffer()), L"", L"", L"", -1).empty());
}

TEST(TerrainOperations, AReadOnlyModelOrNoModelFilesNothing)
{
    TerrainOpsModel model;
    ASSERT_TRUE(model.db) << model.error.toStdString();
    const std::wstring path = model.db->FileName();
    const CutOut hole(TileMeshModel::square(10, 10, 5));
    ASSERT_FALSE(TerrainAPI().addOperation(ObjectInfo(3, 1), hole, L"", L"", L"", -1).empty());
    model.db->CommitChanges("Hole", 0);
    TerrainAPI::setCurrentDbAndFolders(nullptr, L"", L"", L"");
    EXPECT_TRUE(TerrainAPI().addOperation(ObjectInfo(3, 1), hole, L"", L"", L"", -1).empty());
    EXPECT_FALSE(TerrainAPI().removeOperations({ObjectInfo(3, 1), 0, L"", BBox2d(), TerrainOperationType_Any}));
    model.db.reset();

    QString error;
    std::unique_ptr<Database> readOnly = Database::Open(path, &error, Database::OpenMode::ReadOnly);
    ASSERT_TRUE(readOnly) << error.toStdString();
    TerrainAPI terrain(readOnly.get());
    EXPECT_TRUE(terrain.addOperation(ObjectInfo(3, 2), hole, L"", L"", L"", -1).empty());
    EXPECT_FALSE(terrain.removeOperations({ObjectInfo(3, 1), 0, L"", BBox2d(), TerrainOperationType_Any}));
    EXPECT_EQ(terrain.operationNames({ObjectInfo(3, 1), 0, L"", BBox2d(), TerrainOperationType_Any}).size(), 1u)
        << "what the model holds is still read";
}
