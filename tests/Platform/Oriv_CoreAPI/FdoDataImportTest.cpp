/*
 * Runs whole imports of roads, terrain, point clouds and images into a city model and reads the
 * results back through queries, files on disk or drawn overlays. The fixture opens a sample model
 * in SetUp(), writes source files into a temporary folder and passes them to connect(), which
 * finds a provider by extension and collects the configurations it offers; roadsConfig() adds a
 * target class and mappings. An import leaves its changes pending until CommitChanges() makes an
 * undo step of them. Tests that switch to another model, or open the same one again, release the
 * current one first.
 */
#include "common/LasTestFile.h"
#include "common/OgrTestSrs.h"
#include "common/SampleModelDir.h"
#include "common/TestSupport.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_CoreAPI/FdoFileDataProvider.h>
#include <Oriv_CoreAPI/NewModelConfig.h>
#include <Oriv_CoreAPI/PointCloudDataImportConfig.h>
#include <Oriv_CoreAPI/RasterDataImportConfig.h>
#include <Oriv_CoreAPI/SrcExprEvaluator.h>
#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/JsonRegister.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Data/ToolTipProcessor.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/Progress.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/TerrainOverlayConfig.h>

#include <gtest/gtest.h>

#include <limits>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <set>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using kvon::api::DataImportConfig;
using kvon::api::FdoDataImportConfig;
using kvon::api::IDataProvider;
using kvon::api::RasterDataImportConfig;

// One road as it is written to the test Shapefile and later compared with what the model holds.
// The order of the list counts: tests refer to rows by index, so entry 1 is High Street with 4
// lanes, and "feature 3" in an error text is Mill Lane.
struct ImportRoad {
    const char* name;
    int lanes;
    // The third road has the word "one" here. Mapped to an integer attribute, this column converts
    // for features 1 and 2 and fails at feature 3, when part of the import has already gone
    // through.
    const char* lanesText;
    std::vector<std::pair<double, double>> points;
};

// Roads near the border of UTM zones 32 and 33, in zone 32's coordinates.
const std::vector<ImportRoad> kImportRoads = {
    {"Ring", 2, "2", {{720000.0, 5500000.0}, {720400.0, 5500300.0}}},
    {"High Street", 4, "4", {{721000.0, 5501000.0}, {721500.0, 5501200.0}, {722000.0, 5501100.0}}},
    {"Mill Lane", 1, "one", {{719500.0, 5499000.0}, {719600.0, 5499800.0}}},
};

class FdoDataImportTest : public ::testing::Test {
protected:
    // A fatal failure here, also one inside open(), makes gtest skip the test body, so the tests
    // may use the model without checking it again.
    void SetUp() override
    {
        // GDALGetDriverByName() in the writers below finds a driver only once the drivers are
        // registered.
        GDALAllRegister();
        oriv::test::app(); // import scripts need the application
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        open();
    }

    void open()
    {
        model = manager.openCityModel(sample.dbPath, journal);
        ASSERT_TRUE(model);
    }

    // Closes the model and opens its file again.
    void reopen()
    {
        // The model is released before the pool is emptied, so that the connections it held can be
        // closed too. What the test reads afterwards comes from the file and not from state left
        // in memory.
        model.reset();
        kvon::Database::CloseAllFreeConnections(nullptr);
        open();
    }

    std::vector<std::shared_ptr<DataImportConfig>> storedConfigs() const
    {
        std::vector<std::shared_ptr<DataImportConfig>> out;
        // Answering true asks for the next configuration; the list is therefore complete and in
        // the order the model gives.
        model->getDataImportConfigs([&out](std::shared_ptr<DataImportConfig> c) {
            out.push_back(std::move(c));
            return true;
        });
        return out;
    }

    // Name, lanes and first vertex of each road the data source imported.
    std::vector<std::tuple<std::wstring, int64_t, double, double>> importedRoads(const std::wstring& guid) const
    {
        std::vector<std::tuple<std::wstring, int64_t, double, double>> out;
        kvon::CityObject roads(model->Db(), L"Road");
        // Filtering by the data source keeps the sample's own roads out. Callers compare the rows
        // by index, so they rely on the query returning them in the order of the source file.
        EXPECT_TRUE(roads.querySequential(kvon::CityObject::CreateFilterByDataSourceID(guid)));
        while (roads.readNext()) {
            kvon::GeometryBuffer line;
            EXPECT_TRUE(roads.getGeometryBuffer(line));
            EXPECT_GT(line.point_count(), 0u);
            // EXPECT_GT above does not stop the function, so the point count is tested again here;
            // without that, a row with empty geometry would lead to a read of a vertex that is not
            // there.
            out.emplace_back(roads.get(L"Name").AsString(), roads.get(L"Lanes").AsInt64(),
                             line.point_count() ? line.GetPoint(0).x : 0.0, line.point_count() ? line.GetPoint(0).y : 0.0);
        }
        return out;
    }

    // A Shapefile of kImportRoads; `epsg` 0 writes no .prj.
    std::wstring writeRoads(const QString& name, int epsg)
    {
        const QString path = files.filePath(name + QStringLiteral(".shp"));
        // Zero width, height and bands with an unknown pixel type is how GDAL is asked for a
        // vector dataset. The call makes the .shp with its companion files, among them the .dbf
        // that holds the attributes.
        GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"), QFile::encodeName(path).constData(), 0, 0,
                                     0, GDT_Unknown, nullptr);
        EXPECT_TRUE(ds);
        OGRSpatialReferenceH srs = epsg ? oriv::test::ogrTestSrs(epsg) : nullptr;
        OGRLayerH layer = GDALDatasetCreateLayer(ds, name.toUtf8().constData(), srs, wkbLineString, nullptr);
        // The order of this list fixes the field indices 0, 1 and 2 by which the features are
        // filled further down; a field added in front would shift them.
        for (const auto& [field, type] : {std::pair<const char*, OGRFieldType>{"NAME", OFTString},
                                          {"LANES", OFTInteger},
                                          {"LANES_TXT", OFTString}}) {
            OGRFieldDefnH defn = OGR_Fld_Create(field, type);
            OGR_L_CreateField(layer, defn, TRUE);
            OGR_Fld_Destroy(defn);
        }
        for (const ImportRoad& road : kImportRoads) {
            OGRFeatureH f = OGR_F_Create(OGR_L_GetLayerDefn(layer));
            OGR_F_SetFieldString(f, 0, road.name);
            OGR_F_SetFieldInteger(f, 1, road.lanes);
            OGR_F_SetFieldString(f, 2, road.lanesText);
            OGRGeometryH line = OGR_G_CreateGeometry(wkbLineString);
            for (const auto& [x, y] : road.points)
                OGR_G_AddPoint_2D(line, x, y);
            // The "Directly" form hands the geometry over to the feature, so it must not be
            // destroyed separately; OGR_F_Destroy() below frees both.
            OGR_F_SetGeometryDirectly(f, line);
            EXPECT_EQ(OGR_L_CreateFeature(layer, f), OGRERR_NONE);
            OGR_F_Destroy(f);
        }
        // Closing writes out what GDAL still buffers. The returned path is ready for an import
        // only after this, and the spatial reference is released once the dataset no longer needs
        // it.
        GDALClose(ds);
        if (srs)
            OSRDestroySpatialReference(srs);
        return path.toStdWString();
    }

    // A WGS 84 height raster over a corner of zone 33, with the no-data value
    // it declares (NaN: none).
    std::wstring writeTerrain(const QString& name, double noData = NAN)
    {
        const QString path = files.filePath(name);
        const int n = 64;
        GDALDatasetH ds =
            GDALCreate(GDALGetDriverByName("GTiff"), QFile::encodeName(path).constData(), n, n, 1, GDT_Float32, nullptr);
        EXPECT_TRUE(ds);
        // Top-left corner at 15.0 degrees east and 49.7 north with pixels of 0.001 degree; the
        // negative last term makes rows run south. The 64 x 64 pixels reach 15.064 east and 49.636
        // north.
        double gt[6] = {15.0, 0.001, 0.0, 49.7, 0.0, -0.001};
        GDALSetGeoTransform(ds, gt);
        OGRSpatialReferenceH srs = oriv::test::ogrTestSrs(4326);
        // OSRExportToWkt() allocates this string, and it has to be freed with CPLFree().
        char* wkt = nullptr;
        OSRExportToWkt(srs, &wkt);
        GDALSetProjection(ds, wkt);
        CPLFree(wkt);
        OSRDestroySpatialReference(srs);
        std::vector<float> heights(size_t(n) * n);
        // Heights rise by 1 per column and by 0.5 per row: index 130 is column 2 of row 2 and gets
        // 200 + 2 + 1 = 203. The highest value, in the last pixel, is 294.5, so a no-data value of
        // -9999 never collides with a height.
        for (int i = 0; i < n * n; ++i)
            heights[size_t(i)] = 200.0f + float(i % n) + float(i / n) * 0.5f;
        EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, n, n, heights.data(), n, n, GDT_Float32, 0, 0),
                  CE_None);
        // NaN stands for "declare nothing" and is unequal even to itself, so it has to be
        // recognised with isnan().
        if (!std::isnan(noData)) {
            EXPECT_EQ(GDALSetRasterNoDataValue(GDALGetRasterBand(ds, 1), noData), CE_None);
        }
        GDALClose(ds);
        return path.toStdWString();
    }

    // What one fileConnect() call gave: its return value and what it passed to the two callbacks.
    // When no provider takes the extension the defaults stay: false and two empty lists.
    struct Connected {
        bool result = false;
        std::vector<std::shared_ptr<DataImportConfig>> configs;
        std::vector<std::wstring> errors;
    };

    Connected connect(const std::wstring& path)
    {
        Connected out;
        // suffix() returns the part after the last dot without the dot, but the registry matches
        // extensions with it, so it is put back: "dem.tif" is looked up as ".tif".
        const QString extension = QStringLiteral(".") + QFileInfo(QString::fromStdWString(path)).suffix();
        std::shared_ptr<IDataProvider> provider;
        // Answering false ends the enumeration at once, so the first provider that handles the
        // extension is the one used.
        kvon::api::DataProviderRegistry::Instance().Enumerate(extension.toStdWString(), [&provider](const auto& p) {
            provider = p;
            return false;
        });
        EXPECT_TRUE(provider) << extension.toStdString();
        if (!provider)
            return out;
        // Both callbacks answer true, so the provider is never asked to stop early and the lists
        // hold everything it reported.
        out.result = provider->fileConnect(
            model.get(),
            [&out](const std::shared_ptr<DataImportConfig>& config) {
                out.configs.push_back(config);
                return true;
            },
            path,
            [&out](const wchar_t* text) {
                out.errors.emplace_back(text);
                return true;
            });
        return out;
    }

    // The common start of the road tests: connects the file, targets the Road class and maps Name
    // and Lanes from the columns of the same meaning. It returns null after a failed expectation,
    // so callers have to ASSERT on the result before using it.
    std::shared_ptr<FdoDataImportConfig> roadsConfig(const std::wstring& path)
    {
        const Connected out = connect(path);
        EXPECT_TRUE(out.result);
        EXPECT_EQ(out.configs.size(), 1u);
        auto config = out.configs.empty() ? nullptr : std::dynamic_pointer_cast<FdoDataImportConfig>(out.configs[0]);
        EXPECT_TRUE(config);
        if (!config)
            return nullptr;
        config->targetClassName = L"Road";
        config->attributeMappings[L"Name"] = {L"NAME", kvon::UOM_None};
        config->attributeMappings[L"Lanes"] = {L"LANES", kvon::UOM_None};
        return config;
    }

    // The database file, its write-ahead log folded in, and every file of
    // its files folder; the model stays open.
    std::map<std::string, std::string> modelBytes()
    {
        kvon::Database* db = model->Db();
        {
            // The lock stays held over both steps below. Free connections go first because a
            // reader that still uses the write-ahead log can keep the TRUNCATE checkpoint from
            // finishing; afterwards the log is cut to zero bytes and its content is in the main
            // file.
            std::lock_guard<std::recursive_mutex> lock(db->StoreLock());
            kvon::Database::CloseAllFreeConnections(nullptr);
            EXPECT_TRUE(db->WriterConnection().Exec("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        std::map<std::string, std::string> out;
        const QString dbFile = QString::fromStdWString(sample.dbPath);
        QDirIterator it(QFileInfo(dbFile).absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The shared-memory index and the lock files can change without any change to the
            // model's content, so comparing them would report false differences.
            if (file.endsWith(QLatin1String("-shm")) || file.endsWith(QLatin1String(".lock")))
                continue;
            QFile f(file);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
            // The map holds a SHA-1 per path, not the bytes themselves. Comparing two such maps
            // therefore reveals a changed file as well as one that was added or left behind.
            out[file.toStdString()] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex().toStdString();
        }
        return out;
    }

    // With an empty GUID the sample's own roads are counted too; with a GUID, just the rows tagged
    // with that data source.
    int64_t roadCount(const std::wstring& guid = {}) const
    {
        kvon::CityObject roads(model->Db(), L"Road");
        return guid.empty() ? roads.queryCount() : roads.queryCount(kvon::CityObject::CreateFilterByDataSourceID(guid));
    }

    // Members are destroyed in reverse order, so the model goes before the journal and the manager
    // it was opened with, and before the temporary folder is removed. Keep the model last.
    oriv::test::SampleModelDir sample;
    QTemporaryDir files;
    kvon::api::CoreModelManager manager;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::api::CoreModel> model;
};

TEST_F(FdoDataImportTest, RoadsOfAnotherZoneAreReprojectedMappedAndTaggedAndUndoTakesThemBack)
{
    // The file is in EPSG:32632 while the results are checked in EPSG:32633, so the import has to
    // reproject; coordinates copied unchanged would miss by hundreds of kilometres.
    const std::wstring path = writeRoads(QStringLiteral("roads"), 32632);
    const auto config = roadsConfig(path);
    ASSERT_TRUE(config);
    ASSERT_TRUE(config->srcCS) << "the .prj gives the source's system";
    ASSERT_TRUE(config->srcTable());
    const int64_t before = roadCount();

    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false)) << std::string(
        QString::fromStdWString(config->failedReason()).toUtf8().constData());
    EXPECT_TRUE(config->failedReason().empty());
    EXPECT_EQ(added, kImportRoads.size());
    EXPECT_NE(config->id(), 0) << "the data source is stored with its features";
    ASSERT_FALSE(config->guid().empty());
    EXPECT_EQ(roadCount(config->guid()), int64_t(kImportRoads.size()));

    // Each vertex where PROJ puts it, the attributes mapped.
    OGRSpatialReferenceH from = oriv::test::ogrTestSrs(32632);
    OGRSpatialReferenceH to = oriv::test::ogrTestSrs(32633);
    // The expected positions come from a transformation built directly through OGR, independent of
    // the import's own path, so an error in the latter cannot cancel itself out.
    OGRCoordinateTransformationH proj = OCTNewCoordinateTransformation(from, to);
    ASSERT_TRUE(proj);
    kvon::CityObject roads(model->Db(), L"Road");
    ASSERT_TRUE(roads.querySequential(kvon::CityObject::CreateFilterByDataSourceID(config->guid())));
    size_t i = 0;
    while (roads.readNext()) {
        ASSERT_LT(i, kImportRoads.size());
        // Rows are matched with the written roads by position. The ASSERT before this line keeps
        // the index in range if more rows come back than were written.
        const ImportRoad& road = kImportRoads[i++];
        EXPECT_EQ(roads.get(L"Name").AsString(), QString::fromUtf8(road.name).toStdWString());
        EXPECT_EQ(roads.get(L"Lanes").AsInt64(), road.lanes);
        kvon::GeometryBuffer line;
        ASSERT_TRUE(roads.getGeometryBuffer(line));
        ASSERT_EQ(line.point_count(), road.points.size());
        for (size_t p = 0; p < road.points.size(); ++p) {
            // OCTTransform() overwrites its arguments, so it works on copies and the shared list
            // of roads stays in zone 32.
            double x = road.points[p].first, y = road.points[p].second;
            ASSERT_TRUE(OCTTransform(proj, 1, &x, &y, nullptr));
            EXPECT_NEAR(line.GetPoint(p).x, x, 0.001);
            EXPECT_NEAR(line.GetPoint(p).y, y, 0.001);
            EXPECT_TRUE(extent.contains(kvon::Vec2d(x, y)));
        }
    }
    EXPECT_EQ(i, kImportRoads.size());
    OCTDestroyCoordinateTransformation(proj);
    OSRDestroySpatialReference(from);
    OSRDestroySpatialReference(to);

    // A refresh replaces what the first import brought.
    added = removed = 0;
    // The counters were set back to zero so that the values below can only come from this run.
    // Three roads go and three come, which leaves three rows of this source and not six.
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false));
    EXPECT_EQ(added, kImportRoads.size());
    EXPECT_EQ(removed, kImportRoads.size());
    EXPECT_EQ(roadCount(config->guid()), int64_t(kImportRoads.size()));

    // Read back from the model, the record is a feature-file source again.
    const auto stored = std::dynamic_pointer_cast<FdoDataImportConfig>(model->getDataImportConfig(config->id()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->sourceFile(), path);
    // The data store inside a Shapefile is named after the file without its extension.
    EXPECT_EQ(stored->sourceDataStore(), L"roads");
    EXPECT_TRUE(stored->hasBeenImported());

    // One undo step takes back the import and its data source.
    kvon::Database* db = model->Db();
    // The import and the refresh were both still pending and become one step here. Undoing it
    // returns the count to the value before either of them, not to the three roads of the first
    // run.
    ASSERT_TRUE(db->CommitChanges("Refresh data source(s)", 0));
    kvon::DiffStat diff;
    ASSERT_TRUE(db->UndoCommit(diff));
    EXPECT_EQ(roadCount(), before);
    EXPECT_FALSE(model->getDataImportConfig(config->id())) << "the record goes with the undo";
}

