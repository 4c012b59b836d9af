// The GIS exchange of the watershed work on real files: Shapefiles written
// and read back with GDAL, a rewrite that fails leaving the old set, folder
// creation stamps, data sources imported into the sample model with unique
// names, bad files refused before they reach the model, the ground exported
// as a GeoTIFF, and the stream network files (outlet extension, main
// channel, zero-length links, crossings).

#include <WaterAndUtility/WaterCore/Settings/DrainageAnalysisSettings.h>
#include <WaterAndUtility/WaterCore/Utils/DataExchangeUtils.h>
#include <WaterAndUtility/WaterCore/Utils/WaterCoreUtils.h>

#include "../ShippedLibraryModel.h"
#include "ShapefileBytes.h"

#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Geo/LL2GeocentricTf.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/Progress.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gdal.h>
#include <ogr_api.h>

#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using kvon::Vec2d;
using kvon::Vec3d;
using Exchange = kvon::DataExchangeUtils;

// QTemporaryDir::filePath only joins the texts and makes nothing on disk, so a name such as
// new/outlets.shp points into a folder that does not exist yet.
std::wstring gisPath(const QTemporaryDir& dir, const QString& name)
{
    return dir.filePath(name).toStdWString();
}

// One row of a Shapefile with its geometry flattened to x and y. A feature without geometry keeps
// an empty vertices list, so check the size before taking front().
struct ShapeFeature {
    std::map<std::string, double> fields;
    std::vector<Vec2d> vertices;
};

// Every feature of a Shapefile through GDAL itself, fields as numbers.
std::vector<ShapeFeature> readWithGdal(const std::wstring& path)
{
    // Registering again is harmless, so each helper that opens or creates a file does it itself
    // and no test depends on another having run first.
    GDALAllRegister();
    std::vector<ShapeFeature> features;
    GDALDatasetH ds = GDALOpenEx(QFile::encodeName(QString::fromStdWString(path)).constData(), GDAL_OF_VECTOR, nullptr,
                                 nullptr, nullptr);
    // A file that does not open gives the same empty list as one without features, so callers see
    // it as a wrong count and not as a crash.
    if (!ds)
        return features;
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    OGR_L_ResetReading(layer);
    // OGR hands over ownership of each feature it returns here, so the loop must destroy it after
    // copying out what it needs.
    while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
        ShapeFeature feature;
        for (int i = 0; i < OGR_F_GetFieldCount(f); ++i)
            feature.fields[OGR_Fld_GetNameRef(OGR_F_GetFieldDefnRef(f, i))] = OGR_F_GetFieldAsDouble(f, i);
        // The geometry still belongs to the feature. Its coordinates are therefore copied before
        // OGR_F_Destroy, which would leave g dangling.
        if (OGRGeometryH g = OGR_F_GetGeometryRef(f))
            for (int i = 0; i < std::max(1, OGR_G_GetPointCount(g)); ++i)
                feature.vertices.emplace_back(OGR_G_GetX(g, i), OGR_G_GetY(g, i));
        features.push_back(feature);
        OGR_F_Destroy(f);
    }
    GDALClose(ds);
    return features;
}

// One row of a stream network. The tests fill it by position, so the member order is a contract:
// {7, {...}, 50.3, -1, -1, -1, 0, 3, 5} means link 7, length 50.3, no neighbours, node 0, order 3
// and magnitude 5. A member inserted in the middle would silently shift the values after it.
struct StreamLinkFixture {
    int linkNo;
    std::vector<Vec2d> vertices; // downstream end first
    double length;
    // A value of -1 stands for no neighbouring link, as on the last link of the network, which has
    // nothing downstream.
    int downstream = -1;
    int upstream1 = -1, upstream2 = -1;
    int nodeId = 1;
    int order = 1, magnitude = 1;
    // Tests that need a link to be the outlet set doutEnd to 0 by hand, because the default is 1.
    double doutStart = 0.0, doutEnd = 1.0;
};

// A stream network Shapefile as the watershed tools write it.
void writeStreams(const std::wstring& path, const std::vector<StreamLinkFixture>& links)
{
    // The length field is taken from the fixture and not computed from the vertices, so a test can
    // write a link whose stated length disagrees with its shape.
    GDALAllRegister();
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"),
                                 QFile::encodeName(QString::fromStdWString(path)).constData(), 0, 0, 0, GDT_Unknown,
                                 nullptr);
    // A fatal assertion in a helper returns from the helper only; the calling test goes on unless
    // it wraps the call in ASSERT_NO_FATAL_FAILURE. This also forces the helper to return void.
    ASSERT_TRUE(ds);
    // No spatial reference is passed, so GDAL writes no .prj. Tests that need a coordinate system
    // put their own .prj beside the file afterwards.
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "streams", nullptr, wkbLineString, nullptr);
    // The fields are created in the order that the indexes below rely on: these seven integers
    // become 0 to 6, and the three reals that follow become 7 to 9.
    for (const char* name : {"LINKNO", "DSLINKNO", "USLINKNO1", "USLINKNO2", "DSNODEID", "Order", "Magnitude"}) {
        OGRFieldDefnH field = OGR_Fld_Create(name, OFTInteger);
        OGR_L_CreateField(layer, field, TRUE);
        OGR_Fld_Destroy(field);
    }
    for (const char* name : {"Length", "DOUT_START", "DOUT_END"}) {
        OGRFieldDefnH field = OGR_Fld_Create(name, OFTReal);
        // Six decimals are kept in the table, so a length of 50.3 is stored as 50.300000.
        OGR_Fld_SetWidth(field, 20);
        OGR_Fld_SetPrecision(field, 6);
        OGR_L_CreateField(layer, field, TRUE);
        OGR_Fld_Destroy(field);
    }
    for (const StreamLinkFixture& link : links) {
        OGRFeatureH f = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        // The order must match the integer field names above, since the values are set by index
        // and not by name.
        const int ints[] = {link.linkNo, link.downstream, link.upstream1, link.upstream2,
                            link.nodeId, link.order,      link.magnitude};
        for (int i = 0; i < 7; ++i)
            OGR_F_SetFieldInteger(f, i, ints[i]);
        OGR_F_SetFieldDouble(f, 7, link.length);
        OGR_F_SetFieldDouble(f, 8, link.doutStart);
        OGR_F_SetFieldDouble(f, 9, link.doutEnd);
        OGRGeometryH g = OGR_G_CreateGeometry(wkbLineString);
        for (const Vec2d& v : link.vertices)
            OGR_G_AddPoint_2D(g, v.x, v.y);
        // This passes ownership of the geometry to the feature, so g must not be destroyed
        // separately; destroying the feature frees both.
        OGR_F_SetGeometryDirectly(f, g);
        ASSERT_EQ(OGR_L_CreateFeature(layer, f), OGRERR_NONE);
        OGR_F_Destroy(f);
    }
    // Closing flushes the .shp, .shx and .dbf to disk. A reader that opened them before this could
    // find them incomplete.
    GDALClose(ds);
}

