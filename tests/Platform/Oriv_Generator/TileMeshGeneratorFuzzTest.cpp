// Geometry blobs as a model may hold them (the store reads any GeoPackage
// geometry it accepts), turned into tile meshes: no crash, hang or
// sanitizer report, and every mesh made is whole.

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Generator/TileMeshGenerator.h>

#include "common/FuzzLoop.h"
#include "common/TestSupport.h"
#include "common/TileMeshModel.h"

#include <gtest/gtest.h>

using namespace kvon;
using oriv::test::TileMeshModel;

// Feeds mutated geometry blobs through the table and the mesh generator and requires every mesh to
// be valid. One row is stored with sound geometry; each run then overwrites its blob, saves it and
// generates the same tiles again. The seeds cover polygons, lines and points.
TEST(TileMeshGeneratorFuzz, GeometryBlobs)
{
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    // Roof heights and widths, so prisms and ribbons are made from what is read.
    const ClassID things = m.addClass(L"Thing", 208, {{L"RoofHeight", fdo::DataType_Double}, {L"Width", fdo::DataType_Double}});
    ASSERT_GE(things, 0) << m.error.toStdString();

    std::vector<QByteArray> seeds;
    // Saves the geometry as the bytes a row would hold, so mutation starts from blobs with a sound
    // structure.
    const auto seed = [&](const GeometryBuffer& g) {
        const std::vector<uint8_t> blob = g.SaveToDaz();
        seeds.emplace_back(reinterpret_cast<const char*>(blob.data()), int(blob.size()));
    };
    GeometryBuffer holed = TileMeshModel::square(0, 0, 40);
    // A second ring inside the square, a triangle, gives the mutations a polygon with a hole to
    // start from.
    holed.MoveTo(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 10);
    holed.LineTo(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 20);
    holed.LineTo(TileMeshModel::X0 + 20, TileMeshModel::Y0 + 20);
    holed.Close();
    seed(holed);
    seed(TileMeshModel::square(50, 50, 10, 3.0, true));
    GeometryBuffer line(3, GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(GeometryBuffer::GT_MultiLineString);
    line.MoveTo(TileMeshModel::X0, TileMeshModel::Y0, 1);
    line.LineTo(TileMeshModel::X0 + 30, TileMeshModel::Y0 + 5, 2);
    line.NewGeometry();
    line.MoveTo(TileMeshModel::X0 + 60, TileMeshModel::Y0 + 60, 1);
    // Both ends are the same point, so this part has no direction from which a ribbon's sides
    // could be taken.
    line.LineTo(TileMeshModel::X0 + 60, TileMeshModel::Y0 + 60, 1); // no length
    seed(line);
    GeometryBuffer points(2, GeometryBuffer::Dim_XY, false);
    points.SetGeometryType(GeometryBuffer::GT_MultiPoint);
    points.MoveTo(TileMeshModel::X0 + 5, TileMeshModel::Y0 + 5);
    points.MoveTo(TileMeshModel::X0 + 70, TileMeshModel::Y0 + 70);
    seed(points);

    const int64_t id = m.add(things, holed, [](CityObject& r) {
        r.set(L"RoofHeight", 9.0);
        r.set(L"Width", 2.0);
    });
    ASSERT_GT(id, 0);
    TileMeshGenerator generator(m.db.get());
    // Built by hand without a tile cache, as the meshes are taken straight from the generator.
    const TileSetInfo set(int64_t(things) + 1, L"Thing", {short(things)}, false, nullptr);
    // Worked out once from the sound geometry and reused for every blob, so the number of tiles
    // meshed per run stays fixed.
    const std::vector<TileCoords> tiles = generator.tiles(set);
    ASSERT_FALSE(tiles.empty());

    oriv::test::FuzzOptions options;
    options.dictionary = {QByteArray("GP"), QByteArray("\x01\x03\x00\x00\x00", 5), QByteArray("\x01\xe9\x03\x00\x00", 5),
                          QByteArray("\x01\x02\x00\x00\x00", 5), QByteArray("\x01\x06\x00\x00\x00", 5),
                          QByteArray("\x00\x00\x00\x00\x00\x00\xf0\x7f", 8), QByteArray("\xff\xff\xff\x7f", 4)};
    options.maxSize = 4096;
    oriv::test::fuzzLoop(
        "tile-mesh-geometry",
        seeds,
        [&](const QByteArray& blob) {
            DatabaseTable table(m.db.get(), things);
            // Loads the row again each run, so the two attribute values stay with it and only the
            // geometry changes.
            if (!table.queryID(id))
                return;
            table.setGeometry(blob);
            // The store may refuse a blob; there is then nothing new to mesh, and the run ends.
            if (!table.update())
                return;
            // The result is dropped on purpose: the call exercises tile selection on the mutated
            // geometry, whose extent may lie anywhere, while the loop below keeps to the fixed
            // tiles.
            generator.tiles(set);
            for (const TileCoords& tile : tiles)
                for (const auto& mesh : generator.generateTile(set, tile))
                    if (!mesh->isValid())
                        ADD_FAILURE() << "a broken mesh";
        },
        options);
}
