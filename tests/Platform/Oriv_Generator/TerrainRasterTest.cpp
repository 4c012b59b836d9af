// The ground from terrain raster files named by terrain surface rows (Uri,
// relative to the model's files folder), over real sample models: heights
// from GeoTIFF and ASCII grids, nodata filled, later rasters on top, another
// coordinate system, decimated reads; files that cannot or must not be read
// leave the ground as it was, with one warning each.

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Generator/TerrainRaster.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Services/Progress.h>

#include "common/LogCapture.h"
#include "common/TestSupport.h"
#include "common/TileMeshModel.h"

#include <gdal.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <thread>

using namespace kvon;

namespace {

constexpr double kRasterX0 = 500000.0, kRasterY0 = 5500000.0; // the sample models' origin

// The slope the rasters carry: a tenth of the way east, from 5.
double rasterTestSlope(double x)
{
    return (x - kRasterX0) / 10.0 + 5.0;
}

// A one-band Float32 GeoTIFF of `cols` x `rows` cells from its top-left
// corner, heights by `height` at the cell centres (NaN: nodata, -9999), in
// the system `code` (none when empty).
void rasterTestWriteTiff(const QString& path, double left, double top, double cellX, double cellY, int cols, int rows,
                         const std::wstring& code, const std::function<double(double, double)>& height)
{
    GDALAllRegister();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.toUtf8().constData(), cols, rows, 1, GDT_Float32,
                                 nullptr);
    ASSERT_TRUE(ds) << path.toStdString();
    double transform[6] = {left, cellX, 0.0, top, 0.0, -cellY};
    EXPECT_EQ(GDALSetGeoTransform(ds, transform), CE_None);
    if (!code.empty()) {
        EXPECT_EQ(GDALSetProjection(ds, ToUtf8(SRSCoordSys::Create(code)->GetWKT(1)).c_str()), CE_None);
    }
    GDALRasterBandH band = GDALGetRasterBand(ds, 1);
    EXPECT_EQ(GDALSetRasterNoDataValue(band, -9999.0), CE_None);
    std::vector<float> z(size_t(cols) * size_t(rows));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const double h = height(left + (i + 0.5) * cellX, top - (j + 0.5) * cellY);
            z[size_t(j) * size_t(cols) + size_t(i)] = std::isnan(h) ? -9999.0f : float(h);
        }
    EXPECT_EQ(GDALRasterIO(band, GF_Write, 0, 0, cols, rows, z.data(), cols, rows, GDT_Float32, 0, 0), CE_None);
    GDALClose(ds);
}

void rasterTestWriteText(const QString& path, const QByteArray& text)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A sample model (with its elevation grid when `grid`) and a terrain
// surface class whose rows name raster files.
struct RasterTestModel {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    ClassID surfaces = -1;
    SampleModelOptions options;

    explicit RasterTestModel(bool grid)
    {
        oriv::test::app();
        QString error;
        options.features = 395; // a 9 x 9 grid short of two
        options.size = 1200.0;
        const bool made = grid ? CreateSampleModel(dir.path(), QStringLiteral("Raster"), options, &error)
                               : CreateSampleModel(dir.path(), QStringLiteral("Raster"), &error);
        EXPECT_TRUE(made) << error.toStdString();
        db = Database::Open((dir.path() + QStringLiteral("/Raster.sqlite")).toStdWString(), &error);
        EXPECT_TRUE(db) << error.toStdString();
        if (db)
            surfaces = db->AddClass(L"TerrainSurface", TileMeshGenerator::ElevationGridType,
                                    {{CityObject::_Uri(), fdo::DataType_String}}, &error);
        EXPECT_GE(surfaces, 0) << error.toStdString();
    }

    QString files() const { return QString::fromStdWString(db->FilesPath()); }

    void addSurfaces(const std::vector<std::wstring>& uris)
    {
        for (const std::wstring& uri : uris) {
            CityObject row(db.get(), surfaces);
            row.set(CityObject::_Uri(), uri);
            EXPECT_GE(row.insert(), 0);
        }
        EXPECT_TRUE(db->CommitChanges("Terrain surfaces", 0));
    }
};

} // namespace