void writeText(const std::wstring& path, const QByteArray& text)
{
    // WriteOnly truncates a file that is already there, which lets a test replace the same text
    // file several times. The folder must exist, and the destructor flushes and closes the file.
    QFile file(QString::fromStdWString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(GisShapefileExport, PointsComeBackInOrderWithTheirIdsInAFolderMadeForThem)
{
    QTemporaryDir dir;
    // The folder "new" has not been made, so the export has to create it before it can write.
    const std::wstring path = gisPath(dir, QStringLiteral("new/outlets.shp"));
    ASSERT_TRUE(Exchange::ExportPoints2Shpfile({Vec2d(1, 2), Vec2d(3, 4), Vec2d(5, 6)}, path));
    const auto three = readWithGdal(path);
    ASSERT_EQ(three.size(), 3u);
    // Point i was given as (1 + 2i, 2 + 2i), so i = 2 must read back as (5, 6). The Id counts from
    // 0 in the order of the input.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(three[i].fields.at("Id"), double(i));
        EXPECT_EQ(three[i].vertices.front().x, 1.0 + 2 * i);
        EXPECT_EQ(three[i].vertices.front().y, 2.0 + 2 * i);
    }
    // The same list is passed twice. It is empty for the first call and holds three points for the
    // second, which must then fail.
    std::vector<Vec3d> read;
    ASSERT_TRUE(Exchange::GetPointsFromShapefile(read, path));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2].x, 5.0);
    EXPECT_FALSE(Exchange::GetPointsFromShapefile(read, path)) << "a list that is not empty is refused";

    // More points than a 16-bit id holds.
    std::vector<Vec2d> many;
    for (int i = 0; i < 40000; ++i)
        many.emplace_back(i, -i);
    // The path is the one used above, so this also replaces a set of 3 points with one of 40000.
    ASSERT_TRUE(Exchange::ExportPoints2Shpfile(many, path));
    const auto all = readWithGdal(path);
    ASSERT_EQ(all.size(), 40000u);
    // Id 39999 kept in a signed 16-bit number would come back as 39999 - 65536 = -25537.
    EXPECT_EQ(all.back().fields.at("Id"), 39999.0);

    EXPECT_FALSE(Exchange::ExportPoints2Shpfile({}, path));
    EXPECT_EQ(readWithGdal(path).size(), 40000u) << "an empty export touches nothing";
    EXPECT_FALSE(Exchange::IsInvalidOrEmptyShapefile(path));
    // A path with no file behind it counts as invalid or empty, the same answer as for a file that
    // holds nothing.
    EXPECT_TRUE(Exchange::IsInvalidOrEmptyShapefile(gisPath(dir, QStringLiteral("none.shp"))));
    // An empty list is not valid, and a single missing file makes the whole list invalid even when
    // the others are good.
    EXPECT_FALSE(Exchange::IsValidShapefiles({}));
    EXPECT_FALSE(Exchange::IsValidShapefiles({path, gisPath(dir, QStringLiteral("none.shp"))}));
    EXPECT_TRUE(Exchange::IsValidShapefiles({path}));
}

TEST(GisShapefileExport, AFailedRewriteKeepsTheOldSetAndAGoodOneReplacesItWhole)
{
    QTemporaryDir dir;
    const std::wstring path = gisPath(dir, QStringLiteral("road.shp"));
    ASSERT_TRUE(Exchange::ExportPoints2Shpfile({Vec2d(1, 2), Vec2d(3, 4), Vec2d(5, 6)}, path));
    // The table is read at once and kept as bytes. A failed read gives an empty array, which the
    // next assertion catches; otherwise two failed reads could compare as equal.
    const QByteArray dbf = [&] {
        QFile f(dir.filePath(QStringLiteral("road.dbf")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(dbf.isEmpty());

    // The second point cannot be written: the old file stays as it was.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The bad point comes second, so code that wrote points as it went would already have begun a
    // new set when it met the NaN.
    EXPECT_FALSE(Exchange::ExportPoints2Shpfile({Vec2d(7, 8), Vec2d(nan, 1)}, path));
    QFile after(dir.filePath(QStringLiteral("road.dbf")));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Comparing bytes is stricter than counting features, because it also catches a table
    // rewritten with the same number of rows.
    EXPECT_EQ(after.readAll(), dbf);
    EXPECT_EQ(readWithGdal(path).size(), 3u);
    // Hidden entries are listed too, so a scratch file or folder whose name begins with a dot is
    // also found.
    for (const QString& entry : QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_TRUE(entry.startsWith(QStringLiteral("road."))) << "a scratch file is left: " << entry.toStdString();

    // A line replaces the points, and a stale side file of the old set goes.
    writeText(gisPath(dir, QStringLiteral("road.prj")), "stale");
    // The new set brings no .prj of its own. If the old one stayed, it would give the new shapes a
    // coordinate system that was meant for the old ones.
    ASSERT_TRUE(Exchange::ExportPolyline2Shpfile({Vec2d(0, 0), Vec2d(10, 0), Vec2d(10, 10)}, path));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("road.prj"))));
    const auto line = readWithGdal(path);
    // A polyline is written as one feature that holds all its vertices, where the point export
    // writes one feature per point.
    ASSERT_EQ(line.size(), 1u);
    ASSERT_EQ(line[0].vertices.size(), 3u);
    EXPECT_EQ(line[0].vertices[2].y, 10.0);
}

TEST(GisShapefileExport, ANameOfTheSetTakenByAFolderKeepsTheOldSetByteForByte)
{
    QTemporaryDir dir;
    const std::wstring path = gisPath(dir, QStringLiteral("road.shp"));
    ASSERT_TRUE(Exchange::ExportPoints2Shpfile({Vec2d(1, 2), Vec2d(3, 4), Vec2d(5, 6)}, path));
    // Maps each name in the folder to its bytes, with the word "folder" in place of contents for
    // anything that is not a readable file. It does not look inside subfolders, which is why
    // road.idx/kept is checked on its own at the end.
    const auto snapshot = [&] {
        std::map<QString, QByteArray> files;
        const auto entries = QDir(dir.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            QFile f(entry.absoluteFilePath());
            files[entry.fileName()] = entry.isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("folder");
        }
        return files;
    };
    // A member the new set does not have (the spatial index), its name a folder of the user's.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("road.idx/kept")));
    const auto before = snapshot();
    // At least four entries are expected: the .shp, .shx and .dbf that make up a Shapefile, plus
    // the road.idx folder.
    ASSERT_GE(before.size(), 4u);

    EXPECT_FALSE(Exchange::ExportPolyline2Shpfile({Vec2d(0, 0), Vec2d(10, 0), Vec2d(10, 10)}, path));
    const auto after = snapshot();
    // Equal counts, together with the loop finding every old name, prove that the folder holds the
    // same names as before and nothing extra.
    EXPECT_EQ(after.size(), before.size()) << "no scratch file is left";
    for (const auto& [name, bytes] : before) {
        ASSERT_TRUE(after.count(name)) << name.toStdString();
        EXPECT_EQ(after.at(name), bytes) << name.toStdString() << " was changed";
    }
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("road.idx/kept"))).isDir());
    EXPECT_EQ(readWithGdal(path).size(), 3u);
}

TEST(GisFolderStamp, AFolderMadeHereRecordsWhenAndAnOldOneRecordsNothing)
{
    QTemporaryDir dir;
    const QString run = dir.filePath(QStringLiteral("run"));
    // The path ends in a slash on purpose. The stamp must still take the folder's name, giving
    // run/.run.json.
    ASSERT_TRUE(kvon::DrainageUtils::CheckCreateDirectory((run + QLatin1Char('/')).toStdWString()));
    EXPECT_TRUE(QFileInfo::exists(run + QStringLiteral("/.run.json")));
    const std::wstring year = kvon::DrainageUtils::GetDirectoryCreatedTime(run.toStdWString(), L"%Y");
    EXPECT_EQ(QString::fromStdWString(year), QString::number(QDate::currentDate().year()));
    // The pattern fills 4 + 2 + 2 + 2 + 2 + 2 = 14 digits and 5 separators, 19 characters in all,
    // whatever the moment.
    EXPECT_EQ(kvon::DrainageUtils::GetDirectoryCreatedTime(run.toStdWString(), L"%Y/%m/%d_%H:%M:%S").size(), 19u);

    // This folder is made by Qt and not by CheckCreateDirectory. The later call succeeds because
    // the folder is there, but must not stamp it with a time at which it was not made.
    const QString old = dir.filePath(QStringLiteral("old"));
    ASSERT_TRUE(QDir().mkpath(old));
    EXPECT_TRUE(kvon::DrainageUtils::CheckCreateDirectory(old.toStdWString()));
    EXPECT_FALSE(QFileInfo::exists(old + QStringLiteral("/.old.json")));
    EXPECT_TRUE(kvon::DrainageUtils::GetDirectoryCreatedTime(old.toStdWString(), L"%Y").empty());
    // A folder that does not exist gives an empty text, just like one without a stamp, so callers
    // have a single case to handle.
    EXPECT_TRUE(kvon::DrainageUtils::GetDirectoryCreatedTime(dir.filePath("none").toStdWString(), L"%Y").empty());
}

TEST(GisOutlets, TheImportScaleIsTheWholePartOfAPositiveScaleElse150)
{
    // 12.7 gives 12, cut and not rounded up to 13. 0.5 is positive, so it gives 0 and not the
    // fallback; only zero and below fall back to 150.
    const std::pair<double, const wchar_t*> cases[] = {{12.7, L"12"}, {0.5, L"0"}, {0.0, L"150"}, {-3.0, L"150"}};
    for (const auto& [scale, text] : cases)
        EXPECT_EQ(Exchange::OutletScaleExpression(scale), text) << scale;
}

