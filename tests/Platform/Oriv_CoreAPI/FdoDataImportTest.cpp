#include "common/SampleModelDir.h"
#include "common/TestSupport.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_CoreAPI/FdoFileDataProvider.h>
#include <Oriv_CoreAPI/RasterDataImportConfig.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/Progress.h>

#include <gtest/gtest.h>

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

struct ImportRoad {
    const char* name;
    int lanes;
    const char* lanesText;
    std::vector<std::pair<double, double>> points;
};

// Roads near the border of UTM zones 32 and 33, in zone 32's coordinates.
const std::vector<ImportRoad> kImportRoads = {
    {"Ring", 2, "2", {{720000.0, 5500000.0}, {720400.0, 5500300.0}}},
    {"High Street", 4, "4", {{721000.0, 5501000.0}, {721500.0, 5501200.0}, {722000.0, 5501100.0}}},
    {"Mill Lane", 1, "one", {{719500.0, 5499000.0}, {719600.0, 5499800.0}}},
};

OGRSpatialReferenceH importSrs(int epsg)
{
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, epsg);
    OSRSetAxisMappingStrategy(srs, OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}

class FdoDataImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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
        model.reset();
        kvon::Database::CloseAllFreeConnections(nullptr);
        open();
    }

    std::vector<std::shared_ptr<DataImportConfig>> storedConfigs() const
    {
        std::vector<std::shared_ptr<DataImportConfig>> out;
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
        EXPECT_TRUE(roads.querySequential(kvon::CityObject::CreateFilterByDataSourceID(guid)));
        while (roads.readNext()) {
            kvon::GeometryBuffer line;
            EXPECT_TRUE(roads.getGeometryBuffer(line));
            EXPECT_GT(line.point_count(), 0u);
            out.emplace_back(roads.get(L"Name").AsString(), roads.get(L"Lanes").AsInt64(),
                             line.point_count() ? line.GetPoint(0).x : 0.0, line.point_count() ? line.GetPoint(0).y : 0.0);
        }
        return out;
    }

    // A Shapefile of kImportRoads; `epsg` 0 writes no .prj.
    std::wstring writeRoads(const QString& name, int epsg)
    {
        const QString path = files.filePath(name + QStringLiteral(".shp"));
        GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"), QFile::encodeName(path).constData(), 0, 0,
                                     0, GDT_Unknown, nullptr);
        EXPECT_TRUE(ds);
        OGRSpatialReferenceH srs = epsg ? importSrs(epsg) : nullptr;
        OGRLayerH layer = GDALDatasetCreateLayer(ds, name.toUtf8().constData(), srs, wkbLineString, nullptr);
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
            OGR_F_SetGeometryDirectly(f, line);
            EXPECT_EQ(OGR_L_CreateFeature(layer, f), OGRERR_NONE);
            OGR_F_Destroy(f);
        }
        GDALClose(ds);
        if (srs)
            OSRDestroySpatialReference(srs);
        return path.toStdWString();
    }

    // A WGS 84 height raster over a corner of zone 33.
    std::wstring writeTerrain(const QString& name)
    {
        const QString path = files.filePath(name);
        const int n = 64;
        GDALDatasetH ds =
            GDALCreate(GDALGetDriverByName("GTiff"), QFile::encodeName(path).constData(), n, n, 1, GDT_Float32, nullptr);
        EXPECT_TRUE(ds);
        double gt[6] = {15.0, 0.001, 0.0, 49.7, 0.0, -0.001};
        GDALSetGeoTransform(ds, gt);
        OGRSpatialReferenceH srs = importSrs(4326);
        char* wkt = nullptr;
        OSRExportToWkt(srs, &wkt);
        GDALSetProjection(ds, wkt);
        CPLFree(wkt);
        OSRDestroySpatialReference(srs);
        std::vector<float> heights(size_t(n) * n);
        for (int i = 0; i < n * n; ++i)
            heights[size_t(i)] = 200.0f + float(i % n) + float(i / n) * 0.5f;
        EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, n, n, heights.data(), n, n, GDT_Float32, 0, 0),
                  CE_None);
        GDALClose(ds);
        return path.toStdWString();
    }

    struct Connected {
        bool result = false;
        std::vector<std::shared_ptr<DataImportConfig>> configs;
        std::vector<std::wstring> errors;
    };

    Connected connect(const std::wstring& path)
    {
        Connected out;
        const QString extension = QStringLiteral(".") + QFileInfo(QString::fromStdWString(path)).suffix();
        std::shared_ptr<IDataProvider> provider;
        kvon::api::DataProviderRegistry::Instance().Enumerate(extension.toStdWString(), [&provider](const auto& p) {
            provider = p;
            return false;
        });
        EXPECT_TRUE(provider) << extension.toStdString();
        if (!provider)
            return out;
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
            std::lock_guard<std::recursive_mutex> lock(db->StoreLock());
            kvon::Database::CloseAllFreeConnections(nullptr);
            EXPECT_TRUE(db->WriterConnection().Exec("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        std::map<std::string, std::string> out;
        const QString dbFile = QString::fromStdWString(sample.dbPath);
        QDirIterator it(QFileInfo(dbFile).absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file.endsWith(QLatin1String("-shm")) || file.endsWith(QLatin1String(".lock")))
                continue;
            QFile f(file);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
            out[file.toStdString()] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex().toStdString();
        }
        return out;
    }

    int64_t roadCount(const std::wstring& guid = {}) const
    {
        kvon::CityObject roads(model->Db(), L"Road");
        return guid.empty() ? roads.queryCount() : roads.queryCount(kvon::CityObject::CreateFilterByDataSourceID(guid));
    }

    oriv::test::SampleModelDir sample;
    QTemporaryDir files;
    kvon::api::CoreModelManager manager;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::api::CoreModel> model;
};