TEST_F(FdoDataImportTest, AFailedOrCancelledImportLeavesTheModelAsItWas)
{
    const std::wstring withPrj = writeRoads(QStringLiteral("roads"), 32632);
    const std::wstring noPrj = writeRoads(QStringLiteral("nocs"), 0);

    // One way for an import to fail. The change is applied to a configuration that is otherwise
    // good, so the failure can be put down to that change, to the file without a system, or to the
    // cancelled progress.
    struct Case {
        const char* what;
        std::wstring path;
        std::function<void(FdoDataImportConfig&)> change;
        std::wstring reason; // a part of failedReason()
        // Filled by the first loop below, so that the record exists in the model, with its id and
        // GUID, before the failing import runs.
        std::shared_ptr<FdoDataImportConfig> config = {};
    };
    // Some of these are wrong from the start, such as a missing class; others show only at feature
    // 2 or 3, after earlier features went through. The latter check that work already done is
    // taken back.
    std::vector<Case> cases = {
        {"unknown coordinate system", noPrj, [](FdoDataImportConfig&) {}, L"is unknown"},
        {"a value that does not fit its attribute, third feature", withPrj,
         [](FdoDataImportConfig& c) { c.attributeMappings[L"Lanes"] = {L"LANES_TXT", kvon::UOM_None}; },
         L"'one' of feature 3"},
        {"an expression naming no attribute", withPrj,
         [](FdoDataImportConfig& c) { c.attributeMappings[L"Name"] = {L"STREET + 'x'", kvon::UOM_None}; },
         L"Unknown attribute 'STREET'"},
        {"a target class the model lacks", withPrj, [](FdoDataImportConfig& c) { c.targetClassName = L"Canal"; },
         L"'Canal' is not in the model"},
        {"cancelled", withPrj, [](FdoDataImportConfig&) {}, L"The import was cancelled."},
        {"a script that does not parse", withPrj, [](FdoDataImportConfig& c) { c.customScript = L"Road.Name = ;"; },
         L"The import script does not parse"},
        {"a script that throws at the second feature", withPrj,
         [](FdoDataImportConfig& c) {
             // Only High Street has 4 lanes and it is the second feature, so the first one passes
             // through the script before the error is thrown.
             c.customScript = L"if (SOURCE.LANES == 4) throw new Error('four'); Road.Name = SOURCE.NAME;";
         },
         L"Feature 2: The import script failed: Error: four"},
        {"a script that never ends", withPrj, [](FdoDataImportConfig& c) { c.customScript = L"while (true) {}"; },
         L"was stopped"},
        {"a script setting an attribute the class lacks", withPrj,
         [](FdoDataImportConfig& c) { c.customScript = L"Road.Canal = 1;"; }, L"sets 'Canal'"},
        {"a script setting the feature's data source", withPrj,
         [](FdoDataImportConfig& c) { c.customScript = L"Road.DataSourceID = 'x';"; }, L"sets 'DataSourceID'"},
        {"a script setting an object", withPrj,
         [](FdoDataImportConfig& c) { c.customScript = L"Road.Name = {a: 1};"; }, L"no value"},
    };
    // Data sources are stored when they are added, before their first import.
    for (Case& c : cases) {
        c.config = roadsConfig(c.path);
        ASSERT_TRUE(c.config);
        c.change(*c.config);
        ASSERT_TRUE(c.config->save(false));
    }
    // The stored records are made part of the committed state before the snapshot. Otherwise
    // HasPendingChanges() would already be true when the first failing import starts.
    ASSERT_TRUE(model->Db()->CommitChanges("Add data source(s)", 0));
    const std::map<std::string, std::string> pristine = modelBytes();
    // The import's large page cache is the writer's only while it runs.
    const auto cacheSize = [this] {
        // SQLite keeps cache_size per connection, so the value has to be asked of the writer
        // connection itself; another connection would not show what the import did.
        fdo::Statement st = model->Db()->WriterConnection().Prepare("PRAGMA cache_size");
        return st.step() ? st.int64(0) : 0;
    };
    const int64_t cache = cacheSize();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t id = c.config->id();
        const std::wstring guid = c.config->guid();
        std::unique_ptr<kvon::Progress> outer;
        // The cancelled case is recognised by its expected text, so a change to that text in the
        // table has to be made here too. The import starts while an already cancelled progress is
        // alive; it dies at the end of the round, before the next case runs.
        if (c.reason == L"The import was cancelled.") {
            outer = std::make_unique<kvon::Progress>(L"Processing Data Sources", 1);
            outer->cancel();
        }
        kvon::BBox2d extent;
        uint64_t added = 0, updated = 0, removed = 0;
        EXPECT_FALSE(c.config->import(extent, added, updated, removed, false, false));
        EXPECT_NE(c.config->failedReason().find(c.reason), std::wstring::npos)
            << QString::fromStdWString(c.config->failedReason()).toStdString();
        EXPECT_EQ(added, 0u);
        // The record was stored before, so a failed import must leave its identity alone and must
        // not mark it as imported.
        EXPECT_EQ(c.config->id(), id);
        EXPECT_EQ(c.config->guid(), guid);
        EXPECT_FALSE(c.config->hasBeenImported());
        EXPECT_FALSE(model->Db()->HasPendingChanges());
        EXPECT_EQ(cacheSize(), cache);
    }
    // Compared once after the whole series, so a trace left by one of the cases would show up
    // here, in the database as well as in the files folder.
    EXPECT_EQ(modelBytes(), pristine);
    // After one that succeeds too.
    const auto good = roadsConfig(withPrj);
    // This configuration is new and has no stored record yet. It is the one import in the test
    // that succeeds, which checks that the cache size is put back on that path as well.
    ASSERT_TRUE(good);
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(good->import(extent, added, updated, removed, false, false));
    EXPECT_GT(added, 0u);
    EXPECT_EQ(cacheSize(), cache);
}

TEST_F(FdoDataImportTest, RandomFacadeStylesNameStylesOfTheLibraryAndRepeatPerFeature)
{
    // A content library with three facade styles, one of them in a sub-catalogue,
    // and an item inside a style's resource folder that is no style.
    QTemporaryDir library;
    for (const char* item : {"Styles/Facade/Brick.PraxItem", "Styles/Facade/Old Town/Render.PraxItem",
                             "Styles/Facade/Stone.PraxItem", "Styles/Facade/Stone.style/Inner.PraxItem",
                             "Styles/Street/Asphalt.PraxItem"}) {
        const QString path = library.filePath(QString::fromLatin1(item));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    // The content manager is shared by the whole process, so the library on top is kept and put
    // back at the end; otherwise later tests would look for styles in a temporary folder that is
    // gone.
    auto& contents = ContentManagement::ContentManager::Instance();
    const std::shared_ptr<ContentManagement::ContentLibrary> before = contents.top();
    contents.setTop(std::make_shared<ContentManagement::ContentLibrary>(library.path().toStdWString(), std::wstring(), nullptr));
    // An id is the path below "Styles" without the extension, so Styles/Facade/Old
    // Town/Render.PraxItem becomes "Facade/Old Town/Render". Asphalt is left out because it lies
    // under Street, and Inner because it lies inside the folder of Stone.
    const std::vector<std::wstring> styles = {L"Facade/Brick", L"Facade/Old Town/Render", L"Facade/Stone"};
    EXPECT_EQ(kvon::api::SrcExprEvaluator::FacadeStyleIds(), styles);

    const auto config = roadsConfig(writeRoads(QStringLiteral("roads"), 32632));
    ASSERT_TRUE(config);
    config->attributeMappings[L"Name"] = {L"randomFacadeStyle()", kvon::UOM_None};
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(config->failedReason()).toStdString();
    // The Name attribute holds the chosen style id in this test, which is why the first element of
    // the tuple is compared with the list of styles.
    std::vector<std::wstring> mapped;
    for (const auto& road : importedRoads(config->guid())) {
        EXPECT_NE(std::find(styles.begin(), styles.end(), std::get<0>(road)), styles.end())
            << QString::fromStdWString(std::get<0>(road)).toStdString();
        mapped.push_back(std::get<0>(road));
    }
    ASSERT_EQ(mapped.size(), kImportRoads.size());
    std::set<std::wstring> chosen;
    // Three imported roads need not meet all three styles, so the function is called directly with
    // feature ids 1 to 40 and the distinct results are counted.
    for (int64_t id = 1; id <= 40; ++id)
        chosen.insert(kvon::api::SrcExprEvaluator::RandomFacadeStyle(id, styles).AsString());
    EXPECT_EQ(chosen.size(), styles.size()) << "every style is chosen for some feature";

    // The script written from the mapping, run as a custom script, chooses the same.
    std::wstring script;
    // With no custom script set, the answer is true and the text is generated from the mappings.
    // Each mapping becomes one assignment to the target class.
    ASSERT_TRUE(config->getScript(script));
    EXPECT_NE(script.find(L"Road.Name = randomFacadeStyle();\n"), std::wstring::npos);
    config->customScript = script;
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(config->failedReason()).toStdString();
    std::vector<std::wstring> scripted;
    for (const auto& road : importedRoads(config->guid()))
        scripted.push_back(std::get<0>(road));
    EXPECT_EQ(scripted, mapped) << "a refresh keeps each feature's style";

    // Without facade styles there is none to name: the attribute stays empty.
    contents.setTop(std::make_shared<ContentManagement::ContentLibrary>(files.path().toStdWString(), std::wstring(), nullptr));
    // The custom script has to be cleared, because while one is set the mappings are ignored. The
    // library now on top is the folder with the Shapefile, which has no Styles folder, so the list
    // to choose from is empty.
    config->customScript.clear();
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false));
    for (const auto& road : importedRoads(config->guid()))
        EXPECT_EQ(std::get<0>(road), L"");
    contents.setTop(before);
}