// Shared setup for tests that change a model. googletest builds a new fixture object for each
// test, so each one opens the model afresh and works in its own temporary folder.
class GisModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use db
        // without checking it for null.
        ASSERT_TRUE(shipped.open(error)) << error.toStdString();
        db = shipped.model->Db();
        // This needs the open database, so it runs last. The tests look classes up by name and
        // depend on those classes being there.
        ASSERT_TRUE(kvon::StandardClasses::AddMissing(*db, &error)) << error.toStdString();
    }

    water_test::ShippedLibraryModel shipped;
    // Null until SetUp has run. It is obtained from shipped.model, and nothing here deletes it.
    kvon::Database* db = nullptr;
    QTemporaryDir dir;
};

TEST_F(GisModelTest, ImportedStreamsCarryTheirOrderAndTakeNamesUniqueInTheirClass)
{
    const QString stamped = dir.filePath(QStringLiteral("run"));
    // The stamp has to exist before the first import, because the names expected below begin with
    // the recorded creation time.
    ASSERT_TRUE(kvon::DrainageUtils::CheckCreateDirectory(stamped.toStdWString()));
    const std::wstring file = (stamped + QStringLiteral("/net.shp")).toStdWString();
    const double x = 500100.0, y = 5500100.0;
    // The last three numbers are node 0, order 3 and magnitude 5; the order and magnitude are read
    // back from the imported rows further down.
    writeStreams(file, {{7, {Vec2d(x, y), Vec2d(x + 50, y + 5)}, 50.3, -1, -1, -1, 0, 3, 5}});
    const std::wstring prefix =
        kvon::DrainageUtils::GetDirectoryCreatedTime(stamped.toStdWString(), L"%Y/%m/%d_%H:%M:%S");
    ASSERT_FALSE(prefix.empty());

    std::vector<std::wstring> names;
    // The same file is imported three times, so the same base name is wanted three times and the
    // second and third need a suffix.
    for (int i = 0; i < 3; ++i) {
        // A new map for each round means the class found in it was put there by this import and
        // not by an earlier one.
        Exchange::DirtyRegions regions;
        ASSERT_TRUE(Exchange::ImportStreamsFromSHP(shipped.model.get(), file, regions)) << i;
        ASSERT_EQ(regions.count(db->GetClassID(L"Stream")), 1u);
    }
    shipped.model->getDataImportConfigs([&](std::shared_ptr<kvon::api::DataImportConfig> config) {
        // Only sources aimed at the Stream class are collected; any others in the sample model
        // would upset the count of three.
        if (config->targetClassName == L"Stream")
            names.push_back(config->name);
        return true;
    });
    ASSERT_EQ(names.size(), 3u);
    // Sorting removes any dependence on the order of the callback. The bare name is a prefix of
    // the others, so it sorts before _1 and _2.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names[0], prefix + L"_net");
    EXPECT_EQ(names[1], prefix + L"_net_1");
    EXPECT_EQ(names[2], prefix + L"_net_2");

    kvon::CityObject streams(db, L"Stream");
    int imported = 0;
    ASSERT_TRUE(streams.querySequential());
    // Streams that came with the sample model are skipped by isImported. The three that remain are
    // one per import, since the file holds a single link.
    while (streams.readNext())
        if (streams.isImported()) {
            ++imported;
            EXPECT_EQ(streams.get(L"Order").AsInt64(), 3);
            EXPECT_EQ(streams.get(L"Magnitude").AsInt64(), 5);
        }
    EXPECT_EQ(imported, 3);

    // A folder that recorded no creation time leaves the prefix empty.
    const std::wstring plain = gisPath(dir, QStringLiteral("net.shp"));
    // The folder has no stamp, so the prefix is empty. The result carries no suffix although three
    // sources ending in _net exist, because their full names differ.
    EXPECT_EQ(Exchange::makeUniqueDataSourceName(shipped.model.get(), L"Stream", plain), L"_net");
}

TEST_F(GisModelTest, TheExistingGroundExportHoldsTheSurveyedHeightAtEachCellCentre)
{
    // The spacing is set on a shared instance, so it remains 10 after this test until something
    // sets it again. With a square of 100 m a side it gives the 10 by 10 raster checked below.
    ASSERT_TRUE(kvon::DrainageAnalysisSettings::Instance()->setGridSpacing(10.0));
    const double x = 500100.0, y = 5500100.0;
    auto square = std::make_shared<kvon::GeometryBuffer>(kvon::BBox2d(Vec2d(x, y), Vec2d(x + 100, y + 100)));
    // The folder "eg" does not exist yet, so the export has to make it.
    const std::wstring path = gisPath(dir, QStringLiteral("eg/ground.tif"));
    ASSERT_TRUE(Exchange::ExportEGSurfaceAsGeotiff(shipped.model.get(), path, square));

    GDALAllRegister();
    GDALDatasetH ds = GDALOpen(QFile::encodeName(QString::fromStdWString(path)).constData(), GA_ReadOnly);
    ASSERT_TRUE(ds);
    EXPECT_EQ(GDALGetRasterXSize(ds), 10);
    EXPECT_EQ(GDALGetRasterYSize(ds), 10);
    // GDAL's six numbers place the raster: gt[0] and gt[3] are its upper left corner, gt[1] is the
    // cell width and gt[5] the row step, which is negative when rows run from north to south.
    double gt[6];
    ASSERT_EQ(GDALGetGeoTransform(ds, gt), CE_None);
    GDALRasterBandH band = GDALGetRasterBand(ds, 1);
    // The returned value alone could be a default, so the flag is checked as well to prove that a
    // no-data value is really stored.
    int hasNoData = 0;
    EXPECT_EQ(GDALGetRasterNoDataValue(band, &hasNoData), -9999.0);
    EXPECT_TRUE(hasNoData);
    EXPECT_EQ(GDALGetRasterDataType(band), GDT_Float32);
    // Read row by row from the top, so the cell at a row and column sits at row * 10 + column.
    std::vector<float> cells(100);
    ASSERT_EQ(GDALRasterIO(band, GF_Read, 0, 0, 10, 10, cells.data(), 10, 10, GDT_Float32, 0, 0), CE_None);
    // The band belongs to the dataset and must not be used after this; everything needed is
    // already in gt and cells.
    GDALClose(ds);

    // The sample model is in UTM: the raster's cells are the model's.
    EXPECT_NEAR(gt[0], x, 1e-6);
    // The raster begins at its north edge, so the corner's y is that of the square plus its 100 m:
    // 5500200.
    EXPECT_NEAR(gt[3], y + 100, 1e-6);
    const kvon::TileMeshGenerator ground(db);
    int compared = 0;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column) {
            double z = 0.0;
            // The half cell moves from the corner to the centre. With 10 m cells, row 0 and column
            // 0 give x = 500100 + 5 = 500105 and y = 5500200 - 5 = 5500195.
            const double cx = gt[0] + (column + 0.5) * gt[1], cy = gt[3] + (row + 0.5) * gt[5];
            // Where the ground has no surveyed height the raster must hold its no-data value, so
            // gaps are compared too and not passed over.
            if (!ground.surveyedElevation(cx, cy, z))
                z = -9999.0;
            // The cells are 32-bit floats and z is a double, so they are compared within a
            // millimetre and not for equality.
            EXPECT_NEAR(cells[size_t(row * 10 + column)], z, 1e-3) << row << ", " << column;
            ++compared;
        }
    EXPECT_EQ(compared, 100);
}