TEST(TileMeshGeneratorRaster, HeightsFromRastersLaterOnTop)
{
    RasterTestModel m(false); // features over 400 x 300 m, no elevation grid
    ASSERT_TRUE(m.db);
    // 200 x 160 m of 2 m cells on the slope, one cell nodata; a 50 m square
    // ASCII grid at 100 m over its east end, named later.
    const int nodataCol = 40, nodataRow = 30;
    rasterTestWriteTiff(m.files() + QStringLiteral("terrain/slope.tif"), kRasterX0 + 50, kRasterY0 + 250, 2, 2, 100, 80,
                        L"EPSG:32633", [&](double x, double y) {
                            const bool gap = std::abs(x - (kRasterX0 + 50 + 2 * nodataCol + 1)) < 0.5
                                             && std::abs(y - (kRasterY0 + 250 - 2 * nodataRow - 1)) < 0.5;
                            return gap ? NAN : rasterTestSlope(x);
                        });
    QByteArray asc = "ncols 10\nnrows 10\nxllcorner 500200\nyllcorner 5500150\ncellsize 5\nNODATA_value -9999\n";
    for (int j = 0; j < 10; ++j)
        asc += QByteArray("100 ").repeated(10) + "\n";
    rasterTestWriteText(m.files() + QStringLiteral("terrain/plateau.asc"), asc);
    m.addSurfaces({L"terrain/slope.tif", L"terrain\\plateau.asc"});

    oriv::test::LogCapture log(Log::Warning);
    TileMeshGenerator generator(m.db.get());
    struct Case {
        const char* what;
        double x, y, z;
    } cases[] = {
        {"on the slope", 100, 120, rasterTestSlope(kRasterX0 + 100)},
        {"on the slope, off the cells' centres", 190.7, 240.2, rasterTestSlope(kRasterX0 + 190.7)},
        {"the nodata cell, from its column", 50 + 2 * nodataCol + 1, 250 - 2 * nodataRow - 1,
         rasterTestSlope(kRasterX0 + 50 + 2 * nodataCol + 1)},
        {"beside the later raster", 197, 175, rasterTestSlope(kRasterX0 + 197)},
        {"the later raster on top", 225, 175, 100.0},
        {"outside every raster", 10, 10, 0.0},
        {"outside every raster, far corner", 350, 280, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(generator.groundElevation(kRasterX0 + c.x, kRasterY0 + c.y), c.z, 1e-4) << c.what;

    // The ground mesh follows the rasters: its vertices inside the slope's
    // cells lie on the slope.
    size_t onSlope = 0;
    oriv::test::TileMeshModel::forEachMesh(
        m.db.get(), generator, [&](const TileSetInfo& set, const TileCoords&, const SceneMesh& mesh) {
            if (!set.isGround())
                return;
            for (size_t t = 0; t < mesh.triangleCount(); ++t) {
                if (mesh.triangleObject(t) != ObjectInfo())
                    continue;
                for (int k = 0; k < 3; ++k) {
                    const Vec3d p = mesh.position(mesh.indices[3 * t + k]);
                    if (p.x > kRasterX0 + 52 && p.x < kRasterX0 + 198 && p.y > kRasterY0 + 92 && p.y < kRasterY0 + 248) {
                        ++onSlope;
                        EXPECT_NEAR(p.z, rasterTestSlope(p.x), 1e-3) << p.x << " " << p.y;
                    }
                }
            }
        });
    EXPECT_GT(onSlope, 1000u);
    // The sample's point-cloud row names no LAS file: only that may warn.
    EXPECT_EQ(log.count(Log::Warning, L"Terrain raster"), 0u);

    // Generation runs on several threads at once: each generator reads its
    // rasters once, whichever thread asks first, and all see the same ground.
    oriv::test::LogCapture reads(Log::Debug);
    std::vector<double> seen(8, NAN);
    {
        TileMeshGenerator first(m.db.get()), second(m.db.get());
        std::vector<std::thread> threads;
        for (size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&, i] {
                seen[i] = (i % 2 ? first : second).groundElevation(kRasterX0 + 100, kRasterY0 + 120);
            });
        for (std::thread& t : threads)
            t.join();
    }
    for (double z : seen)
        EXPECT_NEAR(z, rasterTestSlope(kRasterX0 + 100), 1e-4);
    EXPECT_EQ(reads.count(Log::Debug, L"\"terrain/slope.tif\" read"), 2u);
}

TEST(TileMeshGeneratorRaster, OtherCoordinateSystemAndDecimatedReads)
{
    RasterTestModel m(false);
    ASSERT_TRUE(m.db);
    // Longitude and latitude over the middle of the model, heights rising
    // to the north-east in degrees.
    const auto toLL = SRSTransform::Create(m.db->GetCoordinateSystem(), SRSCoordSys::LL84());
    ASSERT_TRUE(toLL);
    Vec2d lowLeft(kRasterX0 + 40, kRasterY0 + 40), upRight(kRasterX0 + 260, kRasterY0 + 260);
    ASSERT_TRUE(toLL->Transform(lowLeft));
    ASSERT_TRUE(toLL->Transform(upRight));
    const double cell = 0.00002;
    const int cols = int((upRight.x - lowLeft.x) / cell), rows = int((upRight.y - lowLeft.y) / cell);
    const auto degrees = [&](double lon, double lat) { return (lon - lowLeft.x) * 10000 + (lat - lowLeft.y) * 5000 + 5; };
    rasterTestWriteTiff(m.files() + QStringLiteral("ll.tif"), lowLeft.x, lowLeft.y + rows * cell, cell, cell, cols, rows,
                        L"EPSG:4326", degrees);
    // A strip of 3000 cells of 10 cm: far finer than the ground may be, so
    // it is read every few cells and still follows the slope.
    rasterTestWriteTiff(m.files() + QStringLiteral("fine.tif"), kRasterX0 + 50, kRasterY0 + 290, 0.1, 0.1, 3000, 40,
                        L"EPSG:32633", [](double x, double) { return rasterTestSlope(x); });
    m.addSurfaces({L"ll.tif", L"fine.tif"});

    oriv::test::LogCapture log(Log::Warning);
    TileMeshGenerator generator(m.db.get());
    for (const Vec2d& at : {Vec2d(80, 90), Vec2d(150, 150), Vec2d(231.3, 207.9)}) {
        Vec2d ll(kRasterX0 + at.x, kRasterY0 + at.y);
        ASSERT_TRUE(toLL->Transform(ll));
        EXPECT_NEAR(generator.groundElevation(kRasterX0 + at.x, kRasterY0 + at.y), degrees(ll.x, ll.y), 1e-3)
            << at.x << " " << at.y;
    }
    for (const double x : {60.0, 123.45, 300.02, 345.0})
        EXPECT_NEAR(generator.groundElevation(kRasterX0 + x, kRasterY0 + 288), rasterTestSlope(kRasterX0 + x), 1e-3) << x;
    EXPECT_EQ(log.count(), 0u);
}

// The ground is built anew after every edit; a raster is read from the disk
// again only when its file changed, and its reading stops when the work that
// needs it is cancelled (the ground then goes without it, with a warning).
TEST(TileMeshGeneratorRaster, EditsReuseTheReadRasterAndAReadStopsWhenCancelled)
{
    RasterTestModel m(false);
    ASSERT_TRUE(m.db);
    const QString path = m.files() + QStringLiteral("terrain/slope.tif");
    const auto write = [&](double raise) {
        rasterTestWriteTiff(path, kRasterX0 + 50, kRasterY0 + 250, 2, 2, 100, 80, L"EPSG:32633",
                            [&](double x, double) { return rasterTestSlope(x) + raise; });
    };
    write(0.0);
    m.addSurfaces({L"terrain/slope.tif"});
    const double x = kRasterX0 + 100, y = kRasterY0 + 120;

    oriv::test::LogCapture log(Log::Debug);
    const auto reads = [&] { return log.count(Log::Debug, L"\"terrain/slope.tif\" read for the ground"); };
    TileMeshGenerator generator(m.db.get());
    EXPECT_NEAR(generator.groundElevation(x, y), rasterTestSlope(x), 1e-4);
    EXPECT_EQ(reads(), 1u);
    for (int edit = 0; edit < 3; ++edit) {
        generator.modelChanged();
        EXPECT_NEAR(generator.groundElevation(x, y), rasterTestSlope(x), 1e-4);
    }
    EXPECT_EQ(reads(), 1u) << "an edit that leaves the raster alone reads it again";

    write(40.0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    generator.modelChanged();
    EXPECT_NEAR(generator.groundElevation(x, y), rasterTestSlope(x) + 40.0, 1e-4) << "the changed file is read";
    EXPECT_EQ(reads(), 2u);

    {
        // Work that was cancelled: the raster's reading, nested under it, stops.
        Progress work(L"Importing", 1, true, true);
        work.cancel();
        write(80.0);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime));
        file.close();
        generator.modelChanged();
        EXPECT_NEAR(generator.groundElevation(x, y), 0.0, 1e-4) << "the ground goes without the raster";
        EXPECT_EQ(log.count(Log::Warning, L"its reading was cancelled"), 1u);
    }
    generator.modelChanged();
    EXPECT_NEAR(generator.groundElevation(x, y), rasterTestSlope(x) + 80.0, 1e-4) << "read once the work is gone";
}