TEST_F(FdoDataImportTest, MappedValuesInAUnitAreStoredInTheModelsUnitOfTheAttribute)
{
    const auto config = roadsConfig(writeRoads(QStringLiteral("roads"), 32632));
    ASSERT_TRUE(config);
    // The whole test rests on MaxSpeed being an attribute with a speed unit; if the schema
    // changed, this would say so before the numbers below fail.
    ASSERT_EQ(model->Db()->GetSchemaInfo()->unitType(L"MaxSpeed"), kvon::UT_Speed);
    // Reads name and speed of this source's rows in query order. It looks up the GUID at each
    // call, so it can be used again after a refresh.
    const auto speeds = [this, &config] {
        std::vector<std::pair<std::wstring, double>> out;
        kvon::CityObject roads(model->Db(), L"Road");
        EXPECT_TRUE(roads.querySequential(kvon::CityObject::CreateFilterByDataSourceID(config->guid())));
        while (roads.readNext())
            out.emplace_back(roads.get(L"Name").AsString(), roads.get(L"MaxSpeed").AsReal());
        return out;
    };
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    // 10 mph per lane, in km/h; a unit on an attribute that keeps none changes nothing.
    config->attributeMappings[L"MaxSpeed"] = {L"LANES * 10", kvon::UOM_MilePerHour};
    config->attributeMappings[L"Name"] = {L"LANES_TXT", kvon::UOM_Meter};
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(config->failedReason()).toStdString();
    auto stored = speeds();
    ASSERT_EQ(stored.size(), kImportRoads.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].first, QString::fromLatin1(kImportRoads[i].lanesText).toStdWString());
        // 10 miles per hour are 16.09344 km/h. Ring with 2 lanes is mapped to 20 mph and stored as
        // 32.18688, High Street with 4 lanes as 64.37376 and Mill Lane with 1 lane as 16.09344.
        EXPECT_NEAR(stored[i].second, kImportRoads[i].lanes * 16.09344, 1e-9);
    }
    // The script written from the mappings converts alike: taken over, it stores the same.
    std::wstring script;
    ASSERT_TRUE(config->getScript(script));
    // A script has no unit setting beside it, so the generated text must contain the conversion
    // itself. If it did not, the refresh would store 20, 40 and 10 and the comparison below would
    // fail.
    config->customScript = script;
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(config->failedReason()).toStdString();
    EXPECT_EQ(speeds(), stored) << QString::fromStdWString(script).toStdString();
    config->customScript.clear();

    // In the model's own unit, or without a unit, the values stay as they are.
    for (const kvon::Unit unit : {kvon::UOM_KilometerPerHour, kvon::UOM_None}) {
        config->attributeMappings[L"MaxSpeed"] = {L"LANES * 10", unit};
        ASSERT_TRUE(config->import(extent, added, updated, removed, false, false));
        stored = speeds();
        ASSERT_EQ(stored.size(), kImportRoads.size());
        // Row 1 is High Street: 4 lanes times 10 gives 40, stored without a conversion for both
        // units of the loop.
        EXPECT_DOUBLE_EQ(stored[1].second, 40.0);
    }

    // A unit of another kind is refused before anything is written.
    config->attributeMappings[L"MaxSpeed"] = {L"LANES * 10", kvon::UOM_Kilogram};
    EXPECT_FALSE(config->import(extent, added, updated, removed, false, false));
    EXPECT_EQ(config->failedReason(), L"The mapping of 'MaxSpeed' is in kilogram, which is no unit of that attribute.");
    // 40 is the value of the last good import. The refused refresh has not removed the rows it
    // would have replaced.
    EXPECT_DOUBLE_EQ(speeds().at(1).second, 40.0);
}

TEST_F(FdoDataImportTest, ACustomScriptReplacesTheMappingsAndSeesOnlyTheFeatureAndTheMappingFunctions)
{
    const auto config = roadsConfig(writeRoads(QStringLiteral("roads"), 32632));
    ASSERT_TRUE(config);
    config->attributeMappings[L"Name"] = {L"'No. ' + name", kvon::UOM_None}; // spelled as the file has it
    // The single equals sign compares and yields 1 or 0, so High Street gets 4 * 2 + 1 = 9, while
    // Ring gets 4 and Mill Lane 2.
    config->attributeMappings[L"Lanes"] = {L"LANES * 2 + (LANES = 4)", kvon::UOM_None};
    config->attributeMappings[L"DesignStandards"] = {L"randomFacadeColor()", kvon::UOM_None};
    std::wstring script;
    ASSERT_TRUE(config->getScript(script)) << "no custom script: written from the mappings";
    // The statements follow the alphabetical order of the mapped attributes, not the order in
    // which the test set them. The comparison is written as === free JavaScript with an explicit 1
    // or 0, quoted text gets double quotes, and the column takes the spelling of the file although
    // the mapping says "name".
    EXPECT_EQ(script, L"Road.DesignStandards = randomFacadeColor();\n"
                      L"Road.Lanes = ((SOURCE.LANES * 2) + (SOURCE.LANES == 4 ? 1 : 0));\n"
                      L"Road.Name = (\"No. \" + SOURCE.NAME);\n");

    // Imported as a custom script, it gives what the mappings give.
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false));
    // Collects the colours, which the mapping puts in DesignStandards, in query order, so the run
    // by mapping and the run by script can be compared road by road.
    const auto colours = [this, &config] {
        std::vector<std::wstring> out;
        kvon::CityObject roads(model->Db(), L"Road");
        EXPECT_TRUE(roads.querySequential(kvon::CityObject::CreateFilterByDataSourceID(config->guid())));
        while (roads.readNext())
            out.push_back(roads.get(L"DesignStandards").AsString());
        return out;
    };
    const auto mapped = importedRoads(config->guid());
    const std::vector<std::wstring> mappedColours = colours();
    ASSERT_EQ(mappedColours.size(), kImportRoads.size());
    // Two features get different colours, so the equality checked after the scripted run means
    // that the colour is repeated per feature and is not simply one constant.
    EXPECT_NE(mappedColours[0], mappedColours[1]);
    config->customScript = script;
    // False tells that the text was not generated but is the custom script, which is still handed
    // out through the argument.
    EXPECT_FALSE(config->getScript(script));
    EXPECT_EQ(script, config->customScript);
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(config->failedReason()).toStdString();
    // The whole tuples are compared, first vertex included, without a tolerance: both runs place
    // the same source points in the same way.
    EXPECT_EQ(importedRoads(config->guid()), mapped);
    EXPECT_EQ(colours(), mappedColours);
    ASSERT_EQ(mapped.size(), kImportRoads.size());
    // The 9 lanes of High Street include the 1 that the comparison in the expression adds.
    EXPECT_EQ(std::get<1>(mapped[1]), 9);

    // A script of its own: any logic, the mappings ignored, nothing of the host to reach.
    config->customScript = L"if (SOURCE.LANES > 1) Road.Lanes = SOURCE.LANES;\n"
                           L"Road.Name = SOURCE.NAME.toUpperCase();\n"
                           L"Road.DesignStandards = [typeof print, typeof require, typeof load, typeof Qt,\n"
                           L"    typeof importExtension, typeof XMLHttpRequest, typeof SOURCE.Geometry].join();";
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(config->failedReason()).toStdString();
    kvon::CityObject roads(model->Db(), L"Road");
    ASSERT_TRUE(roads.querySequential(kvon::CityObject::CreateFilterByDataSourceID(config->guid())));
    size_t i = 0;
    while (roads.readNext()) {
        ASSERT_LT(i, kImportRoads.size());
        const ImportRoad& road = kImportRoads[i];
        EXPECT_EQ(roads.get(L"Name").AsString(), QString::fromUtf8(road.name).toUpper().toStdWString());
        // The script assigns Lanes only above 1, so Mill Lane is left with null. An attribute the
        // script does not set falls back neither to the mapping nor to zero.
        EXPECT_EQ(roads.get(L"Lanes").IsNull(), road.lanes <= 1);
        // Seven probes give seven times "undefined": six names a host might offer to scripts, and
        // the geometry, which is not exposed as a property of the source feature.
        EXPECT_EQ(roads.get(L"DesignStandards").AsString(), L"undefined,undefined,undefined,undefined,undefined,"
                                                            L"undefined,undefined");
        ++i;
    }
    EXPECT_EQ(i, kImportRoads.size());

    // A runaway script is stopped on a worker thread too, where imports run.
    config->customScript = L"while (true) {}";
    // Starts as true, so the expectation below can hold only if the import really ran and answered
    // false.
    bool imported = true;
    // The lambda works on the test's own variables by reference. The thread is joined before any
    // of them is read again, so there is no access from two threads at once.
    std::thread worker([&] { imported = config->import(extent, added, updated, removed, false, false); });
    worker.join();
    EXPECT_FALSE(imported);
    EXPECT_NE(config->failedReason().find(L"was stopped"), std::wstring::npos);
    EXPECT_EQ(roadCount(config->guid()), int64_t(kImportRoads.size())) << "the last import's roads stay";
}

TEST_F(FdoDataImportTest, BadFilesAreRefusedWhenConnected)
{
    const std::wstring noDbf = writeRoads(QStringLiteral("nodbf"), 32632);
    // The .shp and its other companions stay, so the message has to come from a check for the
    // attribute file and not from a failure to open the source.
    ASSERT_TRUE(QFile::remove(files.filePath(QStringLiteral("nodbf.dbf"))));
    const std::wstring terrain = writeTerrain(QStringLiteral("cut.tif"));
    {
        QFile cut(QString::fromStdWString(terrain));
        // The heights alone take 64 * 64 * 4 = 16384 bytes, so half of the file cannot contain
        // them all.
        ASSERT_TRUE(cut.resize(cut.size() / 2));
    }
    const std::wstring notARaster = files.filePath(QStringLiteral("text.png")).toStdWString();
    {
        QFile f(QString::fromStdWString(notARaster));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The name leads to the raster provider, but the content is not an image, so the refusal
        // has to come from reading the file and not from the lookup by extension.
        f.write("not an image");
    }
    // Each file is paired with a part of the message it must cause. Two of the messages quote the
    // path just as it was passed in.
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {noDbf, L"The attribute file (.dbf) of '" + noDbf + L"' is missing."},
        {terrain, L"is damaged or cut short"},
        {notARaster, L"Cannot read the raster '" + notARaster + L"'"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(QString::fromStdWString(path).toStdString());
        const Connected out = connect(path);
        EXPECT_FALSE(out.result);
        EXPECT_TRUE(out.configs.empty());
        // One bad file gives one message; a second, follow-up error would fail here as well.
        ASSERT_EQ(out.errors.size(), 1u);
        EXPECT_NE(out.errors[0].find(message), std::wstring::npos) << QString::fromStdWString(out.errors[0]).toStdString();
    }
}

TEST_F(FdoDataImportTest, ATerrainRasterIsCopiedIntoTheFilesFolderAndNamedByATerrainRow)
{
    kvon::Database* db = model->Db();
    // Adds a class of the terrain kind with the columns that are read below. The test sets no
    // target class, and the import is expected to choose this one by itself. AddClass() answers a
    // negative number on failure.
    ASSERT_GE(db->AddClass(L"Ground", kvon::ClassType_TerrainSurface,
                           {{kvon::CityObject::_Name(), fdo::DataType_String},
                            {kvon::CityObject::_Uri(), fdo::DataType_String},
                            {kvon::CityObject::_DataSourceID(), fdo::DataType_String}}),
              0);
    const std::wstring path = writeTerrain(QStringLiteral("dem.tif"));
    const Connected out = connect(path);
    ASSERT_TRUE(out.result);
    ASSERT_EQ(out.configs.size(), 1u);
    auto raster = std::dynamic_pointer_cast<RasterDataImportConfig>(out.configs[0]);
    ASSERT_TRUE(raster);
    EXPECT_TRUE(raster->terrain);

    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(raster->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(raster->failedReason()).toStdString();
    EXPECT_EQ(raster->targetClassName, L"Ground");
    EXPECT_EQ(added, 1u);
    kvon::CityObject ground(db, L"Ground");
    ASSERT_TRUE(ground.querySequential(kvon::CityObject::CreateFilterByDataSourceID(raster->guid())));
    ASSERT_TRUE(ground.readNext());
    // The row keeps a path relative to the model's files folder, so it remains valid when the
    // model is moved together with that folder.
    EXPECT_EQ(ground.getUri(), L"Rasters/dem.tif");
    QFile copy(QString::fromStdWString(db->FilesPath()) + QStringLiteral("Rasters/dem.tif"));
    QFile source(QString::fromStdWString(path));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    // A height raster is copied byte for byte, although it is in degrees and the model in metres.
    // Only the extent of the row is converted, unlike the warped image in a later test.
    EXPECT_EQ(copy.readAll(), source.readAll());
    // In zone 33 metres, not degrees.
    EXPECT_GT(ground.getExtent().min.x, 100000.0);
    EXPECT_TRUE(extent.contains(ground.getExtent().min));
    // The query is ended here because the refresh below replaces this very row and the same object
    // is used again to count.
    ground.endQuery();

    EXPECT_TRUE(std::dynamic_pointer_cast<RasterDataImportConfig>(model->getDataImportConfig(raster->id())));

    // A refresh names a fresh copy and lets the old one go.
    ASSERT_TRUE(raster->import(extent, added, updated, removed, false, false));
    EXPECT_EQ(removed, 1u);
    EXPECT_EQ(ground.queryCount(kvon::CityObject::CreateFilterByDataSourceID(raster->guid())), 1);
    // The old copy is still there when the new one is made, so the new one has to take the free
    // name "dem (2).tif"; dem.tif is deleted afterwards. The row therefore never points at a
    // half-overwritten file.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(db->FilesPath()) + QStringLiteral("Rasters/dem.tif")));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdWString(db->FilesPath()) + QStringLiteral("Rasters/dem (2).tif")));
}

// Two maps are equal if they have the same attributes in the same order with the same expression
// and unit. The form of std::equal with four iterators also notices when one map is longer than
// the other.
bool sameMappings(const std::map<std::wstring, FdoDataImportConfig::SrcExpr>& a,
                  const std::map<std::wstring, FdoDataImportConfig::SrcExpr>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && x.second.expression == y.second.expression && x.second.unit == y.second.unit;
    });
}