TEST_F(FdoDataImportTest, RoadsOfAnotherZoneAreReprojectedMappedAndTaggedAndUndoTakesThemBack)
{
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
    OGRSpatialReferenceH from = importSrs(32632);
    OGRSpatialReferenceH to = importSrs(32633);
    OGRCoordinateTransformationH proj = OCTNewCoordinateTransformation(from, to);
    ASSERT_TRUE(proj);
    kvon::CityObject roads(model->Db(), L"Road");
    ASSERT_TRUE(roads.querySequential(kvon::CityObject::CreateFilterByDataSourceID(config->guid())));
    size_t i = 0;
    while (roads.readNext()) {
        ASSERT_LT(i, kImportRoads.size());
        const ImportRoad& road = kImportRoads[i++];
        EXPECT_EQ(roads.get(L"Name").AsString(), QString::fromUtf8(road.name).toStdWString());
        EXPECT_EQ(roads.get(L"Lanes").AsInt64(), road.lanes);
        kvon::GeometryBuffer line;
        ASSERT_TRUE(roads.getGeometryBuffer(line));
        ASSERT_EQ(line.point_count(), road.points.size());
        for (size_t p = 0; p < road.points.size(); ++p) {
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
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false));
    EXPECT_EQ(added, kImportRoads.size());
    EXPECT_EQ(removed, kImportRoads.size());
    EXPECT_EQ(roadCount(config->guid()), int64_t(kImportRoads.size()));

    // Read back from the model, the record is a feature-file source again.
    const auto stored = std::dynamic_pointer_cast<FdoDataImportConfig>(model->getDataImportConfig(config->id()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->sourceFile(), path);
    EXPECT_EQ(stored->sourceDataStore(), L"roads");
    EXPECT_TRUE(stored->hasBeenImported());

    // One undo step takes back the import and its data source.
    kvon::Database* db = model->Db();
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

    struct Case {
        const char* what;
        std::wstring path;
        std::function<void(FdoDataImportConfig&)> change;
        std::wstring reason; // a part of failedReason()
        std::shared_ptr<FdoDataImportConfig> config = {};
    };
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
    ASSERT_TRUE(model->Db()->CommitChanges("Add data source(s)", 0));
    const std::map<std::string, std::string> pristine = modelBytes();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t id = c.config->id();
        const std::wstring guid = c.config->guid();
        std::unique_ptr<kvon::Progress> outer;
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
        EXPECT_EQ(c.config->id(), id);
        EXPECT_EQ(c.config->guid(), guid);
        EXPECT_FALSE(c.config->hasBeenImported());
        EXPECT_FALSE(model->Db()->HasPendingChanges());
    }
    EXPECT_EQ(modelBytes(), pristine);
}