TEST_F(GisModelTest, AWatershedTakesItsMainChannelWithOrWithoutAnOutlet)
{
    kvon::CityObject shed(db, L"Watershed");
    ASSERT_TRUE(shed.isValid());
    shed.setGeometryBuffer(kvon::GeometryBuffer(kvon::BBox2d(Vec2d(500100, 5500100), Vec2d(500200, 5500200))));
    // InitWatershedProperties finds its rows by this text. No import has run, so any text will do
    // as long as the calls below repeat it.
    shed.set(kvon::CityObject::_DataSourceID(), std::wstring(L"{source}"));
    const int64_t id = shed.insert();
    ASSERT_GE(id, 0);
    const std::wstring outlet = gisPath(dir, QStringLiteral("outlet.shp"));
    ASSERT_TRUE(Exchange::ExportPoints2Shpfile({Vec2d(500150, 5500101)}, outlet));

    // A missing outlet file is not an error: the channel values are stored and OutletGeometry
    // stays null. The three numbers are the channel's length, high elevation and low elevation.
    EXPECT_TRUE(Exchange::InitWatershedProperties(shipped.model.get(), L"{source}", 420.0, 130.0, 101.0,
                                                  gisPath(dir, QStringLiteral("none.shp"))));
    // The call writes to the database and not to this object, so the row has to be queried again
    // before its values can be compared.
    ASSERT_TRUE(shed.queryID(id));
    EXPECT_EQ(shed.get(L"MainChannelLength").AsReal(), 420.0);
    EXPECT_EQ(shed.get(L"ChannelLowElevation").AsReal(), 101.0);
    EXPECT_TRUE(shed.get(L"OutletGeometry").IsNull());

    EXPECT_TRUE(Exchange::InitWatershedProperties(shipped.model.get(), L"{source}", 420.0, 130.0, 101.0, outlet));
    ASSERT_TRUE(shed.queryID(id));
    // rfind with position 0 tests whether the text starts with the prefix. The prefix stops inside
    // the y value, so the height and any decimals are left open.
    EXPECT_EQ(shed.get(L"OutletGeometry").AsString().rfind(L"POINT Z (500150 5500101", 0), 0u)
        << shed.get(L"OutletGeometry").AsUtf8();
    // No watershed carries this source, so there is nothing to update and the call reports
    // failure.
    EXPECT_FALSE(Exchange::InitWatershedProperties(shipped.model.get(), L"{other}", 1.0, 1.0, 1.0, outlet));
}

TEST_F(GisModelTest, OutletsAreMadeFromPointsAndImportedFromAPointFile)
{
    const kvon::ClassID outlets = db->GetClassID(L"PointOfInterest");
    ASSERT_GE(outlets, 0);
    Exchange::DirtyRegions regions;
    // Points without a style name are refused. The reverse case on the next line, a style without
    // points, succeeds and marks no region as changed.
    EXPECT_FALSE(Exchange::CreateOutletsFromPoints(shipped.model.get(), {Vec3d(1, 2, 3)}, L"", 1.0, regions));
    EXPECT_TRUE(Exchange::CreateOutletsFromPoints(shipped.model.get(), {}, L"Outlet/Blue", 1.0, regions));
    EXPECT_TRUE(regions.empty());
    // Receives the ids of the new rows in the order of the points, so made[1] is the point at x =
    // 500140.
    std::vector<int64_t> made;
    ASSERT_TRUE(Exchange::CreateOutletsFromPoints(shipped.model.get(),
                                                  {Vec3d(500120, 5500130, 101), Vec3d(500140, 5500150, 102)},
                                                  L"Outlet/Blue", 0.0, regions, &made));
    ASSERT_EQ(made.size(), 2u);
    // One changed region is recorded for each point made.
    EXPECT_EQ(regions[outlets].size(), 2u);
    kvon::CityObject outlet(db, outlets);
    ASSERT_TRUE(outlet.queryID(made[1]));
    EXPECT_EQ(outlet.get(L"ManualStyle").AsString(), L"Outlet/Blue");
    EXPECT_EQ(outlet.getExtent().min.x, 500140.0);

    const std::wstring file = gisPath(dir, QStringLiteral("outlets.shp"));
    ASSERT_TRUE(Exchange::ExportPoints2Shpfile({Vec2d(500160, 5500170), Vec2d(500180, 5500190)}, file));
    std::wstring source;
    Exchange::DirtyRegions imported;
    ASSERT_TRUE(Exchange::ImportOutletsFromSHP(shipped.model.get(), file, imported, source, 12.7));
    EXPECT_FALSE(source.empty());
    ASSERT_EQ(imported.count(outlets), 1u);
    // Filtering by the new source leaves out the two outlets made directly above, so only the two
    // points of the file are counted.
    EXPECT_EQ(outlet.queryCount(kvon::CityObject::CreateFilterByDataSourceID(source)), 2);
    EXPECT_FALSE(Exchange::ImportOutletsFromSHP(shipped.model.get(), gisPath(dir, QStringLiteral("none.shp")),
                                                imported, source, 1.0));
}

TEST_F(GisModelTest, AnImportedWatershedIsStyledAndTakesItsMainChannelAndOutlet)
{
    // A watershed polygon as the watershed tools write it, in UTM.
    const std::wstring file = gisPath(dir, QStringLiteral("sheds.shp"));
    GDALAllRegister();
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"),
                                 QFile::encodeName(QString::fromStdWString(file)).constData(), 0, 0, 0, GDT_Unknown,
                                 nullptr);
    ASSERT_TRUE(ds);
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "sheds", nullptr, wkbPolygon, nullptr);
    OGRFieldDefnH nameField = OGR_Fld_Create("Name", OFTString);
    ASSERT_EQ(OGR_L_CreateField(layer, nameField, TRUE), OGRERR_NONE);
    OGR_Fld_Destroy(nameField);
    OGRFeatureH f = OGR_F_Create(OGR_L_GetLayerDefn(layer));
    OGR_F_SetFieldString(f, 0, "East Hollow");
    OGRGeometryH ring = OGR_G_CreateGeometry(wkbLinearRing);
    // A ring must be closed, so the first corner is repeated as the fifth point. The sides are 200
    // m, which gives the area of 40,000 m² checked below.
    for (const Vec2d& p : {Vec2d(500100, 5500100), Vec2d(500300, 5500100), Vec2d(500300, 5500300),
                           Vec2d(500100, 5500300), Vec2d(500100, 5500100)})
        OGR_G_AddPoint_2D(ring, p.x, p.y);
    OGRGeometryH polygon = OGR_G_CreateGeometry(wkbPolygon);
    // Ownership moves step by step: the ring goes to the polygon and the polygon to the feature,
    // so destroying the feature frees all three.
    OGR_G_AddGeometryDirectly(polygon, ring);
    OGR_F_SetGeometryDirectly(f, polygon);
    ASSERT_EQ(OGR_L_CreateFeature(layer, f), OGRERR_NONE);
    OGR_F_Destroy(f);
    // The import opens the file by its path, so it has to be complete on disk before this point is
    // passed.
    GDALClose(ds);

    Exchange::DirtyRegions regions;
    std::wstring source;
    ASSERT_TRUE(Exchange::ImportWatershedsFromSHP(shipped.model.get(), file, regions, source));
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(regions.count(db->GetClassID(L"Watershed")), 1u);
    const std::wstring outlet = gisPath(dir, QStringLiteral("outlet.shp"));
    ASSERT_TRUE(Exchange::ExportPoints2Shpfile({Vec2d(500200, 5500101)}, outlet));
    // The source id returned by the import is the link between the two calls: it tells this one
    // which watershed to fill in.
    ASSERT_TRUE(Exchange::InitWatershedProperties(shipped.model.get(), source, 310.0, 120.0, 101.5, outlet));
    kvon::CityObject shed(db, L"Watershed");
    // The query only opens the result; readNext moves onto the first row, and the values below are
    // read from there.
    ASSERT_TRUE(shed.querySequential(kvon::CityObject::CreateFilterByDataSourceID(source)) && shed.readNext());
    EXPECT_EQ(shed.get(L"MainChannelLength").AsReal(), 310.0);
    EXPECT_EQ(shed.get(L"ChannelHighElevation").AsReal(), 120.0);
    // The file has no style field, so this value can only have been set by the import.
    EXPECT_EQ(shed.get(L"ManualStyle").AsString(), L"Watershed/Blue");
    EXPECT_DOUBLE_EQ(shed.get(L"Area").AsReal(), 40000.0) << "200 m by 200 m, in m²";
    EXPECT_EQ(shed.get(L"Name").AsString(), L"East Hollow") << "the file's name is kept";
    EXPECT_EQ(shed.get(L"OutletGeometry").AsString().rfind(L"POINT Z (500200 5500101", 0), 0u);
    // Only one row was read and the query is still open, so it is ended explicitly.
    shed.endQuery();
}