// A file without its own system: only the stored srcCS can place it again.
TEST_F(FdoDataImportTest, MappingAndSourceSystemAreKeptWhenTheModelIsOpenedAgain)
{
    const std::wstring path = writeRoads(QStringLiteral("nocs"), 0);
    const auto config = roadsConfig(path);
    ASSERT_TRUE(config);
    // The metre has no effect on the value of a plain count, but it has to come back from the file
    // like the expression does.
    config->attributeMappings[L"Lanes"] = {L"LANES * 2", kvon::UOM_Meter};
    // Without a .prj this assignment is the sole origin of the system, so the import would fail
    // without it. After reopening, the system can come from the stored record alone.
    config->srcCS = kvon::SRSCoordSys::Create(L"EPSG:32632");
    ASSERT_TRUE(config->srcCS);
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(config->failedReason()).toStdString();
    ASSERT_TRUE(model->Db()->CommitChanges("Add data source(s)", 0));
    const auto first = importedRoads(config->guid());
    ASSERT_EQ(first.size(), kImportRoads.size());
    // High Street has 4 lanes, doubled by the mapping, so an import that ignored the expression
    // would give 4.
    EXPECT_EQ(std::get<1>(first[1]), 8);

    reopen();
    const auto stored = storedConfigs();
    ASSERT_EQ(stored.size(), 1u);
    const auto reloaded = std::dynamic_pointer_cast<FdoDataImportConfig>(stored[0]);
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(sameMappings(reloaded->attributeMappings, config->attributeMappings));
    ASSERT_TRUE(reloaded->srcCS);
    // After reopening these are two separate objects, so their codes are compared and not the
    // pointers.
    EXPECT_EQ(reloaded->srcCS->GetCode(true), config->srcCS->GetCode(true));

    // The refresh maps and places the features as the first import did.
    added = removed = 0;
    // Nothing is set on the reloaded configuration before this call: mapping, target class and
    // system all have to come from the record.
    ASSERT_TRUE(reloaded->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(reloaded->failedReason()).toStdString();
    EXPECT_EQ(added, kImportRoads.size());
    EXPECT_EQ(removed, kImportRoads.size());
    const auto refreshed = importedRoads(reloaded->guid());
    ASSERT_EQ(refreshed.size(), first.size());
    // Name and lanes must be identical, while the coordinates may differ by a millimetre.
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(std::get<0>(refreshed[i]), std::get<0>(first[i]));
        EXPECT_EQ(std::get<1>(refreshed[i]), std::get<1>(first[i]));
        EXPECT_NEAR(std::get<2>(refreshed[i]), std::get<2>(first[i]), 0.001);
        EXPECT_NEAR(std::get<3>(refreshed[i]), std::get<3>(first[i]), 0.001);
    }
    // The refresh is one undo step like any other.
    ASSERT_TRUE(model->Db()->CommitChanges("Refresh data source(s)", 0));
    kvon::DiffStat diff;
    // The first import was committed before the model was reopened, so this undo takes back the
    // refresh alone and brings its three predecessors back; the count is 3 and not 0.
    ASSERT_TRUE(model->Db()->UndoCommit(diff));
    EXPECT_EQ(roadCount(reloaded->guid()), int64_t(kImportRoads.size()));
}

