// OrivImportBenchmark: times bringing outside data into a fresh copy of the
// sample model (UTM 33N) as Close & Refresh does, one run each: a Shapefile
// of N two-point roads in UTM 32N (reprojected, NAME and LANES mapped), with
// the growth of the process's peak memory, and a SIDE x SIDE GeoTIFF
// terrain in WGS 84 (copied into the model's files and named by a terrain
// row), then until the ground tiles a view draws first hold it (the model's
// tiles made on the task pool as a view asks for them, no GL). Prints the
// load average beside the figures.
// scripts/import-benchmark runs it.
//   OrivImportBenchmark FOLDER [features] [side] [runs]

#include "BenchmarkMemory.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/tools/BenchmarkHome.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Platform/TimingTool.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

QByteArray importBenchLoad()
{
    const std::string load = kvon::TimingTool::LoadAverage();
    return load.empty() ? QByteArray("unknown") : QByteArray::fromStdString(load);
}

// The traditional axis order puts easting or longitude first. Without it GDAL 3 follows the EPSG
// definition, which gives latitude first for 4326. The caller owns the handle and must release it
// with OSRDestroySpatialReference.
OGRSpatialReferenceH importBenchSrs(int epsg)
{
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, epsg);
    OSRSetAxisMappingStrategy(srs, OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}

// Short roads spread over 3 km of the sample's corner of zone 33, written
// in zone 32's coordinates.
bool importBenchRoads(const QString& path, int count)
{
    // A size of 0 x 0 with no bands and GDT_Unknown is how GDAL is asked for a vector dataset.
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"), QFile::encodeName(path).constData(), 0, 0, 0,
                                 GDT_Unknown, nullptr);
    if (!ds)
        return false;
    OGRSpatialReferenceH zone32 = importBenchSrs(32632), zone33 = importBenchSrs(32633);
    OGRCoordinateTransformationH to32 = OCTNewCoordinateTransformation(zone33, zone32);
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "roads", zone32, wkbLineString, nullptr);
    // From here on, failures are carried in ok instead of returning early, so the dataset, the
    // transformation and both references are released on every path below.
    bool ok = layer && to32;
    for (const auto& [field, type] : {std::pair<const char*, OGRFieldType>{"NAME", OFTString}, {"LANES", OFTInteger}}) {
        OGRFieldDefnH defn = OGR_Fld_Create(field, type);
        // OGR_L_CreateField copies the definition, so it is destroyed in each pass, even when ok
        // is already false and the field isn't created.
        ok = ok && OGR_L_CreateField(layer, defn, TRUE) == OGRERR_NONE;
        OGR_Fld_Destroy(defn);
    }
    // Roads fill a grid 316 columns wide at 9.5 m spacing, about 3002 m. As 316 x 316 is 99856,
    // the default 100000 roads fill 316 rows and start one more. Larger counts add rows to the
    // north and don't widen the grid.
    const int side = 316;
    for (int i = 0; ok && i < count; ++i) {
        // Road 317 falls in column 1, row 1: it runs from (500009.5, 5500009.5) to (500015.5,
        // 5500012.5). At 6 m by 3 m a road stays inside its 9.5 m grid step and doesn't touch its
        // neighbours.
        double x[2] = {500000.0 + (i % side) * 9.5, 500000.0 + (i % side) * 9.5 + 6.0};
        double y[2] = {5500000.0 + (i / side) * 9.5, 5500000.0 + (i / side) * 9.5 + 3.0};
        // Both end points are converted in place, so x and y hold zone 32 coordinates afterwards.
        // Assigning ok directly loses no earlier failure, since the loop only enters with ok true.
        ok = OCTTransform(to32, 2, x, y, nullptr);
        OGRFeatureH f = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGR_F_SetFieldString(f, 0, QByteArray("Road ").append(QByteArray::number(i)).constData());
        // Lane counts cycle through 1 to 4: road 3 gets 4 and road 4 gets 1 again.
        OGR_F_SetFieldInteger(f, 1, 1 + i % 4);
        OGRGeometryH line = OGR_G_CreateGeometry(wkbLineString);
        OGR_G_AddPoint_2D(line, x[0], y[0]);
        OGR_G_AddPoint_2D(line, x[1], y[1]);
        // The feature takes ownership of the line, so the line must not be destroyed separately.
        // OGR_F_Destroy below frees both.
        OGR_F_SetGeometryDirectly(f, line);
        // A road whose transformation failed isn't written, but its feature is still destroyed
        // before the loop ends.
        ok = ok && OGR_L_CreateFeature(layer, f) == OGRERR_NONE;
        OGR_F_Destroy(f);
    }
    // Closing writes out what GDAL still buffers and invalidates the layer handle, so the layer
    // can't be used after this.
    GDALClose(ds);
    if (to32)
        OCTDestroyCoordinateTransformation(to32);
    OSRDestroySpatialReference(zone32);
    OSRDestroySpatialReference(zone33);
    return ok;
}