TEST(TileMeshGeneratorRaster, UnreadableOrOutsideFilesLeaveTheGround)
{
    RasterTestModel m(true);
    ASSERT_TRUE(m.db);
    // A raster over the whole model, beside its files folder: read, it would
    // change every height.
    const QString outside = m.dir.path() + QStringLiteral("/outside.tif");
    rasterTestWriteTiff(outside, kRasterX0 - 100, kRasterY0 + 1300, 20, 20, 70, 70, L"EPSG:32633",
                        [](double x, double) { return rasterTestSlope(x) + 500; });
    rasterTestWriteText(m.files() + QStringLiteral("notes.tif"), "not a raster\n");
    rasterTestWriteText(m.files() + QStringLiteral("linked.vrt"),
                        "<VRTDataset rasterXSize=\"70\" rasterYSize=\"70\">"
                        "<GeoTransform>499900, 20, 0, 5501300, 0, -20</GeoTransform>"
                        "<VRTRasterBand dataType=\"Float32\" band=\"1\"><SimpleSource>"
                        "<SourceFilename relativeToVRT=\"0\">"
                            + outside.toUtf8()
                            + "</SourceFilename><SourceBand>1</SourceBand></SimpleSource>"
                              "</VRTRasterBand></VRTDataset>");

    const std::vector<Vec2d> points = {Vec2d(100, 100), Vec2d(600, 650), Vec2d(1100, 300), Vec2d(-50, 1250)};
    std::vector<double> before;
    {
        TileMeshGenerator generator(m.db.get());
        for (const Vec2d& p : points)
            before.push_back(generator.groundElevation(kRasterX0 + p.x, kRasterY0 + p.y));
    }
    const std::vector<std::wstring> uris = {L"../outside.tif", outside.toStdWString(), L"missing.tif", L"notes.tif",
                                            L"linked.vrt"};
    m.addSurfaces(uris);

    oriv::test::LogCapture log(Log::Warning);
    TileMeshGenerator generator(m.db.get());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(generator.groundElevation(kRasterX0 + points[i].x, kRasterY0 + points[i].y), before[i]) << i;
    oriv::test::TileMeshModel::forEachMesh(m.db.get(), generator, [](const TileSetInfo&, const TileCoords&, const SceneMesh&) {});
    for (const std::wstring& uri : uris)
        EXPECT_EQ(log.count(Log::Warning, L"\"" + uri + L"\""), 1u) << ToUtf8(uri);
    EXPECT_EQ(log.count(), uris.size());
}

