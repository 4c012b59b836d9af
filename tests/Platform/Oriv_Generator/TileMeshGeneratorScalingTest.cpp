// What one tile of the tile mesh generator costs as the model grows: a tile
// reads the rows that meet it, not its class's whole table (bytes read from
// the model file counted, not time).

#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

using namespace kvon;

namespace {

// Bytes this process has read through read calls so far (SQLite reads its
// pages so).
uint64_t tileMeshScalingReadBytes()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toULongLong();
    return 0;
}

struct TileMeshScalingRun {
    uint64_t bytes = 0;
    size_t triangles = 0;
};

// The sample model of `features` over a square of `size` metres (the same
// density for n over a side s and 4n over 2s); the buildings' tile holding a
// point 400 m into the model from its corner, generated on a fresh
// connection.
TileMeshScalingRun tileMeshScalingCornerTile(int features, double size)
{
    TileMeshScalingRun run;
    QTemporaryDir dir;
    SampleModelOptions options;
    options.features = features;
    options.size = size;
    QString error;
    EXPECT_TRUE(CreateSampleModel(dir.path(), QStringLiteral("Scale"), options, &error)) << error.toStdString();
    const std::wstring path = (dir.path() + QStringLiteral("/Scale.sqlite")).toStdWString();
    std::unique_ptr<Database> db = Database::Open(path, &error);
    EXPECT_TRUE(db) << error.toStdString();
    if (!db)
        return run;
    // Tiles of about 600 m whatever the model's size.
    TileMeshGenerator generator(db.get(), 15);
    for (const Layer& layer : Layer::GetLayers(db.get())) {
        if (layer.getName() != L"Building")
            continue;
        const TileSetInfo set(layer.getID(), layer.getName(), layer.getClassIDs(), false, nullptr);
        const std::vector<TileCoords> tiles = generator.tiles(set); // reads the ground and the extents
        EXPECT_GT(tiles.size(), 1u);
        BBox2d point(Vec2d(options.originX + 400.0, options.originY + 400.0),
                     Vec2d(options.originX + 400.0, options.originY + 400.0));
        const auto toLL = SRSTransform::Create(db->GetCoordinateSystem(), SRSCoordSys::LL84());
        EXPECT_TRUE(toLL && toLL->Transform(point));
        const auto tile = std::find_if(tiles.begin(), tiles.end(),
                                       [&](const TileCoords& t) { return t.llRegion().contains(point.min); });
        EXPECT_NE(tile, tiles.end());
        if (tile == tiles.end())
            return run;
        // The pages read so far stay out of the count.
        Database::CloseAllFreeConnections(path.c_str());
        const uint64_t before = tileMeshScalingReadBytes();
        for (const auto& mesh : generator.generateTile(set, *tile))
            run.triangles += mesh->triangleCount();
        run.bytes = tileMeshScalingReadBytes() - before;
    }
    return run;
}

} // namespace

TEST(TileMeshGeneratorScalingTest, ATileReadsTheRowsThatMeetItNotTheWholeTable)
{
    const TileMeshScalingRun small = tileMeshScalingCornerTile(4000, 1500.0);
    const TileMeshScalingRun large = tileMeshScalingCornerTile(16000, 3000.0);
    // Both corner tiles draw buildings, about as many.
    EXPECT_GT(small.triangles, 0u);
    EXPECT_GT(large.triangles, 0u);
    EXPECT_GT(small.bytes, 0u);
    // A scan of the table reads four times as much for the larger model.
    EXPECT_LT(large.bytes, 2 * small.bytes) << small.bytes << " bytes read for n, " << large.bytes << " for 4n";
}