// A WGS 84 height raster of side x side cells over the sample's corner.
bool importBenchTerrain(const QString& path, int side)
{
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), QFile::encodeName(path).constData(), side, side, 1,
                                 GDT_Float32, nullptr);
    if (!ds)
        return false;
    // The raster spans 0.05 degrees each way whatever its side, so a larger side means finer
    // cells, not more ground: a side of 4000 gives cells of 0.0000125 degrees.
    const double cell = 0.05 / side;
    // The origin is the north-west corner, and the negative cell height makes rows run south. The
    // raster covers 14.99 to 15.04 degrees east and 49.61 to 49.66 degrees north.
    double gt[6] = {14.99, cell, 0.0, 49.66, 0.0, -cell};
    GDALSetGeoTransform(ds, gt);
    OGRSpatialReferenceH srs = importBenchSrs(4326);
    char* wkt = nullptr;
    OSRExportToWkt(srs, &wkt);
    GDALSetProjection(ds, wkt);
    // OSRExportToWkt allocates the text with GDAL's allocator, so CPLFree has to release it.
    CPLFree(wkt);
    OSRDestroySpatialReference(srs);
    // One row buffer is refilled for each line, so memory grows with the side and not with its
    // square.
    std::vector<float> row(size_t(side), 0.0f);
    bool ok = true;
    for (int j = 0; ok && j < side; ++j) {
        // The heights form a tilted plane: column 100 of row 50 gets 100 + 1 + 1 = 102.
        for (int i = 0; i < side; ++i)
            row[size_t(i)] = float(100.0 + 0.01 * i + 0.02 * j);
        ok = GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, j, side, 1, row.data(), side, 1, GDT_Float32, 0, 0)
             == CE_None;
    }
    GDALClose(ds);
    return ok;
}

// Finds a provider by the file's suffix, so roads100000.shp is looked up as ".shp", and has it
// connect the file to the model. The callbacks write into this function's locals, which relies on
// them running before Enumerate and fileConnect return. The result is null when there is no
// provider or no configuration was handed over; with no provider, error stays as it was.
std::shared_ptr<kvon::api::DataImportConfig> importBenchConnect(kvon::api::CoreModel& model, const QString& path,
                                                                std::wstring& error)
{
    std::shared_ptr<kvon::api::IDataProvider> provider;
    kvon::api::DataProviderRegistry::Instance().Enumerate(
        (QStringLiteral(".") + QFileInfo(path).suffix()).toStdWString(), [&provider](const auto& p) {
            provider = p;
            return false;
        });
    std::shared_ptr<kvon::api::DataImportConfig> config;
    if (provider)
        provider->fileConnect(
            &model,
            [&config](const std::shared_ptr<kvon::api::DataImportConfig>& c) {
                config = c;
                return true;
            },
            path.toStdWString(),
            [&error](const wchar_t* text) {
                // Messages are appended, so several reports from one connection are all kept.
                error += text;
                return true;
            });
    return config;
}