// Headers claiming more cells than their files can hold, or more than any
// terrain raster may have, are refused at the open before a cell is read: a
// 100-byte ASCII grid claiming 100,000 x 100,000 cells kept GDAL's line
// scan busy for minutes.
TEST(TileMeshGeneratorRaster, ClaimedSizesBeyondTheFileOrTheCapAreRefusedAtTheOpen)
{
    QTemporaryDir dir;
    const QString hugeAsc = dir.filePath(QStringLiteral("huge.asc"));
    rasterTestWriteText(hugeAsc, "ncols 60000\nnrows 60000\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n4 5 6\n");
    // Raw 16-bit cells behind an ESRI header: 3000 x 3000 claimed, 4 stored.
    const QString rawBil = dir.filePath(QStringLiteral("short.bil"));
    rasterTestWriteText(rawBil, QByteArray(8, '\1'));
    rasterTestWriteText(dir.filePath(QStringLiteral("short.hdr")),
                        "nrows 3000\nncols 3000\nnbands 1\nnbits 16\npixeltype signedint\nbyteorder I\n"
                        "ulxmap 0.5\nulymap 2999.5\nxdim 1\nydim 1\n");
    // A sparse GeoTIFF is small whatever its size: only the cap stops it.
    const QString sparse = dir.filePath(QStringLiteral("sparse.tif"));
    {
        GDALAllRegister();
        const char* options[] = {"SPARSE_OK=TRUE", "TILED=YES", "BIGTIFF=YES", nullptr};
        GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), sparse.toUtf8().constData(), 70000, 70000, 1,
                                     GDT_Float32, const_cast<char**>(options));
        ASSERT_TRUE(ds);
        double transform[6] = {0, 1, 0, 70000, 0, -1};
        EXPECT_EQ(GDALSetGeoTransform(ds, transform), CE_None);
        GDALClose(ds);
    }
    // Within both: a small grid opens.
    const QString small = dir.filePath(QStringLiteral("small.asc"));
    rasterTestWriteText(small, "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n4 5 6\n");

    const std::vector<std::pair<QString, std::wstring>> cases = {
        {hugeAsc, L"the raster claims 60000 x 60000 cells but its files hold only "},
        {rawBil, L"the raster claims 3000 x 3000 cells but its files hold only "},
        {sparse, L"the raster claims 70000 x 70000 cells, more than the 4294967296 a terrain raster may have"},
        {small, L""},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path.toStdString());
        TerrainRaster raster;
        std::wstring error;
        const bool opened = raster.open(path.toStdWString(), nullptr, error);
        EXPECT_EQ(opened, message.empty()) << ToUtf8(error);
        if (!message.empty()) {
            EXPECT_NE(error.find(message), std::wstring::npos) << ToUtf8(error);
        } else {
            EXPECT_TRUE(raster.read(raster.extent(), 1.0, error)) << ToUtf8(error);
            double z = 0.0;
            EXPECT_TRUE(raster.elevation(1.5, 0.5, z));
            EXPECT_TRUE(z >= 1.0 && z <= 6.0) << z;
        }
    }
}