TEST_F(FdoDataImportTest, ACustomScriptReplacesTheMappingsAndSeesOnlyTheFeatureAndTheMappingFunctions)
{
    const auto config = roadsConfig(writeRoads(QStringLiteral("roads"), 32632));
    ASSERT_TRUE(config);
    config->attributeMappings[L"Name"] = {L"'No. ' + name", kvon::UOM_None}; // spelled as the file has it
    config->attributeMappings[L"Lanes"] = {L"LANES * 2 + (LANES = 4)", kvon::UOM_None};
    config->attributeMappings[L"DesignStandards"] = {L"randomFacadeColor()", kvon::UOM_None};
    std::wstring script;
    ASSERT_TRUE(config->getScript(script)) << "no custom script: written from the mappings";
    EXPECT_EQ(script, L"Road.DesignStandards = randomFacadeColor();\n"
                      L"Road.Lanes = ((SOURCE.LANES * 2) + (SOURCE.LANES == 4 ? 1 : 0));\n"
                      L"Road.Name = (\"No. \" + SOURCE.NAME);\n");

    // Imported as a custom script, it gives what the mappings give.
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false));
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
    EXPECT_NE(mappedColours[0], mappedColours[1]);
    config->customScript = script;
    EXPECT_FALSE(config->getScript(script));
    EXPECT_EQ(script, config->customScript);
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(config->failedReason()).toStdString();
    EXPECT_EQ(importedRoads(config->guid()), mapped);
    EXPECT_EQ(colours(), mappedColours);
    ASSERT_EQ(mapped.size(), kImportRoads.size());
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
        EXPECT_EQ(roads.get(L"Lanes").IsNull(), road.lanes <= 1);
        EXPECT_EQ(roads.get(L"DesignStandards").AsString(), L"undefined,undefined,undefined,undefined,undefined,"
                                                            L"undefined,undefined");
        ++i;
    }
    EXPECT_EQ(i, kImportRoads.size());

    // A runaway script is stopped on a worker thread too, where imports run.
    config->customScript = L"while (true) {}";
    bool imported = true;
    std::thread worker([&] { imported = config->import(extent, added, updated, removed, false, false); });
    worker.join();
    EXPECT_FALSE(imported);
    EXPECT_NE(config->failedReason().find(L"was stopped"), std::wstring::npos);
    EXPECT_EQ(roadCount(config->guid()), int64_t(kImportRoads.size())) << "the last import's roads stay";
}

TEST_F(FdoDataImportTest, BadFilesAreRefusedWhenConnected)
{
    const std::wstring noDbf = writeRoads(QStringLiteral("nodbf"), 32632);
    ASSERT_TRUE(QFile::remove(files.filePath(QStringLiteral("nodbf.dbf"))));
    const std::wstring terrain = writeTerrain(QStringLiteral("cut.tif"));
    {
        QFile cut(QString::fromStdWString(terrain));
        ASSERT_TRUE(cut.resize(cut.size() / 2));
    }
    const std::wstring notARaster = files.filePath(QStringLiteral("text.png")).toStdWString();
    {
        QFile f(QString::fromStdWString(notARaster));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an image");
    }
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
        ASSERT_EQ(out.errors.size(), 1u);
        EXPECT_NE(out.errors[0].find(message), std::wstring::npos) << QString::fromStdWString(out.errors[0]).toStdString();
    }
}