// The classes a source offers as its target, as the configuration dialog's
// Type box lists them.
std::vector<std::wstring> offeredTargets(const DataImportConfig& config)
{
    // The names are sorted before they are returned, so the expected lists can be written in
    // alphabetical order, independent of the order in which the model offers its classes.
    std::vector<std::wstring> names;
    config.potentialTargetClasses([&names](const wchar_t* name) {
        names.emplace_back(name);
        return true;
    });
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(FdoDataImportTest, EverySourceOfANewModelOffersTheStandardClassesThatCanTakeIt)
{
    // The sample model is let go first, as the member is about to hold another one. The helpers
    // connect to whatever model is current, so the sources created from here on belong to the new
    // one.
    model.reset();
    kvon::api::NewModelConfig config;
    config.name = L"Fresh";
    config.databaseCS = L"EPSG:32633";
    model = manager.newCityModel(config, files.filePath(QStringLiteral("Fresh.sqlite")).toStdWString());
    ASSERT_TRUE(model);

    const Connected roads = connect(writeRoads(QStringLiteral("roads"), 32632));
    // One raster declares a no-data value and the other does not, so that both starting values of
    // the configuration can be checked further down.
    const Connected terrain = connect(writeTerrain(QStringLiteral("dem.tif"), -9999.0));
    const Connected plain = connect(writeTerrain(QStringLiteral("plain.tif")));
    const std::wstring cloudPath = files.filePath(QStringLiteral("scan.las")).toStdWString();
    {
        QFile file(QString::fromStdWString(cloudPath));
        // A cloud with a single point, in the model's own system. That is enough here: offering
        // target classes does not depend on the number of points, and the import at the end needs
        // just one row.
        const QByteArray bytes = oriv::test::lasFile(2, 3, {{500000.0, 5500000.0, 10.0, 2, 0, 0, 0}}, 32633, nullptr);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    const Connected cloud = connect(cloudPath);
    ASSERT_EQ(roads.configs.size(), 1u);
    ASSERT_EQ(terrain.configs.size(), 1u);
    ASSERT_EQ(plain.configs.size(), 1u);
    ASSERT_EQ(cloud.configs.size(), 1u);
    // Built straight from the constructor, with no file behind it; it serves only to ask for the
    // classes offered to an image and is not imported.
    auto image = std::make_shared<RasterDataImportConfig>(model.get()); // an image: not terrain

    const std::vector<std::wstring> features = {L"Barrier", L"Building", L"BuildingPad", L"CityFurniture", L"Coverage",
                                                L"Culvert", L"DrainageEndStructure", L"LandArea", L"LandUse",
                                                L"PipeConnector", L"Pipeline", L"PointOfInterest", L"ProjectSite",
                                                L"Railway", L"Road", L"Soil", L"Stream", L"Terrain", L"Tree",
                                                L"Water", L"Watershed"};
    // The table holds raw pointers. The configurations are owned by the Connected results and the
    // image pointer above, which live until the end of the test.
    const struct {
        const char* kind;
        const DataImportConfig* config;
        std::vector<std::wstring> offered;
    } cases[] = {
        {"feature data", roads.configs[0].get(), features},
        {"terrain raster", terrain.configs[0].get(), {L"Terrain"}},
        {"image raster", image.get(), {L"Imagery", L"TerrainOverlay"}},
        {"point cloud", cloud.configs[0].get(), {L"PointCloud"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(offeredTargets(*c.config), c.offered) << c.kind;

    // The raster's declared no-data value is what its configuration starts with.
    auto dem = std::dynamic_pointer_cast<RasterDataImportConfig>(terrain.configs[0]);
    ASSERT_TRUE(dem);
    EXPECT_FLOAT_EQ(dem->noDataValue, -9999.0f);
    auto undeclared = std::dynamic_pointer_cast<RasterDataImportConfig>(plain.configs[0]);
    ASSERT_TRUE(undeclared);
    // NaN means that the file declares nothing, the same convention writeTerrain() uses for its
    // argument.
    EXPECT_TRUE(std::isnan(undeclared->noDataValue));

    // Imported into the chosen standard classes without any schema change.
    roads.configs[0]->targetClassName = L"Road";
    // This object is the same one as terrain.configs[0], so the target set here applies in the
    // loop below.
    dem->targetClassName = L"Terrain";
    // The point cloud is the one source of the three without a target set by the test; the last
    // expectation checks that its import filled in PointCloud.
    for (const std::shared_ptr<DataImportConfig>& source : {roads.configs[0], terrain.configs[0], cloud.configs[0]}) {
        kvon::BBox2d extent;
        uint64_t added = 0, updated = 0, removed = 0;
        EXPECT_TRUE(source->import(extent, added, updated, removed, false, false))
            << QString::fromStdWString(source->failedReason()).toStdString();
        EXPECT_GT(added, 0u) << QString::fromStdWString(source->name).toStdString();
    }
    EXPECT_EQ(cloud.configs[0]->targetClassName, L"PointCloud");
}

TEST_F(FdoDataImportTest, AnOlderModelsClassesTakeTheDataSourceColumnKeepingTheirRowsAndHistory)
{
    model.reset();
    kvon::Database::CloseAllFreeConnections(nullptr);
    const std::wstring older = files.filePath(QStringLiteral("Older.sqlite")).toStdWString();
    {
        // A model as it was before data sources were tracked: none of the classes is given a
        // DataSourceID column. The block closes the database before the manager opens the same
        // file.
        QString error;
        std::unique_ptr<kvon::Database> db = kvon::Database::Create(older, L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_GE(db->AddClass(L"Road", kvon::ClassType_Road, {{L"Name", fdo::DataType_String}}, &error), 0);
        ASSERT_GE(db->AddClass(L"Terrain", kvon::ClassType_TerrainSurface, {{L"Elevation", fdo::DataType_Double}},
                               &error),
                  0);
        ASSERT_GE(db->AddClass(kvon::Markup::DbTableName(), kvon::ClassType_Markup, kvon::Markup::Columns(), &error),
                  0);
        ASSERT_TRUE(db->FlushUndoStack());
        kvon::CityObject road(db.get(), L"Road");
        road.set(L"Name", L"Old Road");
        // The box lies inside zone 33, the system the database was created with.
        road.setExtent(kvon::BBox2d(kvon::Vec2d(500000.0, 5500000.0), kvon::Vec2d(500100.0, 5500010.0)));
        ASSERT_GT(road.insert(), 0);
        ASSERT_TRUE(db->CommitChanges("New feature", 0));
    }
    // Asked while the file is closed, to prove that the test really starts with a model in need of
    // the upgrade; otherwise the checks after opening would pass without showing anything.
    ASSERT_TRUE(kvon::StandardClasses::SourceColumnsNeedUpgrade(older));

    model = manager.openCityModel(older, journal);
    ASSERT_TRUE(model);
    EXPECT_FALSE(kvon::StandardClasses::SourceColumnsNeedUpgrade(older));
    kvon::Database* db = model->Db();
    // Looks the column up in the table definition of the open database; IndexOf() answers a
    // negative number when it is missing. The definition is used without a check, so this is asked
    // only for classes created above.
    const auto has = [db](const std::wstring& cls, const std::wstring& column) {
        return db->GetTableDef(db->GetClassID(cls))->IndexOf(column) >= 0;
    };
    EXPECT_TRUE(has(L"Road", kvon::CityObject::_DataSourceID()));
    EXPECT_TRUE(has(L"Road", kvon::CityObject::_Link())) << "a drawn class keeps its features' hyperlinks";
    EXPECT_TRUE(has(L"Terrain", kvon::CityObject::_DataSourceID()));
    EXPECT_FALSE(has(L"Terrain", kvon::CityObject::_Link()));
    EXPECT_TRUE(has(L"Terrain", kvon::CityObject::_Uri())) << "a terrain class names raster files";
    EXPECT_TRUE(has(L"Road", kvon::CityFeature::_ExtendedAttributes()));
    EXPECT_FALSE(has(L"Terrain", kvon::CityFeature::_ExtendedAttributes())) << "a file row keeps no further attributes";
    EXPECT_FALSE(has(kvon::Markup::DbTableName(), kvon::CityObject::_DataSourceID())) << "markup takes no imports";
    kvon::CityObject roads(db, L"Road");
    EXPECT_EQ(roads.queryCount(), 1);
    // The old row got the new column with null in it, which is the mark of a feature that no
    // import owns. A refresh, which replaces the rows of one source, has no reason to touch it.
    EXPECT_EQ(roads.queryCount(kvon::CityObject::CreateNullFilterByDataSourceID()), 1) << "a drawn road stays drawn";
    // at() throws if nothing was connected, where an index would read past the end. The temporary
    // result lives to the end of the full expression, so the reference into it is still good while
    // the names are collected.
    EXPECT_EQ(offeredTargets(*connect(writeRoads(QStringLiteral("roads"), 32632)).configs.at(0)),
              (std::vector<std::wstring>{L"Road", L"Terrain"}));
    EXPECT_EQ(offeredTargets(*connect(writeTerrain(QStringLiteral("dem.tif"))).configs.at(0)),
              std::vector<std::wstring>{L"Terrain"});

    // The step made before the column was there still undoes.
    EXPECT_STREQ(model->UndoMessage(), "New feature");
    kvon::DiffStat diff;
    // The step was recorded when Road had fewer columns. Undo has to delete the row, and redo has
    // to insert it again into the widened table.
    ASSERT_TRUE(model->UndoCommit(diff));
    EXPECT_EQ(roads.queryCount(), 0);
    ASSERT_TRUE(model->RedoCommit(diff));
    EXPECT_EQ(roads.queryCount(), 1);
}

TEST_F(FdoDataImportTest, AnOlderModelWithoutTheMappingColumnOpensAndImports)
{
    const std::wstring path = writeRoads(QStringLiteral("roads"), 32632);
    model.reset();
    kvon::Database::CloseAllFreeConnections(nullptr);
    {
        std::wstring error;
        // Opened below the level of the model classes, so that the old table can be made without
        // triggering the upgrade that opening the model performs.
        const auto raw = fdo::Database::Open(sample.dbPath, fdo::Database::Open_ReadWrite, &error);
        ASSERT_TRUE(raw) << QString::fromStdWString(error).toStdString();
        // The table has no place for mappings or a coordinate system. The statement has no IF NOT
        // EXISTS, so it would fail, and the test with it, if the sample already had such a table.
        ASSERT_TRUE(raw->Exec("CREATE TABLE kvon_datasource(id INTEGER PRIMARY KEY AUTOINCREMENT,"
                              " guid TEXT NOT NULL UNIQUE, name TEXT NOT NULL DEFAULT '',"
                              " description TEXT NOT NULL DEFAULT '', source TEXT NOT NULL DEFAULT '',"
                              " target_class TEXT NOT NULL DEFAULT '', render_priority INTEGER NOT NULL DEFAULT 0,"
                              " visible INTEGER NOT NULL DEFAULT 1, imported INTEGER NOT NULL DEFAULT 0)"));
        // The values are bound in the order of the column list. The "imported" column keeps its
        // default of 0, so the record describes a source that has been added but not yet brought
        // in.
        ASSERT_TRUE(raw->Exec("INSERT INTO kvon_datasource(guid, name, source, target_class) VALUES(?, ?, ?, ?)",
                              {fdo::Value(L"older-source"), fdo::Value(L"roads"),
                               fdo::Value(FdoDataImportConfig::MakeConnectionString(path, L"roads")),
                               fdo::Value(L"Road")}));
    }
    // Checked on the closed file, so that the opposite answer after open() shows that opening did
    // the upgrade.
    ASSERT_TRUE(DataImportConfig::RecordTableNeedsUpgrade(sample.dbPath));

    open();
    EXPECT_FALSE(DataImportConfig::RecordTableNeedsUpgrade(sample.dbPath));
    auto stored = storedConfigs();
    ASSERT_EQ(stored.size(), 1u);
    auto older = std::dynamic_pointer_cast<FdoDataImportConfig>(stored[0]);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->guid(), L"older-source");
    // The old record had neither of the two, so they come up empty rather than with guesses; the
    // record itself, its GUID included, is kept.
    EXPECT_TRUE(older->attributeMappings.empty());
    EXPECT_FALSE(older->srcCS);

    // Only the mapping is supplied. The coordinate system is still empty at this point, and the
    // import takes it from the .prj of the file.
    older->attributeMappings[L"Name"] = {L"NAME", kvon::UOM_None};
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(older->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(older->failedReason()).toStdString();
    const auto roads = importedRoads(L"older-source");
    ASSERT_EQ(roads.size(), kImportRoads.size());
    EXPECT_EQ(std::get<0>(roads[0]), L"Ring");
    ASSERT_TRUE(model->Db()->CommitChanges("Refresh data source(s)", 0));

    reopen();
    stored = storedConfigs();
    // Still a single record: importing an existing source updates its row and does not add a
    // second one.
    ASSERT_EQ(stored.size(), 1u);
    older = std::dynamic_pointer_cast<FdoDataImportConfig>(stored[0]);
    ASSERT_TRUE(older);
    // The size is checked before the lookup, because operator[] on a map would silently add a
    // missing entry.
    EXPECT_EQ(older->attributeMappings.size(), 1u);
    EXPECT_EQ(older->attributeMappings[L"Name"].expression, L"NAME");
    EXPECT_TRUE(older->srcCS) << "the file's system, kept with the record";
}

TEST_F(FdoDataImportTest, APointCloudIsCopiedAndNamedByAPointCloudRowAndBadCloudsLeaveTheModelAsItWas)
{
    // The fourth value of each point is its class, 2 and 6 here, which the configuration must
    // report back as the set of classes found.
    const std::vector<oriv::test::LasTestPoint> points = {
        {500010.0, 5500020.0, 101.0, 2, 0, 0, 0}, {500100.0, 5500000.0, 99.5, 6, 0, 0, 0}};
    const auto writeCloud = [this](const QString& name, const QByteArray& bytes) {
        QFile f(files.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName().toStdWString();
    };
    const QByteArray whole = oriv::test::lasFile(2, 3, points, 32633, nullptr);
    const std::wstring good = writeCloud(QStringLiteral("scan.las"), whole);
    // The same bytes as the good file under another extension. They are refused all the same, so
    // the decision is made by the name and not by the content.
    const std::wstring compressed = writeCloud(QStringLiteral("scan.laz"), whole);
    // The header still promises 2 points of 34 bytes, 68 in all, but the file ends 10 bytes too
    // soon.
    const std::wstring cut = writeCloud(QStringLiteral("cut.las"), whole.left(whole.size() - 10));
    const std::wstring zone32 = writeCloud(QStringLiteral("zone32.las"), oriv::test::lasFile(2, 3, points, 32632, nullptr));
    const std::wstring noCs = writeCloud(QStringLiteral("nocs.las"), oriv::test::lasFile(2, 3, points, 0, nullptr));
    // Leaves no pending change behind, so the snapshot and the later check for pending changes
    // start from a settled state.
    ASSERT_TRUE(model->Db()->CommitChanges("Before", 0));
    const std::map<std::string, std::string> pristine = modelBytes();
    const int64_t cloudsBefore = kvon::CityObject(model->Db(), L"PointCloud").queryCount();

    // Refused when connected, with the reason.
    for (const auto& [path, reason] : std::vector<std::pair<std::wstring, std::wstring>>{
             {compressed, L"Compressed point clouds (LAZ) are not supported; convert them to LAS."},
             {cut, L"cut.las' is refused: its header gives 2 points of 34 bytes"}}) {
        const Connected out = connect(path);
        EXPECT_FALSE(out.result);
        EXPECT_TRUE(out.configs.empty());
        ASSERT_EQ(out.errors.size(), 1u);
        EXPECT_NE(out.errors[0].find(reason), std::wstring::npos) << QString::fromStdWString(out.errors[0]).toStdString();
    }
    // Connected, but a source in no system it may be drawn in fails the import.
    for (const auto& [path, reason] : std::vector<std::pair<std::wstring, std::wstring>>{
             {noCs, L"is unknown: choose the coordinate system"}}) {
        // A cloud without a coordinate system can be connected, because the user may still choose
        // one; the import is the moment at which it has to be known.
        const Connected out = connect(path);
        ASSERT_EQ(out.configs.size(), 1u);
        kvon::BBox2d extent;
        uint64_t added = 0, updated = 0, removed = 0;
        EXPECT_FALSE(out.configs[0]->import(extent, added, updated, removed, false, false));
        EXPECT_NE(out.configs[0]->failedReason().find(reason), std::wstring::npos)
            << QString::fromStdWString(out.configs[0]->failedReason()).toStdString();
    }
    EXPECT_FALSE(model->Db()->HasPendingChanges());
    EXPECT_EQ(modelBytes(), pristine);

    // A header's bounds are not taken: the extent is the points'.
    {
        // Overwrites the six doubles from byte 179 up to byte 226, where a LAS header keeps the
        // largest and smallest x, y and z, with NaN. The points stay as they were.
        QByteArray lying = whole;
        for (int at = 179; at < 227; at += 8)
            oriv::test::lasPut<double>(lying, at, std::nan(""));
        const Connected out = connect(writeCloud(QStringLiteral("lying.las"), lying));
        ASSERT_TRUE(out.result);
        auto cloud = std::dynamic_pointer_cast<kvon::api::PointCloudDataImportConfig>(out.configs.at(0));
        ASSERT_TRUE(cloud);
        // These values are those of the two points, 500010 and 500100 in x and 99.5 as the lower
        // height, so the bounds were computed from the points. Taken from the header they would be
        // NaN.
        EXPECT_DOUBLE_EQ(cloud->info.bounds.min.x, 500010.0);
        EXPECT_DOUBLE_EQ(cloud->info.bounds.max.x, 500100.0);
        EXPECT_DOUBLE_EQ(cloud->info.bounds.min.z, 99.5);
    }

    // A cloud of another zone is placed by its extent in the model's.
    for (const std::wstring& path : {good, zone32}) {
        const Connected out = connect(path);
        ASSERT_TRUE(out.result);
        auto cloud = std::dynamic_pointer_cast<kvon::api::PointCloudDataImportConfig>(out.configs.at(0));
        ASSERT_TRUE(cloud);
        EXPECT_EQ(cloud->info.count, 2u);
        EXPECT_EQ(cloud->info.classes, (std::set<int>{2, 6}));
        kvon::BBox2d extent;
        uint64_t added = 0, updated = 0, removed = 0;
        ASSERT_TRUE(cloud->import(extent, added, updated, removed, false, false))
            << QString::fromStdWString(cloud->failedReason()).toStdString();
        kvon::CityObject row(model->Db(), L"PointCloud");
        ASSERT_TRUE(row.querySequential(kvon::CityObject::CreateFilterByDataSourceID(cloud->guid())));
        ASSERT_TRUE(row.readNext());
        // Path and box are copied out before the query is ended, as the row cannot be read after
        // that.
        const std::wstring uri = row.getUri();
        const kvon::BBox2d box = row.getExtent();
        row.endQuery();
        // The path is appended without a separator, so FilesPath() has to end with one.
        QFile copy(QString::fromStdWString(model->Db()->FilesPath() + uri));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << QString::fromStdWString(uri).toStdString();
        if (path == good) {
            EXPECT_EQ(uri, L"PointClouds/scan.las");
            EXPECT_EQ(copy.readAll(), whole);
            // In the model's own system the box is just that of the points, so it can be compared
            // exactly, and the copy in the files folder equals the source byte for byte.
            EXPECT_DOUBLE_EQ(box.min.x, 500010.0);
            EXPECT_DOUBLE_EQ(box.max.y, 5500020.0);
        } else {
            // The central meridian of zone 32 is 9 degrees east and that of zone 33 is 15, so an
            // easting near 500000 in one lies several hundred kilometres west in the other. The
            // bound of 400100 is wide enough to need no exact value.
            EXPECT_LT(box.max.x, 500100.0 - 100000.0) << "zone 32's points lie far west in zone 33";
        }
        // Read back as a point cloud, so that it can be refreshed.
        EXPECT_TRUE(std::dynamic_pointer_cast<kvon::api::PointCloudDataImportConfig>(
            model->getDataImportConfig(cloud->id())));
    }
    // Both clouds were imported without a commit in between, so they share this one step and a
    // single undo has to remove two rows.
    ASSERT_TRUE(model->Db()->CommitChanges("Point clouds", 0));
    kvon::DiffStat stat;
    ASSERT_TRUE(model->UndoCommit(stat));
    EXPECT_EQ(kvon::CityObject(model->Db(), L"PointCloud").queryCount(), cloudsBefore) << "one step takes both back";
}

TEST_F(FdoDataImportTest, AnImportedImageIsDrapedOverItsExtentAndHiddenWithItsSource)
{
    kvon::Database* db = model->Db();
    // Adds an image class to the sample with a column for the file path and one for the source.
    // Its id is kept, because the overlay is later found by it.
    const kvon::ClassID images = db->AddClass(L"Aerial", kvon::ClassType_TerrainTexture,
                                              {{kvon::CityObject::_Name(), fdo::DataType_String},
                                               {kvon::CityObject::_Uri(), fdo::DataType_String},
                                               {kvon::CityObject::_DataSourceID(), fdo::DataType_String}});
    ASSERT_GE(images, 0);
    // A 4 x 2 PNG placed by its world file: 10 m pixels from (500000, 5500020).
    const QString png = files.filePath(QStringLiteral("aerial.png"));
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    // One pixel of another colour makes the orientation visible: an image that was mirrored or
    // turned would show the red somewhere else.
    image.setPixelColor(0, 0, QColor(255, 0, 0)); // the north-west corner
    ASSERT_TRUE(image.save(png));
    {
        QFile world(files.filePath(QStringLiteral("aerial.pgw")));
        ASSERT_TRUE(world.open(QIODevice::WriteOnly));
        // A world file gives the pixel width, two rotation terms, the negative pixel height and
        // the centre of the top-left pixel. That centre is half a pixel inside the corner, so
        // 500005 and 5500015 stand for a corner at (500000, 5500020).
        world.write("10\n0\n0\n-10\n500005\n5500015\n");
    }
    const Connected out = connect(png.toStdWString());
    ASSERT_TRUE(out.result);
    auto raster = std::dynamic_pointer_cast<RasterDataImportConfig>(out.configs.at(0));
    ASSERT_TRUE(raster);
    EXPECT_FALSE(raster->terrain);
    raster->srcCS = db->GetCoordinateSystem(); // the world file names no system
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(raster->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(raster->failedReason()).toStdString();
    // No target was set by the test; the import chose the class that can take images.
    EXPECT_EQ(raster->targetClassName, L"Aerial");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdWString(db->FilesPath()) + QStringLiteral("Rasters/aerial.pgw")))
        << "the world file goes with it";

    kvon::BrivoGraphicsContext canvas;
    // Drawing goes to a canvas in memory, which can be asked afterwards what it holds. The canvas
    // is updated only by this call, so it is repeated after each change to the source.
    ASSERT_TRUE(kvon::TerrainOverlaySupport(db, {}).updateDbTerrainOverlays(&canvas));
    const std::vector<kvon::ClassFeatureID> drawn = canvas.terrainOverlays();
    // The model may have overlays of other classes too, so the right one is picked by class. The
    // list is a copy, so the iterator stays usable while the canvas is updated below.
    const auto mine = std::find_if(drawn.begin(), drawn.end(), [&](const auto& id) { return id.classID == images; });
    ASSERT_NE(mine, drawn.end());
    kvon::TerrainOverlayConfig placed;
    ASSERT_TRUE(canvas.getTerrainOverlay(*mine, placed));
    EXPECT_TRUE(placed.visible);
    // An overlay is positioned by its south-west corner: two rows of 10 m below 5500020 give
    // 5500000. The matrix holds the size on the ground, 4 * 10 = 40 m wide and 2 * 10 = 20 m high.
    EXPECT_DOUBLE_EQ(placed.position.x, 500000.0);
    EXPECT_DOUBLE_EQ(placed.position.y, 5500000.0);
    EXPECT_FLOAT_EQ(placed.matrix(0, 0), 40.0f);
    EXPECT_FLOAT_EQ(placed.matrix(1, 1), 20.0f);
    bool found = false;
    // The drawing is recognised by the size of the source image, 4 x 2 pixels, which also shows
    // that it was not resampled. Two opposite corners are checked for their colour.
    for (const kvon::TerrainOverlayDrawing& drawing : canvas.terrainOverlayDrawings())
        if (drawing.image.size() == QSize(4, 2)) {
            found = true;
            EXPECT_EQ(drawing.image.pixelColor(0, 0), QColor(255, 0, 0));
            EXPECT_EQ(drawing.image.pixelColor(3, 1), QColor(0, 128, 0));
        }
    EXPECT_TRUE(found) << "the image is drawn";

    // Visibility belongs to the data source, not to the overlay. It has to be saved before the
    // support object, which is given only the database, can find it there.
    raster->visible = false;
    ASSERT_TRUE(raster->save(false));
    ASSERT_TRUE(kvon::TerrainOverlaySupport(db, {}).updateDbTerrainOverlays(&canvas));
    // A hidden overlay is still known to the canvas and merely marked as invisible; only after its
    // source is removed, below, is it gone altogether.
    ASSERT_TRUE(canvas.getTerrainOverlay(*mine, placed));
    EXPECT_FALSE(placed.visible) << "hidden with its source";

    ASSERT_TRUE(raster->remove(extent, removed, false));
    ASSERT_TRUE(kvon::TerrainOverlaySupport(db, {}).updateDbTerrainOverlays(&canvas));
    EXPECT_FALSE(canvas.containsOverlay(*mine));
}

// An image in WGS 84 west of the model's zone meridian is turned against
// its grid: it is warped into the model's system before it is drawn north
// up, so the copy in the files folder is a GeoTIFF in the model's system,
// its red north-west corner where that corner lies, and bare (transparent)
// where the turned image leaves its box.
TEST_F(FdoDataImportTest, AnImageOfAnotherSystemIsWarpedIntoTheModelsBeforeItIsDrawn)
{
    kvon::Database* db = model->Db();
    const kvon::ClassID images = db->AddClass(L"Aerial", kvon::ClassType_TerrainTexture,
                                              {{kvon::CityObject::_Name(), fdo::DataType_String},
                                               {kvon::CityObject::_Uri(), fdo::DataType_String},
                                               {kvon::CityObject::_DataSourceID(), fdo::DataType_String}});
    ASSERT_GE(images, 0);
    const QString tif = files.filePath(QStringLiteral("ortho.tif"));
    const int n = 64;
    {
        GDALDatasetH ds =
            GDALCreate(GDALGetDriverByName("GTiff"), QFile::encodeName(tif).constData(), n, n, 3, GDT_Byte, nullptr);
        ASSERT_TRUE(ds);
        // The image starts at 12.0 degrees east, 3 degrees west of the central meridian of zone
        // 33. At that distance north in the grid and true north differ clearly, which is what
        // turns the image.
        double gt[6] = {12.0, 0.001, 0.0, 49.7, 0.0, -0.001};
        GDALSetGeoTransform(ds, gt);
        OGRSpatialReferenceH srs = oriv::test::ogrTestSrs(4326);
        char* wkt = nullptr;
        OSRExportToWkt(srs, &wkt);
        GDALSetProjection(ds, wkt);
        CPLFree(wkt);
        OSRDestroySpatialReference(srs);
        // The three bands are red, green and blue. Together they give a green image with a red
        // square of 4 x 4 pixels in the north-west corner; a single pixel could be lost when the
        // image is resampled.
        for (int b = 1; b <= 3; ++b) {
            std::vector<uint8_t> band(size_t(n) * n, b == 2 ? 128 : 0);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    band[size_t(y) * n + size_t(x)] = b == 1 ? 255 : 0; // the north-west corner
            ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(ds, b), GF_Write, 0, 0, n, n, band.data(), n, n, GDT_Byte, 0, 0),
                      CE_None);
        }
        // Must be closed before it is connected, so that the pixels and the georeference are in
        // the file.
        GDALClose(ds);
    }
    const Connected out = connect(tif.toStdWString());
    ASSERT_TRUE(out.result);
    auto raster = std::dynamic_pointer_cast<RasterDataImportConfig>(out.configs.at(0));
    ASSERT_TRUE(raster);
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(raster->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(raster->failedReason()).toStdString();
    EXPECT_EQ(added, 1u);

    const QString copy = QString::fromStdWString(db->FilesPath()) + QStringLiteral("Rasters/ortho.tif");
    GDALDatasetH warped = GDALOpen(QFile::encodeName(copy).constData(), GA_ReadOnly);
    ASSERT_TRUE(warped) << "the imported copy";
    double gt[6] = {};
    // Terms 2 and 4 of the geotransform are the rotation. Both must be exactly zero, as the
    // turning has been worked into the pixels.
    ASSERT_EQ(GDALGetGeoTransform(warped, gt), CE_None);
    EXPECT_EQ(gt[2], 0.0);
    EXPECT_EQ(gt[4], 0.0) << "north up";
    // The source had three bands; the fourth tells the corners outside the turned image apart from
    // black pixels.
    EXPECT_EQ(GDALGetRasterCount(warped), 4) << "an alpha band for the bare corners";
    OGRSpatialReferenceH stored = OSRNewSpatialReference(GDALGetProjectionRef(warped));
    // Both systems are compared as objects, because two WKT texts can describe the same system in
    // different words.
    OGRSpatialReferenceH modelSrs =
        OSRNewSpatialReference(QString::fromStdWString(db->GetCoordinateSystem()->GetWKT()).toUtf8().constData());
    EXPECT_TRUE(OSRIsSame(stored, modelSrs)) << GDALGetProjectionRef(warped);
    // The image's north-west corner, in the model's system.
    kvon::Vec3d corner(12.0, 49.7, 0.0);
    // The point is given as longitude and latitude and overwritten with the easting and northing
    // in the model's system.
    ASSERT_TRUE(kvon::SRSTransform::Create(kvon::SRSCoordSys::Create(L"EPSG:4326").get(),
                                           db->GetCoordinateSystem().get())
                    ->Transform(corner));
    OSRDestroySpatialReference(stored);
    OSRDestroySpatialReference(modelSrs);
    const int w = GDALGetRasterXSize(warped), h = GDALGetRasterYSize(warped);
    // Reads a single pixel of one band. GDAL counts bands from 1, so 1 to 3 are the colours and 4
    // is the alpha.
    const auto pixel = [&](int band, int x, int y) {
        uint8_t v = 0;
        EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(warped, band), GF_Read, x, y, 1, 1, &v, 1, 1, GDT_Byte, 0, 0), CE_None);
        return int(v);
    };
    // Converts the position to a pixel; gt[5] is negative, so rows grow to the south. Adding 1.5
    // before cutting off the fraction steps about one pixel inwards, from the very corner into the
    // red square: 0.0 becomes pixel 1, and 3.4 becomes pixel 4.
    const int cx = int((corner.x - gt[0]) / gt[1] + 1.5), cy = int((corner.y - gt[3]) / gt[5] + 1.5);
    ASSERT_TRUE(cx >= 0 && cy >= 0 && cx < w && cy < h) << cx << " " << cy;
    EXPECT_EQ(pixel(1, cx, cy), 255) << "red where the north-west corner lies";
    EXPECT_EQ(pixel(4, cx, cy), 255);
    EXPECT_EQ(pixel(2, w / 2, h / 2), 128) << "green inside";
    int bare = 0;
    // Each comparison adds 1 for a fully transparent corner. Two of the four are asked for and not
    // all, because how much of the box stays empty at each corner depends on the resampling.
    for (const auto& [x, y] : {std::pair<int, int>{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        bare += pixel(4, x, y) == 0;
    EXPECT_GE(bare, 2) << "the turned image leaves corners of its box bare";
    GDALClose(warped);

    kvon::BrivoGraphicsContext canvas;
    ASSERT_TRUE(kvon::TerrainOverlaySupport(db, {}).updateDbTerrainOverlays(&canvas));
    bool drawn = false;
    // The size of the copy is compared, not that of the source, so drawing the unwarped file would
    // count only if the two happened to have the same size.
    for (const kvon::TerrainOverlayDrawing& drawing : canvas.terrainOverlayDrawings())
        drawn = drawn || drawing.image.size() == QSize(w, h);
    EXPECT_TRUE(drawn) << "the warped copy is what is drawn";
}

// A new model takes an image as a terrain overlay: one placed by hand lies
// where the user placed it (turned and scaled), one with a world file where
// that says; without either it is refused and the model stays as it was.
TEST_F(FdoDataImportTest, AnImageBecomesATerrainOverlayWherePlacedOrWhereItsFileSays)
{
    model.reset();
    kvon::api::NewModelConfig fresh;
    fresh.name = L"Overlays";
    fresh.databaseCS = L"EPSG:32633";
    model = manager.newCityModel(fresh, files.filePath(QStringLiteral("Overlays.sqlite")).toStdWString());
    ASSERT_TRUE(model);
    kvon::Database* db = model->Db();
    // Answers -1 when the model has no such class, so the check has to come before the id is used
    // to open the table.
    const kvon::ClassID overlays = kvon::TerrainOverlaySupport::GetOverlayClassID(db);
    ASSERT_NE(overlays, -1) << "a new model has the overlay class";

    // A 40 x 20 scan without a world file, its north-west pixel red.
    const QString scanPath = files.filePath(QStringLiteral("plan.png"));
    // Twice as wide as high, so a turn by a quarter exchanges two different lengths and cannot go
    // unnoticed.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    ASSERT_TRUE(image.save(scanPath));
    const Connected scan = connect(scanPath.toStdWString());
    ASSERT_EQ(scan.configs.size(), 1u);
    auto plan = std::dynamic_pointer_cast<RasterDataImportConfig>(scan.configs[0]);
    ASSERT_TRUE(plan);
    // Nothing says where the image lies, so the configuration expects a placement by the user. It
    // then offers the overlay class alone and not Imagery, as the list below shows.
    EXPECT_TRUE(plan->placedByHand());
    EXPECT_EQ(offeredTargets(*plan), std::vector<std::wstring>{L"TerrainOverlay"});

    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    // The first attempt is made before any placement is given. It must leave neither a row in the
    // overlay table nor a copy in the Rasters folder.
    EXPECT_FALSE(plan->import(extent, added, updated, removed, false, false));
    EXPECT_NE(plan->failedReason().find(L"Interactive Placing"), std::wstring::npos)
        << QString::fromStdWString(plan->failedReason()).toStdString();
    EXPECT_EQ(kvon::DatabaseTable(db, overlays).queryCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(db->FilesPath()) + QStringLiteral("Rasters/plan.png")));

    // Placed as the placing tool leaves it: turned a quarter counter-clockwise
    // (stored as 360 - 90), twice as large, centred on the point.
    plan->position = kvon::Vec3d(500100.0, 5500200.0, 3.0);
    // The placement carries its own system, separate from the srcCS that georeferenced files use.
    plan->coordinateSystem = L"EPSG:32633";
    plan->placed = true;
    plan->rotationZ = 270.0;
    plan->scaleX = plan->scaleY = 2.0;
    ASSERT_TRUE(plan->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(plan->failedReason()).toStdString();
    EXPECT_EQ(plan->targetClassName, L"TerrainOverlay");
    const std::vector<kvon::ClassFeatureID> listed = kvon::TerrainOverlaySupport(db, {}).getOverlays(false);
    ASSERT_EQ(listed.size(), 1u);
    kvon::TerrainOverlayConfig placement;
    // Reads the stored row back, so the numbers below are those kept in the model and not those
    // still held by the configuration.
    ASSERT_TRUE(kvon::TerrainOverlaySupport::ReadPlacement(listed[0], db, placement));
    // Half sizes 40 x 20 m turned by 90 degrees: the first corner (-40, -20)
    // lands at (+20, -40), the image's x edge points north, its y edge west.
    EXPECT_NEAR(placement.position.x, 500120.0, 1e-6);
    EXPECT_NEAR(placement.position.y, 5500160.0, 1e-6);
    EXPECT_NEAR(placement.position.z, 3.0, 1e-9);
    // Row 0 of the matrix is the image's x edge and row 1 its y edge. The 40 pixels at scale 2
    // become 80 m to the north, (0, 80), and the 20 pixels become 40 m to the west, (-40, 0).
    EXPECT_NEAR(placement.matrix(0, 0), 0.0, 1e-4);
    EXPECT_NEAR(placement.matrix(0, 1), 80.0, 1e-4);
    EXPECT_NEAR(placement.matrix(1, 0), -40.0, 1e-4);
    EXPECT_NEAR(placement.matrix(1, 1), 0.0, 1e-4);
    // From the corner at (500120, 5500160) the y edge reaches 40 m west to 500080 and the x edge
    // 80 m north to 5500240, so the reported extent is that of the turned image.
    EXPECT_NEAR(extent.min.x, 500080.0, 1e-6);
    EXPECT_NEAR(extent.max.y, 5500240.0, 1e-6);

    // Drawn from its copy, the scan's own pixels.
    kvon::BrivoGraphicsContext canvas;
    ASSERT_TRUE(kvon::TerrainOverlaySupport(db, {}).updateDbTerrainOverlays(&canvas));
    ASSERT_TRUE(canvas.containsOverlay(listed[0]));
    bool drawn = false;
    for (const kvon::TerrainOverlayDrawing& drawing : canvas.terrainOverlayDrawings())
        drawn = drawn || (drawing.image.size() == QSize(40, 20) && drawing.image.pixelColor(0, 0) == QColor(255, 0, 0));
    EXPECT_TRUE(drawn);

    // An image with a world file, chosen as an overlay: where the file says, north up.
    const QString aerialPath = files.filePath(QStringLiteral("aerial.png"));
    // The pixels are left unset, because only the placement of this image is checked.
    ASSERT_TRUE(QImage(4, 2, QImage::Format_RGB32).save(aerialPath));
    {
        QFile world(files.filePath(QStringLiteral("aerial.pgw")));
        ASSERT_TRUE(world.open(QIODevice::WriteOnly));
        world.write("10\n0\n0\n-10\n500005\n5500015\n");
    }
    const Connected placedByFile = connect(aerialPath.toStdWString());
    ASSERT_EQ(placedByFile.configs.size(), 1u);
    auto aerial = std::dynamic_pointer_cast<RasterDataImportConfig>(placedByFile.configs[0]);
    ASSERT_TRUE(aerial);
    EXPECT_FALSE(aerial->placedByHand());
    aerial->srcCS = db->GetCoordinateSystem();
    // Set by hand: an image with a place of its own could also go into the Imagery class.
    aerial->targetClassName = L"TerrainOverlay";
    ASSERT_TRUE(aerial->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(aerial->failedReason()).toStdString();
    const std::vector<kvon::ClassFeatureID> both = kvon::TerrainOverlaySupport(db, {}).getOverlays(false);
    ASSERT_EQ(both.size(), 2u);
    // The overlays are listed in the order they were imported, so the second entry is the aerial
    // image. The same variable is filled again and no longer holds the scan's placement.
    ASSERT_TRUE(kvon::TerrainOverlaySupport::ReadPlacement(both[1], db, placement));
    EXPECT_DOUBLE_EQ(placement.position.x, 500000.0);
    EXPECT_DOUBLE_EQ(placement.position.y, 5500000.0);
    EXPECT_FLOAT_EQ(placement.matrix(0, 0), 40.0f);
    EXPECT_FLOAT_EQ(placement.matrix(1, 1), 20.0f);

    // Heights are never an overlay.
    const Connected heights = connect(writeTerrain(QStringLiteral("heights.tif")));
    ASSERT_EQ(heights.configs.size(), 1u);
    // The class is forced on a height raster, which would not be offered it. The import has to
    // refuse, and the number of overlays stays at two.
    heights.configs[0]->targetClassName = L"TerrainOverlay";
    EXPECT_FALSE(heights.configs[0]->import(extent, added, updated, removed, false, false));
    EXPECT_EQ(kvon::TerrainOverlaySupport(db, {}).getOverlays(false).size(), 2u);
}

TEST_F(FdoDataImportTest, TheSourceSettingsChooseTheFeaturesAndTheirShapeAndHeight)
{
    // Two features in the model's extent (a closed ring and an open line,
    // both 3-D) and one far outside it, in the model's own system.
    const kvon::BBox2d inside = model->getExtent();
    ASSERT_FALSE(inside.isEmpty());
    // The middle of the extent, so that shapes of 10 m drawn from here stay inside it.
    const double x = (inside.min.x + inside.max.x) / 2, y = (inside.min.y + inside.max.y) / 2;
    // Each arg() call fills the lowest numbered placeholder still left, so the order of the calls
    // decides which number gets which value. The format 'f' with 3 decimals is needed, as the
    // default would shorten coordinates of this size to six digits. Placeholders 5 to 7 lie 50 km
    // beyond the extent and belong to feature C.
    const QString json = QStringLiteral(
        R"({"type": "FeatureCollection", "crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::32633"}},
 "features": [
  {"type": "Feature", "properties": {"NAME": "A", "LANES": 2, "H": 12.5},
   "geometry": {"type": "LineString", "coordinates": [[%1, %2, 7], [%3, %2, 7], [%3, %4, 7], [%1, %2, 7]]}},
  {"type": "Feature", "properties": {"NAME": "B", "LANES": 4, "H": 20},
   "geometry": {"type": "LineString", "coordinates": [[%1, %4, 7], [%3, %4, 7]]}},
  {"type": "Feature", "properties": {"NAME": "C", "LANES": 1, "H": 1},
   "geometry": {"type": "LineString", "coordinates": [[%5, %6, 7], [%7, %6, 7]]}}]})")
                             .arg(x, 0, 'f', 3).arg(y, 0, 'f', 3).arg(x + 10, 0, 'f', 3).arg(y + 10, 0, 'f', 3)
                             .arg(inside.max.x + 50000, 0, 'f', 3).arg(inside.max.y + 50000, 0, 'f', 3)
                             .arg(inside.max.x + 50010, 0, 'f', 3);
    const QString path = files.filePath(QStringLiteral("lines.geojson"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json.toUtf8());
    }
    struct Imported {
        std::wstring name;
        kvon::GeometryBuffer geometry;
    };
    // One import with its own settings. It connects the file afresh, so each run has a new
    // configuration and GUID and reads back only its own rows, although those of earlier runs are
    // still in the model. Passing a place for the failure text means that the import is expected
    // to fail.
    const auto run = [&](const std::function<void(FdoDataImportConfig&)>& settings, std::wstring* failure) {
        std::vector<Imported> out;
        const Connected connected = connect(path.toStdWString());
        EXPECT_EQ(connected.configs.size(), 1u);
        auto config = connected.configs.empty() ? nullptr
                                                : std::dynamic_pointer_cast<FdoDataImportConfig>(connected.configs[0]);
        if (!config)
            return out;
        config->targetClassName = L"Road";
        config->attributeMappings[L"Name"] = {L"NAME", kvon::UOM_None};
        // Applied last, so a case can also override the target class and the mapping set above.
        settings(*config);
        kvon::BBox2d extent;
        uint64_t added = 0, updated = 0, removed = 0;
        const bool imported = config->import(extent, added, updated, removed, false, false);
        if (failure) {
            EXPECT_FALSE(imported);
            *failure = config->failedReason();
            return out;
        }
        EXPECT_TRUE(imported) << QString::fromStdWString(config->failedReason()).toStdString();
        kvon::CityObject roads(model->Db(), L"Road");
        EXPECT_TRUE(roads.querySequential(kvon::CityObject::CreateFilterByDataSourceID(config->guid())));
        while (roads.readNext()) {
            Imported row{roads.get(L"Name").AsString(), kvon::GeometryBuffer()};
            EXPECT_TRUE(roads.getGeometryBuffer(row.geometry));
            out.push_back(std::move(row));
        }
        return out;
    };
    const auto names = [](const std::vector<Imported>& rows) {
        std::vector<std::wstring> out;
        for (const Imported& r : rows)
            out.push_back(r.name);
        return out;
    };
    // The two expected results: A and B lie inside the extent and have more than one lane, while C
    // fails on both counts.
    const std::vector<std::wstring> all{L"A", L"B", L"C"}, near{L"A", L"B"};

    // First, while the model's extent holds none of them: the one far out is left out.
    EXPECT_EQ(names(run([](FdoDataImportConfig& c) { c.clipToModelExtent = true; }, nullptr)), near);

    // As read: every feature, lines at their own height.
    const auto plain = run([](FdoDataImportConfig&) {}, nullptr);
    EXPECT_EQ(names(plain), all);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0].geometry.geom_type(), kvon::GeometryBuffer::GT_LineString);
    EXPECT_TRUE(plain[0].geometry.Is3D());
    EXPECT_DOUBLE_EQ(plain[0].geometry.GetPoint(0).z, 7.0);

    // The filter works on the columns of the source. LANES is 2 for A, 4 for B and 1 for C, so C
    // drops out, though nothing is clipped in this run.
    EXPECT_EQ(names(run([](FdoDataImportConfig& c) { c.sourceFilter = L"LANES > 1"; }, nullptr)), near);

    // A ends at the point where it began and becomes a polygon; B is open and must remain a line
    // under the same setting.
    const auto closed = run([](FdoDataImportConfig& c) { c.convertClosedPolylines = true; }, nullptr);
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_EQ(closed[0].geometry.geom_type(), kvon::GeometryBuffer::GT_Polygon) << "the ring is an area";
    EXPECT_EQ(closed[1].geometry.geom_type(), kvon::GeometryBuffer::GT_LineString);

    // With this mode the height of 7 from the file is dropped and the geometry is stored in two
    // dimensions.
    const auto draped = run([](FdoDataImportConfig& c) { c.drapeMode = 1, c.drapeModeSet = true; }, nullptr);
    ASSERT_EQ(draped.size(), 3u);
    EXPECT_FALSE(draped[0].geometry.Is3D()) << "draped on the ground";
    // Here the expression replaces the height from the file: A gets 12.5 + 0.5 = 13 and B gets 20
    // + 0.5 = 20.5 at each vertex, not 7 plus something.
    const auto raised = run(
        [](FdoDataImportConfig& c) { c.drapeMode = 2, c.drapeModeSet = true, c.zExpression = L"H + 0.5"; }, nullptr);
    ASSERT_EQ(raised.size(), 3u);
    for (size_t p = 0; p < raised[0].geometry.point_count(); ++p)
        EXPECT_DOUBLE_EQ(raised[0].geometry.GetPoint(p).z, 13.0);
    EXPECT_DOUBLE_EQ(raised[1].geometry.GetPoint(1).z, 20.5);

    // Settings that cannot be applied fail the import and change nothing.
    ASSERT_TRUE(model->Db()->CommitChanges("Imports", 0));
    // Taken after the commit, so the rows of the successful runs are part of the state that the
    // failing ones must leave untouched.
    const std::map<std::string, std::string> pristine = modelBytes();
    // The filter fails because no such column exists, the second case at the first value that is
    // not a number, and the third because the mode needs an expression and none is set.
    for (const auto& [what, settings, reason] :
         std::vector<std::tuple<const char*, std::function<void(FdoDataImportConfig&)>, std::wstring>>{
             {"a filter naming no attribute", [](FdoDataImportConfig& c) { c.sourceFilter = L"WIDTH > 1"; },
              L"The filter of the source features is not valid"},
             {"an elevation that is no number",
              [](FdoDataImportConfig& c) { c.drapeMode = 2, c.drapeModeSet = true, c.zExpression = L"NAME"; },
              L"The elevation 'A' of feature 1 is not a number."},
             {"no elevation", [](FdoDataImportConfig& c) { c.drapeMode = 2, c.drapeModeSet = true; },
              L"The elevation of the features is not given."}}) {
        SCOPED_TRACE(what);
        std::wstring failure;
        // Only the failure text matters here; the returned list is empty for a run that is
        // expected to fail.
        run(settings, &failure);
        EXPECT_NE(failure.find(reason), std::wstring::npos) << QString::fromStdWString(failure).toStdString();
    }
    EXPECT_FALSE(model->Db()->HasPendingChanges());
    EXPECT_EQ(modelBytes(), pristine);
}

// A coverage source with cost data, as the Cost page maps it: "Avoid" is
// cost method 2 with an infinite soft cost. The mappings pass the dialog's
// check and the import stores them in the coverage class's cost columns.
TEST_F(FdoDataImportTest, ACoverageToBeAvoidedIsImportedWithAnInfiniteSoftCost)
{
    // A model made by New Model has the Coverage class.
    model.reset();
    kvon::api::NewModelConfig fresh;
    fresh.name = L"Costs";
    fresh.databaseCS = L"EPSG:32633";
    model = manager.newCityModel(fresh, files.filePath(QStringLiteral("Costs.sqlite")).toStdWString());
    ASSERT_TRUE(model);
    const double x = 500500.0, y = 5500500.0;
    // A single square of 20 x 20 m in the model's own system. Its ring ends at the point where it
    // began, as GeoJSON asks of polygons.
    const QString json =
        QStringLiteral(
            R"({"type": "FeatureCollection", "crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::32633"}},
 "features": [
  {"type": "Feature", "properties": {"NAME": "wetland"},
   "geometry": {"type": "Polygon", "coordinates": [[[%1, %2], [%3, %2], [%3, %4], [%1, %4], [%1, %2]]]}}]})")
            .arg(x, 0, 'f', 3).arg(y, 0, 'f', 3).arg(x + 20, 0, 'f', 3).arg(y + 20, 0, 'f', 3);
    const QString path = files.filePath(QStringLiteral("wetland.geojson"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json.toUtf8());
    }
    const Connected connected = connect(path.toStdWString());
    ASSERT_EQ(connected.configs.size(), 1u);
    auto config = std::dynamic_pointer_cast<FdoDataImportConfig>(connected.configs[0]);
    ASSERT_TRUE(config);
    config->targetClassName = L"Coverage";
    config->attributeMappings[L"Name"] = {L"NAME", kvon::UOM_None};
    // An expression may be a constant that names no column, so each feature gets the same value.
    // The source itself knows nothing about costs.
    config->attributeMappings[L"CostMethod"] = {L"2", kvon::UOM_None};
    // "Infinity" has to be understood as a number and not as the name of a column; otherwise the
    // check below would report an unknown attribute.
    config->attributeMappings[L"SoftCost"] = {L"Infinity", kvon::UOM_None};
    std::wstring error;
    EXPECT_TRUE(config->checkExpressions(error)) << QString::fromStdWString(error).toStdString();
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(config->failedReason()).toStdString();
    EXPECT_EQ(added, 1u);
    kvon::CityObject coverages(model->Db(), L"Coverage");
    ASSERT_TRUE(coverages.querySequential(kvon::CityObject::CreateFilterByDataSourceID(config->guid())));
    ASSERT_TRUE(coverages.readNext());
    EXPECT_EQ(coverages.get(L"Name").AsString(), L"wetland");
    EXPECT_EQ(coverages.get(L"CostMethod").AsInt64(), 2);
    // Infinity equals itself, so a plain comparison is right here. It also shows that the value
    // went through the database without becoming null or a large finite number.
    EXPECT_EQ(coverages.get(L"SoftCost").AsReal(), std::numeric_limits<double>::infinity());
}

TEST_F(FdoDataImportTest, ClippingCutsWhatCrossesTheModelsExtentAtItsEdge)
{
    const kvon::BBox2d box = model->getExtent();
    ASSERT_FALSE(box.isEmpty());
    // The right edge is the line at which the shapes below are cut; their coordinates are measured
    // from it.
    const double x = (box.min.x + box.max.x) / 2, y = (box.min.y + box.max.y) / 2, right = box.max.x;
    // A rising line through the right edge; one out and back in; one far out;
    // a square half over the edge.
    const QString json =
        QStringLiteral(
            R"({"type": "FeatureCollection", "crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::32633"}},
 "features": [
  {"type": "Feature", "properties": {"NAME": "across"},
   "geometry": {"type": "LineString", "coordinates": [[%1, %2, 0], [%3, %2, 100]]}},
  {"type": "Feature", "properties": {"NAME": "out and in"},
   "geometry": {"type": "LineString", "coordinates": [[%1, %4, 5], [%3, %4, 5], [%3, %5, 5], [%1, %5, 5]]}},
  {"type": "Feature", "properties": {"NAME": "outside"},
   "geometry": {"type": "LineString", "coordinates": [[%3, %2, 0], [%6, %2, 0]]}},
  {"type": "Feature", "properties": {"NAME": "square"},
   "geometry": {"type": "Polygon", "coordinates": [[[%7, %2], [%8, %2], [%8, %4], [%7, %4], [%7, %2]]]}}]})")
            .arg(x, 0, 'f', 3).arg(y, 0, 'f', 3).arg(right + (right - x), 0, 'f', 3).arg(y + 10, 0, 'f', 3)
            .arg(y + 20, 0, 'f', 3).arg(right + 3 * (right - x), 0, 'f', 3).arg(right - 10, 0, 'f', 3)
            .arg(right + 10, 0, 'f', 3);
    const QString path = files.filePath(QStringLiteral("crossing.geojson"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json.toUtf8());
    }
    const Connected connected = connect(path.toStdWString());
    ASSERT_EQ(connected.configs.size(), 1u);
    auto config = std::dynamic_pointer_cast<FdoDataImportConfig>(connected.configs[0]);
    ASSERT_TRUE(config);
    config->targetClassName = L"Road";
    config->attributeMappings[L"Name"] = {L"NAME", kvon::UOM_None};
    config->clipToModelExtent = true;
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(config->failedReason()).toStdString();
    // Keyed by name, so the checks do not depend on the order of the rows. Reading the geometry
    // into the map creates the entry, so the size also gives the number of features kept.
    std::map<std::wstring, kvon::GeometryBuffer> imported;
    kvon::CityObject roads(model->Db(), L"Road");
    ASSERT_TRUE(roads.querySequential(kvon::CityObject::CreateFilterByDataSourceID(config->guid())));
    while (roads.readNext())
        ASSERT_TRUE(roads.getGeometryBuffer(imported[roads.get(L"Name").AsString()]));
    ASSERT_EQ(imported.size(), 3u) << "the line wholly outside is left out";
    EXPECT_EQ(added, 3u);

    const kvon::GeometryBuffer& across = imported[L"across"];
    ASSERT_EQ(across.geom_type(), kvon::GeometryBuffer::GT_LineString);
    ASSERT_EQ(across.point_count(), 2u);
    EXPECT_NEAR(across.GetPoint(0).x, x, 1e-6);
    EXPECT_NEAR(across.GetPoint(1).x, right, 1e-6) << "cut at the edge";
    EXPECT_NEAR(across.GetPoint(1).y, y, 1e-6);
    // The line climbs from 0 to 100 over its full length and is cut at its middle, so the new end
    // point has to be interpolated to 50. Keeping the height of either end would be wrong.
    EXPECT_NEAR(across.GetPoint(1).z, 50.0, 1e-6) << "the height halfway along the line";

    const kvon::GeometryBuffer& outAndIn = imported[L"out and in"];
    // The line leaves at y + 10 and returns at y + 20. Inside the extent two separate pieces
    // remain, and they must stay one feature rather than be joined along the edge.
    EXPECT_EQ(outAndIn.geom_type(), kvon::GeometryBuffer::GT_MultiLineString);
    EXPECT_EQ(outAndIn.geom_count(), 2);
    EXPECT_LE(outAndIn.GetBBox2d().max.x, right + 1e-6);

    const kvon::GeometryBuffer& square = imported[L"square"];
    EXPECT_EQ(square.geom_type(), kvon::GeometryBuffer::GT_Polygon);
    // The square reached from 10 m before the edge to 10 m behind it. Its right side moves to the
    // edge, while the left side stays where it was.
    EXPECT_NEAR(square.GetBBox2d().max.x, right, 1e-6);
    EXPECT_NEAR(square.GetBBox2d().min.x, right - 10, 1e-6);
}

// The sample's roads are of an older model: opening gave their class the column.
TEST_F(FdoDataImportTest, ObjectValuedPropertiesBecomeTheFeaturesFurtherAttributesKeptAcrossReopening)
{
    const kvon::BBox2d inside = model->getExtent();
    ASSERT_FALSE(inside.isEmpty());
    const double x = (inside.min.x + inside.max.x) / 2, y = (inside.min.y + inside.max.y) / 2;
    // The properties cover nested objects, lists of numbers and texts, and a null.
    // 9007199254740993 is 2 to the power of 53 plus 1, which a double cannot represent; read as
    // one, it would end in 992.
    const QString json = QStringLiteral(
        R"({"type": "FeatureCollection", "crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::32633"}},
 "features": [
  {"type": "Feature", "properties": {"NAME": "A", "address": {"city": "Graz", "geo": {"lat": 47.07}}, "tags": [1, 2],
    "big": [9007199254740993], "ratios": [0.5, 2.25], "names": ["x", "y \"z\""]},
   "geometry": {"type": "LineString", "coordinates": [[%1, %2], [%3, %2]]}},
  {"type": "Feature", "properties": {"NAME": "B", "address": null},
   "geometry": {"type": "LineString", "coordinates": [[%1, %2], [%3, %2]]}}]})")
                             .arg(x, 0, 'f', 3).arg(y, 0, 'f', 3).arg(x + 10, 0, 'f', 3);
    const QString path = files.filePath(QStringLiteral("streets.geojson"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json.toUtf8());
    }
    // Connects the file and applies the given mappings to the Road class. It returns null if no
    // usable configuration came back, so the callers check it.
    const auto configure = [&](const std::map<std::wstring, std::wstring>& mappings) {
        const Connected connected = connect(path.toStdWString());
        auto config = connected.configs.empty() ? nullptr
                                                : std::dynamic_pointer_cast<FdoDataImportConfig>(connected.configs[0]);
        if (config) {
            config->targetClassName = L"Road";
            for (const auto& [attribute, expression] : mappings)
                config->attributeMappings[attribute] = {expression, kvon::UOM_None};
        }
        return config;
    };
    const auto config = configure({{L"Name", L"NAME"}});
    ASSERT_TRUE(config);
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(config->failedReason()).toStdString();
    ASSERT_EQ(added, 2u);
    const std::wstring guid = config->guid();

    // What the file keeps, read after the model was opened again.
    reopen();
    // Fetched after the reopening, as the definition belongs to the database that is open now. The
    // import was not committed as a step before the model was closed, and its two rows are still
    // expected.
    const fdo::TableDef& def = *model->Db()->GetTableDef(model->Db()->GetClassID(L"Road"));
    const int at = def.IndexOf(kvon::CityFeature::_ExtendedAttributes());
    ASSERT_GE(at, 0);
    EXPECT_EQ(def[at].JsonClassType, kvon::JsonRegister::StoredClass);
    std::map<std::wstring, std::string> stored;
    kvon::CityObject streets(model->Db(), L"Road");
    ASSERT_TRUE(streets.querySequential(kvon::CityObject::CreateFilterByDataSourceID(guid)));
    // Null in the database is turned into the word "null", so that a feature without further
    // attributes can be told from one that is missing in the map.
    while (streets.readNext())
        stored[streets.get(L"Name").AsString()] = streets.isNull(kvon::CityFeature::_ExtendedAttributes())
                                                     ? std::string("null")
                                                     : streets.get(kvon::CityFeature::_ExtendedAttributes()).AsUtf8();
    ASSERT_EQ(stored.size(), 2u);
    const kvon::Dom a = kvon::Dom::FromJson(stored[L"A"]);
    EXPECT_EQ(a["address"]["city"].asString(), "Graz");
    EXPECT_DOUBLE_EQ(a["address"]["geo"]["lat"].asDouble(), 47.07);
    // Lists of plain values are carried as lists, whole integers and all.
    EXPECT_EQ(a["tags"].ToJson(), "[1,2]") << stored[L"A"];
    // The last digit must still be 3, which shows that the number was carried as an integer all
    // the way.
    EXPECT_EQ(a["big"].ToJson(), "[9007199254740993]") << stored[L"A"];
    EXPECT_EQ(a["ratios"].ToJson(), "[0.5,2.25]") << stored[L"A"];
    EXPECT_EQ(a["names"].ToJson(), R"(["x","y \"z\""])") << stored[L"A"];
    // address, tags, big, ratios and names make five. NAME is a plain value and belongs to the
    // ordinary attributes, so it must not turn up here.
    EXPECT_EQ(a.objects().size(), 5u) << stored[L"A"];
    EXPECT_EQ(stored[L"B"], "null") << "no object, no further attributes";

    // Mapped into the further attributes, a text that is no JSON object fails the import.
    ASSERT_TRUE(model->Db()->CommitChanges("Imports", 0));
    // The plain text "A" goes where a JSON object is kept. The first feature already fails, so
    // neither of the two may be left behind.
    const auto bad = configure({{L"Name", L"NAME"}, {kvon::CityFeature::_ExtendedAttributes(), L"NAME"}});
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->import(extent, added, updated, removed, false, false));
    EXPECT_EQ(bad->failedReason(), L"The value 'A' of feature 1 cannot be stored in 'ExtendedAttributes'.");
    EXPECT_FALSE(model->Db()->HasPendingChanges());
}