TEST_F(GisModelTest, AGeocentricOutletIsWrittenInTheModelsUtmZone)
{
    // A model point, taken to the globe as the view's picking gives it.
    Vec3d point(500150.0, 5500120.0, 100.0);
    // Both transforms change the point in place and their order matters: first from the model's
    // system to longitude and latitude, then from there to geocentric coordinates.
    const auto toLL = kvon::SRSTransform::Create(db->GetCoordinateSystem().get(), kvon::SRSCoordSys::LL84().get());
    ASSERT_TRUE(toLL && toLL->Transform(point));
    ASSERT_TRUE(kvon::LL2GeocentricTf().Transform(point));
    const std::wstring path = gisPath(dir, QStringLiteral("outlet.shp"));
    ASSERT_TRUE(Exchange::ExportOutlet2Shpfile(shipped.model.get(), point, path));
    Vec3d read;
    ASSERT_TRUE(Exchange::GetSinglePointFromShapefile(read, path));
    // The point has made a round trip through two coordinate systems, so it is compared within a
    // millimetre.
    EXPECT_NEAR(read.x, 500150.0, 1e-3);
    EXPECT_NEAR(read.y, 5500120.0, 1e-3);
    EXPECT_FALSE(Exchange::ExportOutlet2Shpfile(nullptr, point, path));
}

// Link A runs from (0,0) down to (100,0) into B, which runs from (100,0) to (100,−80).
class GisStreamNetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        network = gisPath(dir, QStringLiteral("network.shp"));
        // Vertices run from the downstream end up, so link 1 (A) is listed from x = 100 back to 0.
        // Its downstream field names link 2 (B), B names link 1 as its upstream link, and their
        // orders are 1 and 2.
        writeStreams(network, {{1, {Vec2d(100, 0), Vec2d(50, 0), Vec2d(0, 0)}, 100.0, 2, -1, -1, 1, 1, 1},
                               {2, {Vec2d(100, -80), Vec2d(100, 0)}, 80.0, -1, 1, -1, 0, 2, 4}});
    }
    // Writes a stream file with one link whose downstream end, the outlet, is at (30, 0). That
    // lies on link A, 70 m before A ends at (100, 0), and the expected results of the extension
    // tests are built on those 70 m.
    std::wstring streamsEndingAt(const QString& name)
    {
        const std::wstring path = gisPath(dir, name);
        StreamLinkFixture outlet{9, {Vec2d(30, 0), Vec2d(10, 0)}, 20.0};
        // The default is 1, so the distance at the link's lower end is set to 0 to make it the
        // outlet.
        outlet.doutEnd = 0.0;
        writeStreams(path, {outlet});
        return path;
    }

    QTemporaryDir dir;
    std::wstring network;
};