// Seconds from now until the context's render list holds the first ground
// tile and until every ground tile asked for is in, as a view opening the
// model gets them: the ground layer loaded, tiles made on the task pool.
std::pair<double, double> importBenchGroundShown(kvon::Database* db, const QElapsedTimer& clock)
{
    // The context is local, so each call starts with no tiles loaded and a run can't profit from
    // the tiles of the one before.
    kvon::BrivoGraphicsContext gc;
    gc.setTileMeshSource(std::make_shared<kvon::TileMeshGenerator>(db));
    // Only ground layers are loaded, so the pending count below waits for no tiles of roads or
    // other objects.
    for (const kvon::Layer& layer : kvon::Layer::GetLayers(db))
        if (layer.isGround())
            gc.LoadTileCache(std::make_shared<const kvon::TileSetInfo>(layer.getID(), layer.getName(),
                                                                       layer.getClassIDs(), true, nullptr),
                             L"");
    // A value of -1 means no ground tile has been seen. It is returned as such if the pending
    // count reaches zero without one.
    double first = -1.0;
    for (;;) {
        // The list is looked at before the pending count, so a tile that came in during the last
        // event pass is still noted before the loop ends.
        if (first < 0.0)
            for (const auto& entry : gc.renderList()->snapshot())
                if (entry->ground && !entry->meshes.empty()) {
                    first = clock.nsecsElapsed() / 1e9;
                    break;
                }
        if (gc.pendingTileMeshes() == 0)
            break;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return {first, clock.nsecsElapsed() / 1e9};
}

} // namespace