TEST_F(FdoDataImportTest, ImportedFeaturesShowTheTooltipOfTheirSourceOthersTheirClasses)
{
    const auto config = roadsConfig(writeRoads(QStringLiteral("roads"), 32632));
    ASSERT_TRUE(config);
    // The template belongs to this source. Names in braces are replaced by the attributes of the
    // feature the tooltip is asked for.
    config->toolTip = L"<b>{Name}</b> ({Lanes})";
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false));
    kvon::Database* db = model->Db();
    const kvon::ClassID roadClass = db->GetClassID(L"Road");
    kvon::ToolTipProcessor tips(db);
    // Gives the class a template as well, so the source's one has something to take precedence
    // over.
    ASSERT_TRUE(tips.setClassToolTip(roadClass, L"Road {Name}"));
    kvon::CityObject roads(db, L"Road");
    // No filter this time: both the imported roads and those the sample came with are visited.
    ASSERT_TRUE(roads.querySequential());
    int fromSource = 0, fromClass = 0;
    while (roads.readNext()) {
        const kvon::ClassFeatureID id(roadClass, roads.getID());
        const std::wstring name = roads.get(L"Name").AsString();
        // Null is tested before the value is read. A road that belongs to some other source meets
        // neither this condition nor the one for drawn roads below, and is passed over.
        const bool imported = !roads.isNull(kvon::CityObject::_DataSourceID())
                              && roads.get(kvon::CityObject::_DataSourceID()).AsString() == config->guid();
        if (imported) {
            ++fromSource;
            // Attribute values are HTML-escaped while the markup of the template is kept, so a
            // name containing an angle bracket cannot break the tooltip. High Street appears in
            // bold, followed by (4).
            EXPECT_EQ(tips.getToolTip(id), L"<b>" + QString::fromStdWString(name).toHtmlEscaped().toStdWString() + L"</b> ("
                                               + std::to_wstring(roads.get(L"Lanes").AsInt64()) + L")");
        } else if (roads.isNull(kvon::CityObject::_DataSourceID())) {
            ++fromClass;
            EXPECT_EQ(tips.getToolTip(id), L"Road " + QString::fromStdWString(name).toHtmlEscaped().toStdWString());
        }
    }
    // The counters make sure that both branches were really taken; with an empty query the loop
    // would pass without checking anything.
    EXPECT_EQ(fromSource, int(kImportRoads.size()));
    EXPECT_GT(fromClass, 0) << "the sample's own roads keep their class's tooltip";
}