TEST_F(GisStreamNetworkTest, TheOutletIsExtendedDownTheNetworkByTheLengthAsked)
{
    struct Case {
        double length;
        std::vector<Vec2d> line;
        double order;
    };
    // From x = 30, 50 m ends at x = 80, still on A. 120 m uses the 70 m left on A and 50 m of B,
    // down to (100, -50). 200 m is more than the 70 + 80 = 150 m there are, so the line stops at
    // B's end. (100, 0) appears twice because it ends A and begins B, and the order is that of the
    // last link reached.
    const Case cases[] = {
        {50.0, {Vec2d(80, 0), Vec2d(50, 0), Vec2d(30, 0)}, 1.0},
        {120.0, {Vec2d(100, -50), Vec2d(100, 0), Vec2d(100, 0), Vec2d(50, 0), Vec2d(30, 0)}, 2.0},
        {200.0, {Vec2d(100, -80), Vec2d(100, 0), Vec2d(100, 0), Vec2d(50, 0), Vec2d(30, 0)}, 2.0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A successful call adds a feature to the stream file, so each case needs a file of its
        // own.
        const std::wstring streams = streamsEndingAt(QStringLiteral("s%1.shp").arg(n++));
        ASSERT_TRUE(Exchange::ExtendStreamCrossOutlet(streams, network, c.length)) << c.length;
        const auto features = readWithGdal(streams);
        ASSERT_EQ(features.size(), 2u) << c.length;
        const ShapeFeature& added = features[1];
        ASSERT_EQ(added.vertices.size(), c.line.size()) << c.length;
        for (size_t i = 0; i < c.line.size(); ++i) {
            EXPECT_NEAR(added.vertices[i].x, c.line[i].x, 1e-9) << c.length << " vertex " << i;
            EXPECT_NEAR(added.vertices[i].y, c.line[i].y, 1e-9) << c.length << " vertex " << i;
        }
        EXPECT_EQ(added.fields.at("Order"), c.order) << c.length;
    }
    // A length of 0 and an empty path are both refused, and the file must still hold only its one
    // original link.
    const std::wstring untouched = streamsEndingAt(QStringLiteral("none.shp"));
    EXPECT_FALSE(Exchange::ExtendStreamCrossOutlet(untouched, network, 0.0));
    EXPECT_FALSE(Exchange::ExtendStreamCrossOutlet(L"", network, 10.0));
    EXPECT_EQ(readWithGdal(untouched).size(), 1u);
}

// The extension is measured in metres: a stream or network in longitude and
// latitude, in a system that is not known, or the two in different systems,
// is refused with that reason and the stream file is left as it was.
TEST_F(GisStreamNetworkTest, AStreamNotInMetresOrNotInItsNetworksSystemIsRefused)
{
    // Gives the text of a .prj for an EPSG code, or an empty array if the system cannot be
    // created. The assertion below stops the test in that case, as an empty .prj would make the
    // cases meaningless.
    const auto prjText = [](int epsg) {
        const auto cs = kvon::SRSCoordSys::Create(L"EPSG:" + std::to_wstring(epsg));
        return cs ? QString::fromStdWString(cs->GetWKT(2)).toUtf8() : QByteArray();
    };
    const QByteArray utm33 = prjText(32633), utm32 = prjText(32632), wgs84 = prjText(4326);
    ASSERT_FALSE(utm33.isEmpty() || utm32.isEmpty() || wgs84.isEmpty());
    const struct {
        const char* name;
        QByteArray streamPrj, networkPrj;
        const wchar_t* reason; // null: extended
    } cases[] = {
        {"both in UTM 33", utm33, utm33, nullptr},
        {"in degrees", wgs84, utm33, L"is in longitude and latitude"},
        {"network in degrees", utm33, wgs84, L"is in longitude and latitude"},
        {"unknown system", "PROJCS[\"made up\",nonsense]", utm33, L"is not known"},
        {"two zones", utm33, utm32, L"are in different coordinate systems"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = QStringLiteral("c%1").arg(n++);
        const std::wstring streams = streamsEndingAt(base + QStringLiteral(".shp"));
        // writeStreams leaves no .prj, so the case's own text is the only statement of the
        // coordinate system the stream file has.
        writeText(gisPath(dir, base + QStringLiteral(".prj")), c.streamPrj);
        const std::wstring links = gisPath(dir, base + QStringLiteral("_net.shp"));
        // The same two links as in the fixture, written anew for each case so that the network can
        // have its own .prj.
        writeStreams(links, {{1, {Vec2d(100, 0), Vec2d(50, 0), Vec2d(0, 0)}, 100.0, 2, -1, -1, 1, 1, 1},
                             {2, {Vec2d(100, -80), Vec2d(100, 0)}, 80.0, -1, 1, -1, 0, 2, 4}});
        writeText(gisPath(dir, base + QStringLiteral("_net.prj")), c.networkPrj);
        // Built inside the loop and before the call, so it holds the messages of this case only
        // and an earlier refusal cannot satisfy the check.
        oriv::test::LogCapture log(kvon::Log::Error);
        EXPECT_EQ(Exchange::ExtendStreamCrossOutlet(streams, links, 50.0), c.reason == nullptr);
        if (c.reason) {
            EXPECT_TRUE(log.contains(c.reason));
            EXPECT_EQ(readWithGdal(streams).size(), 1u) << "the stream file is left as it was";
        } else {
            EXPECT_EQ(readWithGdal(streams).size(), 2u);
        }
    }
}

TEST_F(GisStreamNetworkTest, ANetworkThatCyclesOrHasLinksOfNoLengthIsRefusedNamingTheLink)
{
    // Links as the fixture's A (1) and B (2), the outlet on A 70 m from its end.
    const auto a = [](double length, int downstream) {
        return StreamLinkFixture{1, {Vec2d(100, 0), Vec2d(50, 0), Vec2d(0, 0)}, length, downstream};
    };
    const auto b = [](double length, int downstream) {
        return StreamLinkFixture{2, {Vec2d(100, -80), Vec2d(100, 0)}, length, downstream};
    };
    // Lengths are chosen so that the walk reaches the faulty link: 1e6 m far exceeds the 150 m
    // available and keeps it going round the cycle, 120 m passes the 70 m left on link 1 and
    // enters link 2, and 50 m stays on link 1. In the last case links 2 and 3 form a cycle and
    // also have no length; the length of link 2 must be reported before the cycle is.
    const struct {
        const char* what;
        std::vector<StreamLinkFixture> links;
        double length;
        const wchar_t* message;
    } cases[] = {
        {"a cycle", {a(100, 2), b(80, 1)}, 1e6,
         L"network link 1 is reached again downstream of link 2; the network's links form a cycle"},
        {"a link into itself", {a(100, 2), b(80, 2)}, 1e6, L"network link 2 is reached again downstream of link 2"},
        {"a link of 0", {a(100, 2), b(0, -1)}, 120,
         L"network link 2 has a length of 0 m; every link must be longer than 0"},
        {"a link below 0", {a(100, 2), b(-80, -1)}, 120, L"network link 2 has a length of -80 m"},
        {"the outlet's link of 0", {a(0, 2), b(80, -1)}, 50, L"network link 1 has a length of 0 m"},
        {"a cycle of links of 0",
         {a(100, 2), b(0, 3), StreamLinkFixture{3, {Vec2d(100, 0), Vec2d(100, -80)}, 0.0, 2}}, 1e6,
         L"network link 2 has a length of 0 m"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring links = gisPath(dir, QStringLiteral("bad%1.shp").arg(n));
        writeStreams(links, c.links);
        // The number is raised only here, so the network and the stream file of one case share it.
        const std::wstring streams = streamsEndingAt(QStringLiteral("t%1.shp").arg(n++));
        oriv::test::LogCapture log(kvon::Log::Error);
        EXPECT_FALSE(Exchange::ExtendStreamCrossOutlet(streams, links, c.length));
        // The error must appear exactly once, so a refusal that is logged twice also fails.
        EXPECT_EQ(log.count(kvon::Log::Error, std::wstring(L"Failed to extend the stream: ") + c.message), 1u);
        EXPECT_EQ(readWithGdal(streams).size(), 1u) << "the stream file is left as it was";
    }
}

TEST_F(GisStreamNetworkTest, TheMainChannelRunsFromTheFarthestSourceToTheOutlet)
{
    const std::wstring streams = gisPath(dir, QStringLiteral("channel.shp"));
    // The outlet link has nothing downstream and names links 2 and 3 as the two that flow into it.
    StreamLinkFixture outlet{1, {Vec2d(0, 0), Vec2d(0, 10)}, 10.0, -1, 2, 3, 0};
    outlet.doutStart = 10.0;
    outlet.doutEnd = 0.0;
    // What decides is DOUT_START and not the variable's name: link 2 has 1200 against 950 for link
    // 3, so the main channel starts on link 2.
    StreamLinkFixture near{2, {Vec2d(0, 10), Vec2d(0, 20)}, 10.0, 1};
    near.doutStart = 1200.0;
    StreamLinkFixture far{3, {Vec2d(0, 10), Vec2d(5, 20)}, 11.0, 1};
    far.doutStart = 950.0;
    writeStreams(streams, {outlet, near, far});
    const std::wstring tree = gisPath(dir, QStringLiteral("tree.txt"));
    const std::wstring coords = gisPath(dir, QStringLiteral("coord.txt"));
    // A row holds a link number and the first and last of its points in the coordinates file. The
    // tab and the double space check that any run of blanks separates the numbers.
    writeText(tree, "1 3 4\n\t2  5 9\n");
    QByteArray lines;
    // Line n, counted from 0, has the elevation 100 + 5n in its fourth column, so points 0 to 11
    // rise from 100 to 155.
    for (int n = 0; n < 12; ++n)
        lines += QByteArray("0 0 0 ") + QByteArray::number(100 + 5 * n) + '\n';
    writeText(coords, lines);

    double length = 0.0, high = 0.0, low = 0.0;
    ASSERT_TRUE(Exchange::QueryStreamProperties(streams, tree, coords, length, high, low));
    // The length is link 2's DOUT_START. The high elevation is link 2's first point, 5, at 100 +
    // 25 = 125; the low one is the outlet link's last point, 4, at 100 + 20 = 120.
    EXPECT_EQ(length, 1200.0);
    EXPECT_EQ(high, 125.0);
    EXPECT_EQ(low, 120.0);

    // A point number past the coordinates' last line.
    writeText(tree, "1 3 40\n2 5 9\n");
    length = 0.0;
    EXPECT_FALSE(Exchange::QueryStreamProperties(streams, tree, coords, length, high, low));

    // An elevation or a distance that is no finite number is refused, naming
    // the point or the link; the values asked for stay as they were.
    writeText(tree, "1 3 4\n2 5 9\n");
    for (const char* bad : {"nan", "inf"}) {
        QByteArray badLines = lines;
        // Only point 5 has the elevation 125, so exactly one line changes, and it is the one the
        // high elevation is read from.
        badLines.replace(QByteArray("0 0 0 125"), QByteArray("0 0 0 ") + bad);
        writeText(coords, badLines);
        oriv::test::LogCapture log(kvon::Log::Error);
        length = 0.0;
        // No elevation in the file is -1, so finding it afterwards shows that the failed query did
        // not write to its outputs.
        high = low = -1.0;
        EXPECT_FALSE(Exchange::QueryStreamProperties(streams, tree, coords, length, high, low)) << bad;
        EXPECT_TRUE(log.contains(L"point 5 of coord has the elevation")) << bad;
        EXPECT_EQ(high, -1.0) << bad;
    }
    // The good coordinates are put back so that the next failure can come only from the endless
    // distance.
    writeText(coords, lines);
    near.doutStart = std::numeric_limits<double>::infinity();
    const std::wstring endless = gisPath(dir, QStringLiteral("endless.shp"));
    writeStreams(endless, {outlet, near, far});
    oriv::test::LogCapture log(kvon::Log::Error);
    length = 0.0;
    EXPECT_FALSE(Exchange::QueryStreamProperties(endless, tree, coords, length, high, low));
    EXPECT_TRUE(log.contains(L"link 2 has the DOUT_START inf, not a finite number"));
    EXPECT_EQ(length, 0.0);
}

TEST_F(GisStreamNetworkTest, OnlyASingleLinkWithoutLengthIsAZeroLengthStream)
{
    // 0.9 must not be cut to 0, and two links of length 0 are not the single-link case the
    // function looks for.
    const std::pair<std::vector<double>, bool> cases[] = {{{0.0}, true}, {{0.9}, false}, {{0.0, 0.0}, false}};
    int n = 0;
    for (const auto& [lengths, zero] : cases) {
        std::vector<StreamLinkFixture> links;
        // The shape is 1 unit long in all cases while the stated length varies, so the answer has
        // to come from the Length field and not from the geometry.
        for (double length : lengths)
            links.push_back({int(links.size()), {Vec2d(0, 0), Vec2d(0, 1)}, length});
        const std::wstring path = gisPath(dir, QStringLiteral("z%1.shp").arg(n++));
        writeStreams(path, links);
        EXPECT_EQ(Exchange::IsZeroLengthStreamShapefile(path), zero) << lengths.size() << " x " << lengths[0];
    }
}

TEST_F(GisStreamNetworkTest, APolylineCrossingTheStreamsFindsEachCrossing)
{
    std::vector<Vec2d> points;
    // The second polyline segment falls from y = 10 to -40 while x goes from 25 to 120. It meets y
    // = 0 after a fifth of its run, at x = 25 + 19 = 44, and x = 100 after 75/95 of it, at y of
    // about -29.47. The first segment crosses at x = 25.
    ASSERT_TRUE(Exchange::CalculateIntersectedPoints({Vec2d(25, -10), Vec2d(25, 10), Vec2d(120, -40)}, network, points));
    // Per stream segment, in the file's order, each polyline segment.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[0].x, 25.0, 1e-9);
    EXPECT_NEAR(points[0].y, 0.0, 1e-9);
    EXPECT_NEAR(points[1].x, 44.0, 1e-9);
    EXPECT_NEAR(points[2].x, 100.0, 1e-9);
    EXPECT_NEAR(points[2].y, 10.0 - 50.0 * 75.0 / 95.0, 1e-9);
    // Along a link: collinear, no crossing.
    ASSERT_TRUE(Exchange::CalculateIntersectedPoints({Vec2d(10, 0), Vec2d(40, 0)}, network, points));
    EXPECT_TRUE(points.empty());
    // One point makes no segment, so the call is refused.
    EXPECT_FALSE(Exchange::CalculateIntersectedPoints({Vec2d(10, 0)}, network, points));
}

namespace {

enum class GisImportKind { Outlets, Streams, Watersheds };

// Names the class whose rows each kind of import adds to, so a test can count them before and
// after.
const wchar_t* gisImportClass(GisImportKind kind)
{
    return kind == GisImportKind::Outlets   ? L"PointOfInterest"
           : kind == GisImportKind::Streams ? L"Stream"
                                            : L"Watershed";
}

// Puts the three importers behind one signature for table-driven tests. The changed regions and
// the source id are dropped; only success and the failure text reach the caller.
bool gisImport(kvon::api::CoreModel* model, GisImportKind kind, const std::wstring& path, std::wstring& failure)
{
    Exchange::DirtyRegions regions;
    std::wstring id;
    switch (kind) {
    case GisImportKind::Outlets: return Exchange::ImportOutletsFromSHP(model, path, regions, id, 1.0, &failure);
    case GisImportKind::Streams: return Exchange::ImportStreamsFromSHP(model, path, regions, &failure);
    default: return Exchange::ImportWatershedsFromSHP(model, path, regions, id, &failure);
    }
}

// Short lines and squares about the sample model's origin (UTM).
water_test::ShapeRecord gisLine(double x, double y)
{
    // One part with two points, which is the least a line needs.
    return {water_test::Shape_Line, {{Vec2d(x, y), Vec2d(x + 20, y + 5)}}};
}

water_test::ShapeRecord gisSquare(double x, double y)
{
    // The corners run clockwise, the direction a Shapefile uses for an outer ring, and the first
    // is repeated to close it.
    return {water_test::Shape_Polygon,
            {{Vec2d(x, y), Vec2d(x, y + 20), Vec2d(x + 20, y + 20), Vec2d(x + 20, y), Vec2d(x, y)}}};
}

} // namespace

TEST_F(GisModelTest, AFileWithBadOrTooManyFeaturesIsRefusedWithItsReasonAndChangesNothing)
{
    using namespace water_test;
    // 1e308 is huge but still finite, so it passes a test for NaN or infinity and has to be caught
    // by the limit on coordinates.
    const double x = 500100.0, y = 5500100.0, far = 1e308;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The last point of each file cut off, or its index entry sent past the end.
    const auto cut = [](ShapefileBytes f) {
        // Eight bytes are one double, the y of the last point, so the last record ends before the
        // length its header states. The parameter is a copy, so the caller's bytes stay whole.
        f.shp.chop(8);
        return f;
    };
    const auto lyingIndex = [](ShapefileBytes f) {
        // An index file has a 100-byte header followed by entries of 8 bytes, so 100 + 8 is the
        // start of the second entry, the position of feature 2.
        shapeBigEndianAt(f.shx, 100 + 8, 0x7ffffff0);
        return f;
    };
    std::vector<ShapeRecord> manyPoints;
    // Counting from 0 to 100000 inclusive gives 100,001 points, one more than an import accepts.
    // They are laid out 1000 to a row, so they stay close to the sample's origin.
    for (int i = 0; i <= 100000; ++i)
        manyPoints.push_back(shapePoint(x + i % 1000, y + i / 1000));
    struct Case {
        const char* name;
        GisImportKind kind;
        ShapefileBytes file;
        const wchar_t* reason;
    };
    // Most cases put a good feature before the bad one, so an import that wrote rows as it read
    // them would leave one behind. The case's name becomes the file's name, which is why the
    // expected messages repeat it. In the last case 100,000 holes and the outer ring make 100,001
    // rings.
    const Case cases[] = {
        {"far outlet", GisImportKind::Outlets, shapefileBytes(Shape_Point, {shapePoint(x, y), shapePoint(far, -far)}),
         L"Feature 2 of far outlet.shp has a coordinate beyond \u00b11,000,000,000, far outside any model"},
        {"far stream", GisImportKind::Streams, shapefileBytes(Shape_Line, {gisLine(x, y), gisLine(far, far)}),
         L"far outside any model"},
        {"far watershed", GisImportKind::Watersheds, shapefileBytes(Shape_Polygon, {gisSquare(-far, y)}),
         L"far outside any model"},
        {"nan outlet", GisImportKind::Outlets, shapefileBytes(Shape_Point, {shapePoint(x, y), shapePoint(nan, nan)}),
         L"1 of the 2 features of nan outlet.shp have no geometry that can be read (feature 2"},
        {"null outlet", GisImportKind::Outlets, shapefileBytes(Shape_Point, {shapePoint(x, y), {Shape_Null, {}}}),
         L"no geometry that can be read"},
        {"cut stream", GisImportKind::Streams, cut(shapefileBytes(Shape_Line, {gisLine(x, y), gisLine(x, y + 30)})),
         L"1 of the 2 features of cut stream.shp have no geometry"},
        {"lying watershed", GisImportKind::Watersheds,
         lyingIndex(shapefileBytes(Shape_Polygon, {gisSquare(x, y), gisSquare(x, y + 30)})),
         L"no geometry that can be read"},
        {"many outlets", GisImportKind::Outlets, shapefileBytes(Shape_Point, manyPoints),
         L"many outlets.shp holds 100,001 features; an import takes at most 100,000."},
        {"holed watershed", GisImportKind::Watersheds,
         shapefileBytes(Shape_Polygon, {shapeSquareWithHoles(x, y, 100000)}),
         L"Feature 1 of holed watershed.shp has 100,001 rings or lines; a feature may have at most 10,000."},
    };
    // Counts the model's data sources by visiting them; the comma expression raises n and then
    // returns true.
    const auto sources = [&] {
        int n = 0;
        shipped.model->getDataImportConfigs([&n](std::shared_ptr<kvon::api::DataImportConfig>) { return ++n, true; });
        return n;
    };
    const int sourcesBefore = sources();
    // Taken before any file is tried, so one far coordinate that reached the model would show as a
    // grown extent.
    const kvon::BBox2d extentBefore = shipped.model->getExtent();
    for (const Case& c : cases) {
        const QString file = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".shp"));
        ASSERT_TRUE(writeShapefileBytes(file, c.file)) << c.name;
        kvon::CityObject features(db, gisImportClass(c.kind));
        // Counted again for each case because the class changes with the kind of import.
        const int64_t featuresBefore = features.queryCount();
        std::wstring failure;
        EXPECT_FALSE(gisImport(shipped.model.get(), c.kind, file.toStdWString(), failure)) << c.name;
        // The reason is looked for inside the message, since several cases give only a part of it.
        EXPECT_NE(failure.find(c.reason), std::wstring::npos)
            << c.name << ": " << QString::fromStdWString(failure).toStdString();
        EXPECT_EQ(features.queryCount(), featuresBefore) << c.name;
        EXPECT_EQ(sources(), sourcesBefore) << c.name << ": no data source is left behind";
    }
    const kvon::BBox2d extentAfter = shipped.model->getExtent();
    EXPECT_EQ(extentAfter.min.x, extentBefore.min.x);
    EXPECT_EQ(extentAfter.max.y, extentBefore.max.y);

    // The good half of a refused file alone imports.
    const QString good = dir.filePath(QStringLiteral("good.shp"));
    // Shows that the refusals above come from the bad features: a file built the same way, with
    // good points only, adds exactly one source.
    ASSERT_TRUE(writeShapefileBytes(good, shapefileBytes(Shape_Point, {shapePoint(x, y), shapePoint(x + 5, y)})));
    std::wstring failure;
    EXPECT_TRUE(gisImport(shipped.model.get(), GisImportKind::Outlets, good.toStdWString(), failure))
        << QString::fromStdWString(failure).toStdString();
    EXPECT_EQ(sources(), sourcesBefore + 1);
}

TEST_F(GisModelTest, ACancelledImportChangesNothing)
{
    const QString file = dir.filePath(QStringLiteral("outlets.shp"));
    ASSERT_TRUE(water_test::writeShapefileBytes(
        file, water_test::shapefileBytes(water_test::Shape_Point, {water_test::shapePoint(500100, 5500100)})));
    kvon::CityObject outlets(db, L"PointOfInterest");
    const int64_t before = outlets.queryCount();
    // The progress entries of the import nest under a cancelled one and start cancelled.
    kvon::Progress command(L"Import Outlets");
    command.cancel();
    std::wstring failure;
    EXPECT_FALSE(gisImport(shipped.model.get(), GisImportKind::Outlets, file.toStdWString(), failure));
    // The whole text is compared, so a cancelled import cannot be mistaken for one refused for a
    // bad file.
    EXPECT_EQ(failure, L"The import was cancelled.");
    EXPECT_EQ(outlets.queryCount(), before);
}

namespace {

// The sample's square watershed (200 m a side) and a stream through it,
// written in longitude and latitude with their .prj, or with a .prj that
// names no coordinate system.
void writeForeignFiles(const QTemporaryDir& dir, const kvon::SRSCoordSys& model, const QString& name,
                       const QByteArray& prj, std::vector<Vec2d>& square, std::vector<Vec2d>& stream)
{
    // Both lists go back to the caller in the model's coordinates and serve as the expected result
    // once the files have been imported.
    square = {Vec2d(500100, 5500100), Vec2d(500300, 5500100), Vec2d(500300, 5500300), Vec2d(500100, 5500300),
              Vec2d(500100, 5500100)};
    stream = {Vec2d(500150, 5500120), Vec2d(500250, 5500280)};
    const auto toLL = kvon::SRSTransform::Create(&model, kvon::SRSCoordSys::LL84().get());
    ASSERT_TRUE(toLL);
    // Takes its points by value, so square and stream keep their model coordinates and only the
    // copies written to the files are in degrees.
    const auto degrees = [&toLL](std::vector<Vec2d> points) {
        for (Vec2d& p : points)
            EXPECT_TRUE(toLL->Transform(p));
        return points;
    };
    GDALAllRegister();
    // Two passes, one per file: the polygon goes to name_sheds and the line to name_streams.
    for (const bool polygon : {true, false}) {
        const QString file = dir.filePath(name + (polygon ? QStringLiteral("_sheds") : QStringLiteral("_streams")));
        GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"),
                                     QFile::encodeName(file + ".shp").constData(), 0, 0, 0, GDT_Unknown, nullptr);
        ASSERT_TRUE(ds);
        OGRLayerH layer = GDALDatasetCreateLayer(ds, "layer", nullptr, polygon ? wkbPolygon : wkbLineString, nullptr);
        OGRFeatureH f = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGRGeometryH line = OGR_G_CreateGeometry(polygon ? wkbLinearRing : wkbLineString);
        for (const Vec2d& p : degrees(polygon ? square : stream))
            OGR_G_AddPoint_2D(line, p.x, p.y);
        if (polygon) {
            // A ring cannot be a feature's geometry by itself, so it is wrapped in a polygon,
            // which takes ownership. Pointing line at the polygon lets the next step hand over
            // either kind.
            OGRGeometryH shape = OGR_G_CreateGeometry(wkbPolygon);
            OGR_G_AddGeometryDirectly(shape, line);
            line = shape;
        }
        OGR_F_SetGeometryDirectly(f, line);
        ASSERT_EQ(OGR_L_CreateFeature(layer, f), OGRERR_NONE);
        OGR_F_Destroy(f);
        GDALClose(ds);
        // Written after the dataset is closed. GDAL was given no spatial reference, so this text
        // alone decides how the coordinates are understood.
        writeText((file + ".prj").toStdWString(), prj);
    }
}

} // namespace