int main(int argc, char** argv)
{
    BenchmarkHome home;
    if (!home.isValid())
        return 2;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: OrivImportBenchmark FOLDER [features] [side] [runs]\n");
        return 2;
    }
    const QString folder = args[1];
    const int features = args.size() > 2 ? args[2].toInt() : 100000;
    const int side = args.size() > 3 ? args[3].toInt() : 4000;
    const int runs = args.size() > 4 ? args[4].toInt() : 3;
    // The drivers must be registered before the sources are written, because GDALGetDriverByName
    // finds nothing until then.
    GDALAllRegister();
    const QString sources = QDir(folder).filePath(QStringLiteral("sources"));
    QDir().mkpath(sources);
    const QString roads = QDir(sources).filePath(QStringLiteral("roads%1.shp").arg(features));
    const QString terrain = QDir(sources).filePath(QStringLiteral("terrain%1.tif").arg(side));
    // Sources are kept between launches and found by the size in their names, so each size is
    // written once. The terrain is only tried once the roads are there.
    if ((!QFile::exists(roads) && !importBenchRoads(roads, features))
        || (!QFile::exists(terrain) && !importBenchTerrain(terrain, side))) {
        std::fprintf(stderr, "cannot write the sources in %s\n", qPrintable(sources));
        return 1;
    }

    std::printf("load average: %s\n", importBenchLoad().constData());
    for (int run = 1; run <= runs; ++run) {
        const QString modelFolder = QDir(folder).filePath(QStringLiteral("run%1").arg(run));
        // The folder of this run is deleted with everything in it, so nothing else may be kept
        // under run1, run2 and so on. The folders are left on disk at the end.
        QDir(modelFolder).removeRecursively();
        QString error;
        // No options are passed: the features argument sets how many roads are imported, not the
        // size of the sample model.
        if (!kvon::CreateSampleModel(modelFolder, QStringLiteral("Import"), &error)) {
            std::fprintf(stderr, "cannot make the sample model: %s\n", qPrintable(error));
            return 1;
        }
        const std::wstring modelPath = QDir(modelFolder).filePath(QStringLiteral("Import.sqlite")).toStdWString();
        {
            // This database lives only in the inner block, so it is closed before the manager
            // opens the same file below.
            std::unique_ptr<kvon::Database> db = kvon::Database::Open(modelPath, &error);
            // AddClass reports failure with a negative value. The chain stops at the first
            // failure, so nothing is called on a database that didn't open.
            if (!db
                || db->AddClass(L"Ground", kvon::ClassType_TerrainSurface,
                                {{kvon::CityObject::_Name(), fdo::DataType_String},
                                 {kvon::CityObject::_Uri(), fdo::DataType_String},
                                 {kvon::CityObject::_DataSourceID(), fdo::DataType_String}},
                                &error)
                       < 0
                || !db->FlushUndoStack()) {
                std::fprintf(stderr, "cannot add the terrain class: %s\n", qPrintable(error));
                return 1;
            }
        }
        // Manager, journal and model belong to one run. They are destroyed in reverse order at its
        // end, so the model reference goes before the journal and the manager it was opened with.
        kvon::api::CoreModelManager manager;
        kvon::DatabaseUpgradeJournal journal;
        std::shared_ptr<kvon::api::CoreModel> model = manager.openCityModel(modelPath, journal);
        if (!model) {
            std::fprintf(stderr, "cannot open the sample model\n");
            return 1;
        }

        std::wstring why;
        // The peak is reset once the model is open, so the growth printed later leaves out making
        // and opening it.
        benchmarkResetPeak();
        const double rssBefore = benchmarkStatusMb("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        // The mappings below need the FDO type of configuration. The cast gives null both when
        // nothing connected and when another type came back, and why may be empty in either case.
        // Connecting counts towards the roads' time.
        auto config = std::dynamic_pointer_cast<kvon::api::FdoDataImportConfig>(importBenchConnect(*model, roads, why));
        if (!config) {
            std::fprintf(stderr, "run %d: roads not connected: %s\n", run, qPrintable(QString::fromStdWString(why)));
            return 1;
        }
        config->targetClassName = L"Road";
        // The key is the model's attribute and the value the Shapefile column. NAME and LANES must
        // match the fields importBenchRoads creates.
        config->attributeMappings[L"Name"] = {L"NAME", kvon::UOM_None};
        config->attributeMappings[L"Lanes"] = {L"LANES", kvon::UOM_None};
        kvon::BBox2d extent;
        uint64_t added = 0, updated = 0, removed = 0;
        // The commit runs only after a successful import and is part of the measured time.
        if (!config->import(extent, added, updated, removed, false, false) || !model->Db()->CommitChanges("Refresh data source(s)", 0)) {
            std::fprintf(stderr, "run %d: roads not imported: %s\n", run,
                         qPrintable(QString::fromStdWString(config->failedReason())));
            return 1;
        }
        const qint64 roadsMs = clock.elapsed();
        // Growth is the highest resident memory and kept is what remains now, both above the level
        // before the import: 200 MB before, a peak of 350 and 260 now give +150 and +60.
        const double growth = benchmarkStatusMb("VmHWM:") - rssBefore;
        const double kept = benchmarkStatusMb("VmRSS:") - rssBefore;

        // The clock isn't restarted again in this run, so the ground tile figures include the
        // terrain import: 2.00 s for the import and 2.30 s for the first tile mean the tile came
        // 0.30 s later.
        clock.restart();
        auto raster = importBenchConnect(*model, terrain, why);
        if (!raster || !raster->import(extent, added, updated, removed, false, false)
            || !model->Db()->CommitChanges("Refresh data source(s)", 0)) {
            // With no configuration there is no failedReason to ask, so the text gathered while
            // connecting is printed instead.
            std::fprintf(stderr, "run %d: terrain not imported: %s\n", run,
                         qPrintable(QString::fromStdWString(raster ? raster->failedReason() : why)));
            return 1;
        }
        const qint64 terrainMs = clock.elapsed();
        const auto [firstGround, allGround] = importBenchGroundShown(model->Db(), clock);
        std::printf("run %d: %d roads reprojected and mapped in %.2f s, peak memory +%.1f MB (+%.1f MB kept); "
                    "%d x %d terrain imported in %.2f s, its first ground tile made %.2f s after the drop, all "
                    "%.2f s\n",
                    run, features, roadsMs / 1000.0, growth, kept, side, side, terrainMs / 1000.0, firstGround,
                    allGround);
    }
    // A load that differs much from the one printed at the start tells the reader that the runs
    // didn't share the same conditions.
    std::printf("load average: %s\n", importBenchLoad().constData());
    return 0;
}