TEST_F(FdoDataImportTest, ContoursIntoATerrainSurfaceBecomeAGridOfNodesAtTheGridSize)
{
    kvon::Database* db = model->Db();
    // A terrain class with an Elevation column and no path to a raster file, so heights go into it
    // as single points.
    ASSERT_GE(db->AddClass(L"Survey", kvon::ClassType_TerrainSurface,
                           {{L"Elevation", fdo::DataType_Double},
                            {kvon::CityObject::_DataSourceID(), fdo::DataType_String}}),
              0);
    // Two contours 20 m apart, at 100 m and 110 m, their vertices on the 10 m lattice.
    const QString path = files.filePath(QStringLiteral("contours.geojson"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Both lines run from 500000 to 500040 in x, one at y 5500000 with height 100 and one at y
        // 5500020 with height 110. The coordinates are in the model's system, so the nodes can be
        // checked by exact position.
        f.write(R"({"type": "FeatureCollection", "crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::32633"}},
 "features": [
  {"type": "Feature", "properties": {"H": 100}, "geometry": {"type": "LineString",
   "coordinates": [[500000, 5500000, 100], [500040, 5500000, 100]]}},
  {"type": "Feature", "properties": {"H": 110}, "geometry": {"type": "LineString",
   "coordinates": [[500000, 5500020, 110], [500040, 5500020, 110]]}}]})");
    }
    // Runs one import at the given grid size. A place for the failure text means that a refusal is
    // expected, and the configuration is returned in either case.
    const auto gridded = [&](double size, std::wstring* failure) {
        const Connected out = connect(path.toStdWString());
        auto config = out.configs.empty() ? nullptr : std::dynamic_pointer_cast<FdoDataImportConfig>(out.configs[0]);
        EXPECT_TRUE(config);
        if (!config)
            return config;
        config->targetClassName = L"Survey";
        config->convertToGrid = true;
        config->gridSize = size;
        kvon::BBox2d extent;
        uint64_t added = 0, updated = 0, removed = 0;
        const bool imported = config->import(extent, added, updated, removed, false, false);
        EXPECT_EQ(imported, failure == nullptr) << QString::fromStdWString(config->failedReason()).toStdString();
        if (failure)
            *failure = config->failedReason();
        return config;
    };
    // The new class is committed first, so the snapshot that follows describes a settled state
    // with the class in it.
    ASSERT_TRUE(db->CommitChanges("Before", 0));
    const std::map<std::string, std::string> pristine = modelBytes();
    std::wstring failure;
    // 0.1 m is below the smallest size allowed, and the refusal must come before the model is
    // touched.
    gridded(0.1, &failure);
    EXPECT_EQ(failure, L"The grid size must lie between 0.5 and 500 m.");
    EXPECT_EQ(modelBytes(), pristine);

    const auto config = gridded(10.0, nullptr);
    ASSERT_TRUE(config);
    kvon::CityObject nodes(db, L"Survey");
    ASSERT_TRUE(nodes.querySequential(kvon::CityObject::CreateFilterByDataSourceID(config->guid())));
    int count = 0;
    while (nodes.readNext()) {
        ++count;
        kvon::GeometryBuffer point;
        ASSERT_TRUE(nodes.getGeometryBuffer(point));
        ASSERT_EQ(point.point_count(), 1u);
        const kvon::Vec3d p = point.GetPoint(0);
        // The remainder of the distance from 500000 divided by 10 is zero for a node on the
        // lattice. This checks x; the rows are checked through the heights below.
        EXPECT_NEAR(std::fmod(p.x - 500000.0, 10.0), 0.0, 1e-6) << "on the 10 m lattice";
        const double height = nodes.get(L"Elevation").AsReal();
        // The height is stored twice, as an attribute and as the z of the point, and the two must
        // agree.
        EXPECT_DOUBLE_EQ(height, p.z);
        EXPECT_GE(height, 100.0);
        EXPECT_LE(height, 110.0);
        // Nodes in the bottom row lie on the lower contour itself, so they take exactly 100 and
        // are not smoothed towards the other line.
        if (p.y == 5500000.0) {
            EXPECT_DOUBLE_EQ(height, 100.0) << "a node on a contour takes its height";
        }
        // The middle row is 10 m from either contour, so its height has to be near the mean of 100
        // and 110. The tolerance of 1 m leaves room for the way of interpolating.
        if (p.y == 5500010.0) {
            EXPECT_NEAR(height, 105.0, 1.0) << "between the two";
        }
    }
    EXPECT_EQ(count, 5 * 3) << "5 columns, 3 rows; no node is farther than two cells from a contour";
}

} // namespace