// A stream or watershed file in longitude and latitude lands where it lies in
// the model's coordinates, the watershed with its area in square metres; a
// file whose .prj names no known system is refused with that reason and
// leaves the model as it was.
TEST_F(GisModelTest, FilesInAnotherCoordinateSystemAreReprojectedOrRefusedWithTheReason)
{
    const std::shared_ptr<kvon::SRSCoordSys> cs = db->GetCoordinateSystem();
    // The model must be in a projected system; in a geographic one the checks below in metres and
    // square metres would mean nothing.
    ASSERT_TRUE(cs && !cs->IsGeographic());
    const QByteArray wgs84 = "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
                             "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
    std::vector<Vec2d> square, stream;
    // The macro stops the test if an assertion inside the helper failed, since such an assertion
    // ends only the helper.
    ASSERT_NO_FATAL_FAILURE(writeForeignFiles(dir, *cs, QStringLiteral("ll"), wgs84, square, stream));

    Exchange::DirtyRegions regions;
    std::wstring source, failure;
    ASSERT_TRUE(Exchange::ImportWatershedsFromSHP(shipped.model.get(), gisPath(dir, QStringLiteral("ll_sheds.shp")),
                                                  regions, source, &failure))
        << QString::fromStdWString(failure).toStdString();
    kvon::CityObject shed(db, L"Watershed");
    ASSERT_TRUE(shed.querySequential(kvon::CityObject::CreateFilterByDataSourceID(source)) && shed.readNext());
    kvon::GeometryBuffer outline;
    ASSERT_TRUE(shed.getGeometryBuffer(outline));
    ASSERT_GE(outline.point_count(), 4u);
    // Each corner may match any of the original ones within 1 cm, so the import is free to start
    // the ring elsewhere or turn it round.
    for (size_t i = 0; i < 4; ++i) {
        const Vec3d p = outline.GetPoint(i);
        const bool matched = std::any_of(square.begin(), square.end(), [&p](const Vec2d& q) {
            return std::hypot(p.x - q.x, p.y - q.y) < 0.01;
        });
        EXPECT_TRUE(matched) << "corner " << i << " at " << p.x << ", " << p.y;
    }
    // 200 m by 200 m: 40,000 m², within 0.1 %.
    EXPECT_NEAR(shed.get(L"Area").AsReal(), 40000.0, 40.0);
    shed.endQuery();

    ASSERT_TRUE(Exchange::ImportStreamsFromSHP(shipped.model.get(), gisPath(dir, QStringLiteral("ll_streams.shp")),
                                               regions, &failure))
        << QString::fromStdWString(failure).toStdString();
    kvon::CityObject streams(db, L"Stream");
    ASSERT_TRUE(streams.querySequential());
    // If the loop skipped every stream, none of its checks would run and the test would pass; the
    // flag closes that gap.
    bool found = false;
    while (streams.readNext()) {
        kvon::GeometryBuffer line;
        // Streams of the sample model and lines with another number of points are passed over,
        // leaving the imported line of two points.
        if (!streams.isImported() || !streams.getGeometryBuffer(line) || line.point_count() != 2)
            continue;
        found = true;
        // The points are compared in order here, unlike the polygon's corners, so the line must
        // also keep its direction.
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(line.GetPoint(i).x, stream[i].x, 0.01);
            EXPECT_NEAR(line.GetPoint(i).y, stream[i].y, 0.01);
        }
    }
    streams.endQuery();
    EXPECT_TRUE(found);

    // A .prj that names nothing: refused, naming the coordinate system.
    ASSERT_NO_FATAL_FAILURE(writeForeignFiles(dir, *cs, QStringLiteral("bad"), "PROJCS[\"made up\",nonsense]",
                                              square, stream));
    for (const GisImportKind kind : {GisImportKind::Streams, GisImportKind::Watersheds}) {
        const QString file = dir.filePath(kind == GisImportKind::Streams ? QStringLiteral("bad_streams.shp")
                                                                         : QStringLiteral("bad_sheds.shp"));
        kvon::CityObject features(db, gisImportClass(kind));
        const int64_t before = features.queryCount();
        // Clears any earlier text, so the reason found below was written by this import.
        failure.clear();
        EXPECT_FALSE(gisImport(shipped.model.get(), kind, file.toStdWString(), failure));
        EXPECT_NE(failure.find(L"coordinate system"), std::wstring::npos)
            << QString::fromStdWString(failure).toStdString();
        // A refused file must add no rows to the class it was meant for.
        EXPECT_EQ(features.queryCount(), before);
    }
}
