// The time to grade a 5 km design road's corridor into the ground after an
// edit and make the ground tiles again, on a 5.2 km grid of points (run by
// hand, in the release build):
//   build/tests/Oriv_TransportationModel_tests --gtest_also_run_disabled_tests
//   --gtest_filter='*DISABLED_AFiveKilometreCorridor*'

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/HorizGeomInfo.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_TransportationModel/RoadSideGradings.h>
#include <Oriv_TransportationModel/RoadZones.h>
#include <Oriv_Visualization/SceneMesh.h>

#include "common/TileMeshModel.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace roadcorridorbenchmarktest {

using oriv::test::TileMeshModel;

// Times three phases apart: making the gradings, filing and committing them, and generating the
// tiles. The times are only printed, with no limit asserted, so a slow run still passes; the
// assertions only catch a run whose setup, filing or gradings failed.
TEST(RoadCorridorBenchmark, DISABLED_AFiveKilometreCorridor)
{
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    // Heights over local x and y, rising 5 % towards +y with a 3 m wave along x. At the road's
    // bend (2600, 2900) that is 100 + 15 + 3 sin 6.5, about 115.6 m, so the level road at 100 m
    // lies deep in cut there.
    const auto ground = [](double x, double y) { return 100.0 + 0.05 * (y - 2600.0) + 3.0 * std::sin(x / 400.0); };
    m.addElevationGrid(ground, 52, 100.0);
    const kvon::ClassID roads = m.addClass(L"Road", kvon::ClassType_Road, {{L"Width", fdo::DataType_Double}});
    kvon::GeometryBuffer line(3, kvon::GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.MoveTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 2600, 100.0);
    line.LineTo(TileMeshModel::X0 + 2600, TileMeshModel::Y0 + 2900, 100.0);
    line.LineTo(TileMeshModel::X0 + 5100, TileMeshModel::Y0 + 2600, 100.0);
    const int64_t road = m.add(roads, line, [](kvon::CityObject& row) { row.set(L"Width", 7.0); });
    ASSERT_GT(road, 0);
    ASSERT_TRUE(m.db->CommitChanges("Road", 0));

    auto geometry = std::make_shared<kvon::DesignGeometryDef>();
    // The alignment's points are offsets from this point and must trace the row's line: 100 + 2500
    // = 2600 and 2600 + 300 = 2900 at the bend.
    geometry->setReferencePoint(kvon::Vec3d(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 2600, 0.0), nullptr);
    geometry->getConstraintManager()->horizontal() =
        kvon::DesignGeom::HAlignment({{0.0, 0.0}, {2500.0, 300.0}, {5000.0, 0.0}});
    // The two legs are each sqrt(2500^2 + 300^2), about 2517.9 m, so the road is some 5036 m long;
    // a profile to 5100 covers all its stations.
    geometry->getConstraintManager()->vertical() = kvon::DesignGeom::VProfile({{0.0, 100.0, 0.0}, {5100.0, 100.0, 0.0}});
    kvon::RoadZones::Defaults defaults;
    defaults.grading = kvon::Dom::FromJson(R"({"gradingComponent": {"type": 3, "gradingLimit": 30,
        "cutSlope": 0.5, "fillSlope": 0.5, "direction": 3}})");
    const kvon::RoadZones zones(geometry, std::make_shared<kvon::HorizGeomInfo>(geometry), defaults);

    QElapsedTimer timer;
    // Setup and its commit stay outside the clock. Each restart() below returns the phase's time
    // and starts the next from zero.
    timer.start();
    const kvon::TileMeshGenerator surveyed(m.db.get());
    const auto made = kvon::RoadSideGradings::Make(*geometry, 7.0, &zones, [&](double x, double y, double& z) {
        return surveyed.surveyedElevation(x, y, z);
    });
    const qint64 graded = timer.restart();
    kvon::TerrainAPI terrain(m.db.get());
    // An empty name from addOperation means the grading was not filed, which ends the test. The
    // side's part id keeps the gradings of the one road apart.
    for (const auto& g : made)
        ASSERT_FALSE(terrain.addOperation(kvon::ObjectInfo(kvon::ClassFeatureID(roads, road), g.part), *g.grading,
                                          std::wstring(), std::wstring(), std::wstring(), -1)
                         .empty());
    ASSERT_TRUE(m.db->CommitChanges("Gradings", 0));
    const qint64 filed = timer.restart();

    // The ground tiles the corridor meets, made again as after the edit.
    const kvon::TileMeshGenerator generator(m.db.get());
    // Built after the commit, within the timed phase, so its construction counts too.
    size_t tiles = 0, triangles = 0;
    for (const kvon::Layer& layer : kvon::Layer::GetLayers(m.db.get())) {
        const kvon::TileSetInfo set(layer.getID(), layer.getName(), layer.getClassIDs(), layer.isGround(), nullptr);
        for (const kvon::TileCoords& tile : generator.tiles(set)) {
            ++tiles;
            for (const auto& mesh : generator.generateTile(set, tile))
                triangles += mesh->indices.size() / 3;
        }
    }
    const qint64 tiled = timer.elapsed();
    std::printf("5 km corridor: %zu gradings made in %lld ms, filed in %lld ms; %zu tiles, %zu triangles in %lld ms\n",
                made.size(), static_cast<long long>(graded), static_cast<long long>(filed), tiles, triangles,
                static_cast<long long>(tiled));
    // With no gradings the filing loop would pass without doing anything, and the printed times
    // would measure nothing.
    EXPECT_FALSE(made.empty());
}

} // namespace roadcorridorbenchmarktest