TEST_F(FdoDataImportTest, ATerrainRasterIsCopiedIntoTheFilesFolderAndNamedByATerrainRow)
{
    kvon::Database* db = model->Db();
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
    EXPECT_EQ(ground.getUri(), L"Rasters/dem.tif");
    QFile copy(QString::fromStdWString(db->FilesPath()) + QStringLiteral("Rasters/dem.tif"));
    QFile source(QString::fromStdWString(path));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), source.readAll());
    // In zone 33 metres, not degrees.
    EXPECT_GT(ground.getExtent().min.x, 100000.0);
    EXPECT_TRUE(extent.contains(ground.getExtent().min));
    ground.endQuery();

    EXPECT_TRUE(std::dynamic_pointer_cast<RasterDataImportConfig>(model->getDataImportConfig(raster->id())));

    // A refresh names a fresh copy and lets the old one go.
    ASSERT_TRUE(raster->import(extent, added, updated, removed, false, false));
    EXPECT_EQ(removed, 1u);
    EXPECT_EQ(ground.queryCount(kvon::CityObject::CreateFilterByDataSourceID(raster->guid())), 1);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(db->FilesPath()) + QStringLiteral("Rasters/dem.tif")));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdWString(db->FilesPath()) + QStringLiteral("Rasters/dem (2).tif")));
}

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
    config->attributeMappings[L"Lanes"] = {L"LANES * 2", kvon::UOM_Meter};
    config->srcCS = kvon::SRSCoordSys::Create(L"EPSG:32632");
    ASSERT_TRUE(config->srcCS);
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(config->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(config->failedReason()).toStdString();
    ASSERT_TRUE(model->Db()->CommitChanges("Add data source(s)", 0));
    const auto first = importedRoads(config->guid());
    ASSERT_EQ(first.size(), kImportRoads.size());
    EXPECT_EQ(std::get<1>(first[1]), 8);

    reopen();
    const auto stored = storedConfigs();
    ASSERT_EQ(stored.size(), 1u);
    const auto reloaded = std::dynamic_pointer_cast<FdoDataImportConfig>(stored[0]);
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(sameMappings(reloaded->attributeMappings, config->attributeMappings));
    ASSERT_TRUE(reloaded->srcCS);
    EXPECT_EQ(reloaded->srcCS->GetCode(true), config->srcCS->GetCode(true));

    // The refresh maps and places the features as the first import did.
    added = removed = 0;
    ASSERT_TRUE(reloaded->import(extent, added, updated, removed, false, false))
        << QString::fromStdWString(reloaded->failedReason()).toStdString();
    EXPECT_EQ(added, kImportRoads.size());
    EXPECT_EQ(removed, kImportRoads.size());
    const auto refreshed = importedRoads(reloaded->guid());
    ASSERT_EQ(refreshed.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(std::get<0>(refreshed[i]), std::get<0>(first[i]));
        EXPECT_EQ(std::get<1>(refreshed[i]), std::get<1>(first[i]));
        EXPECT_NEAR(std::get<2>(refreshed[i]), std::get<2>(first[i]), 0.001);
        EXPECT_NEAR(std::get<3>(refreshed[i]), std::get<3>(first[i]), 0.001);
    }
    // The refresh is one undo step like any other.
    ASSERT_TRUE(model->Db()->CommitChanges("Refresh data source(s)", 0));
    kvon::DiffStat diff;
    ASSERT_TRUE(model->Db()->UndoCommit(diff));
    EXPECT_EQ(roadCount(reloaded->guid()), int64_t(kImportRoads.size()));
}

TEST_F(FdoDataImportTest, AnOlderModelWithoutTheMappingColumnOpensAndImports)
{
    const std::wstring path = writeRoads(QStringLiteral("roads"), 32632);
    model.reset();
    kvon::Database::CloseAllFreeConnections(nullptr);
    {
        std::wstring error;
        const auto raw = fdo::Database::Open(sample.dbPath, fdo::Database::Open_ReadWrite, &error);
        ASSERT_TRUE(raw) << QString::fromStdWString(error).toStdString();
        ASSERT_TRUE(raw->Exec("CREATE TABLE kvon_datasource(id INTEGER PRIMARY KEY AUTOINCREMENT,"
                              " guid TEXT NOT NULL UNIQUE, name TEXT NOT NULL DEFAULT '',"
                              " description TEXT NOT NULL DEFAULT '', source TEXT NOT NULL DEFAULT '',"
                              " target_class TEXT NOT NULL DEFAULT '', render_priority INTEGER NOT NULL DEFAULT 0,"
                              " visible INTEGER NOT NULL DEFAULT 1, imported INTEGER NOT NULL DEFAULT 0)"));
        ASSERT_TRUE(raw->Exec("INSERT INTO kvon_datasource(guid, name, source, target_class) VALUES(?, ?, ?, ?)",
                              {fdo::Value(L"older-source"), fdo::Value(L"roads"),
                               fdo::Value(FdoDataImportConfig::MakeConnectionString(path, L"roads")),
                               fdo::Value(L"Road")}));
    }
    ASSERT_TRUE(DataImportConfig::RecordTableNeedsUpgrade(sample.dbPath));

    open();
    EXPECT_FALSE(DataImportConfig::RecordTableNeedsUpgrade(sample.dbPath));
    auto stored = storedConfigs();
    ASSERT_EQ(stored.size(), 1u);
    auto older = std::dynamic_pointer_cast<FdoDataImportConfig>(stored[0]);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->guid(), L"older-source");
    EXPECT_TRUE(older->attributeMappings.empty());
    EXPECT_FALSE(older->srcCS);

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
    ASSERT_EQ(stored.size(), 1u);
    older = std::dynamic_pointer_cast<FdoDataImportConfig>(stored[0]);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->attributeMappings.size(), 1u);
    EXPECT_EQ(older->attributeMappings[L"Name"].expression, L"NAME");
    EXPECT_TRUE(older->srcCS) << "the file's system, kept with the record";
}

} // namespace
