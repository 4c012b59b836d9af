/*
 * Moves drainage data between a city model and files: points, polylines, roads and ground surfaces
 * go out, and outlets, streams and watersheds come in as model features. Exports first pick the
 * UTM zone that best fits the model's area, so that what they write is in metres. The shapefile
 * imports share one path: ConnectToFile checks the file and prepares a config, attribute mappings
 * are added to it, and runImport executes it and records the changed extent by class.
 * InitWatershedProperties comes last, because it looks up an imported watershed by its data source
 * id.
 */
#include "DataExchangeUtils.h"

#include "DataExchangeFiles.h"
#include "WaterCoreUtils.h"

#include <WaterAndUtility/WaterCore/Settings/DrainageAnalysisSettings.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_CoreAPI/DataSourceRenderPriority.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_CoreAPI/SurfaceGeotiffExport.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/DatabaseFdo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Geo/CompositeTransform.h>
#include <Oriv_Platform/Geo/Geocentric2LLTf.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QString>

#include <cmath>

namespace kvon {

namespace {

const wchar_t* const kOutletClass = L"PointOfInterest";
const wchar_t* const kStreamClass = L"Stream";
const wchar_t* const kWatershedClass = L"Watershed";

// The model's area: its boundary, else the extent of its features.
BBox2d exchangeModelBox(const api::CoreModel* model)
{
    // A boundary that exists but has no points is passed over, since its box would say nothing
    // about where the model lies.
    if (const std::shared_ptr<GeometryBuffer> boundary = model->getBoundary())
        if (boundary->point_count() > 0)
            return boundary->GetBBox2d();
    return model->getExtent();
}

// Picks the UTM zone that fits the box. The result is null when the model, its database or its
// coordinate system is missing, or when no zone is found, so each caller has to test it before
// use.
std::shared_ptr<SRSCoordSys> exchangeUtm(const api::CoreModel* model, const BBox2d& box)
{
    const std::shared_ptr<SRSCoordSys> cs = model && model->Db() ? model->Db()->GetCoordinateSystem() : nullptr;
    return cs ? cs->GetBestFittingUTM84Projection(box) : nullptr;
}

// The column names here must match the keys that ExportPoints2Shpfile puts in each row.
std::vector<fdo::ColumnDef> pointLayerColumns()
{
    return {{L"FeatId", fdo::DataType_Int32}, {L"Id", fdo::DataType_Int32}};
}

// Writes the whole line as a single row with FeatId 0. Fewer than two points make no line, so
// nothing is written and the result is false.
bool writePolyline(const std::vector<Vec2d>& points, const std::wstring& path)
{
    if (points.size() < 2)
        return false;
    std::vector<exchange::ShapeRow> rows(1);
    rows[0].values = {{L"FeatId", fdo::Value(0)}};
    rows[0].geometry = exchange::LineBlob(points);
    return exchange::WriteShapefile(path, fdo::FeatureFileWriter::Geometry_LineString, {{L"FeatId", fdo::DataType_Int32}},
                                    rows);
}

// Mappings only for the attributes the class has: an import refuses any
// other, and a class here may keep fewer columns than the source offers.
void mapIfPresent(api::FdoDataImportConfig& config, const Database* db, const std::wstring& attribute,
                  const std::wstring& expression, Unit unit = UOM_None)
{
    // The class is looked up through targetClassName, so the config must already have its target
    // set, as ConnectToFile does. An attribute the class lacks is skipped silently and the import
    // goes on without it.
    CityObject table(db, config.targetClassName);
    if (table.isValid() && table.getTableDef()->IndexOf(attribute) >= 0)
        config.attributeMappings[attribute] = api::FdoDataImportConfig::SrcExpr(expression, unit);
}

// Tells whether the source offers the column. Callers ask this before mapping an expression that
// reads the column; a config without a source table counts as offering none.
bool sourceHas(const api::FdoDataImportConfig& config, const std::wstring& column)
{
    return config.srcTable() && config.srcTable()->IndexOf(column) >= 0;
}

// Runs a prepared config and adds its extent to the regions under the target class. Earlier
// entries are kept, so one regions object can collect the changes of several imports. On failure
// the reason is logged and copied to the caller when a string was given, and the regions stay
// untouched.
bool runImport(api::DataImportConfig& config, DataExchangeUtils::DirtyRegions& regions, std::wstring* failure)
{
    Database* db = config.database();
    BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    const bool ok = config.import(extent, added, updated, removed, false, true);
    if (!ok) {
        KVON_LOG(Log::Error, "The import of " << QString::fromStdWString(config.name) << " failed: "
                                               << QString::fromStdWString(config.failedReason()));
        if (failure)
            *failure = config.failedReason();
        return false;
    }
    // A run that changed no rows, or whose extent is empty, leaves nothing to refresh and adds no
    // region.
    if (db && (added || updated || removed) && !extent.isEmpty())
        regions[db->GetClassID(config.targetClassName)].push_back(extent);
    return true;
}

// Plan area of a polygon geometry: each part's outer ring less its holes.
double exchangePlanArea(const GeometryBuffer& geometry)
{
    // The first ring of each part counts as its outline and the later ones as holes. An outline of
    // 100 with one hole of 20 gives 100 - 20 = 80, and the parts are then summed.
    double area = 0.0;
    for (int part = 0; part < geometry.geom_count(); ++part) {
        const int first = geometry.geom_cntr_start(part);
        for (int ring = 0; ring < geometry.geom_cntr_count(part); ++ring)
            area += (ring == 0 ? 1.0 : -1.0) * geometry.PolygonArea(first + ring);
    }
    // Holes that outweigh their outlines would give a negative sum, which is reported as zero.
    return std::max(0.0, area);
}

// The imported watersheds' "Area" in square metres, as the area the
// import maps from their outlines: in the model's plane (its unit taken to
// metres), or in its UTM zone when the model keeps degrees. False when one cannot be
// measured or written (the import itself stands); the caller's undo step
// takes what was written.
bool exchangeSetWatershedAreas(const api::CoreModel* model, const std::wstring& dataSourceId,
                               std::wstring* failure)
{
    Database* db = model ? model->Db() : nullptr;
    CityObject sheds(db, kWatershedClass);
    if (!db || !sheds.isValid() || sheds.getTableDef()->IndexOf(L"Area") < 0)
        return true; // a class that keeps no area
    const std::shared_ptr<SRSCoordSys> cs = db->GetCoordinateSystem();
    const std::shared_ptr<SRSCoordSys> utm = exchangeUtm(model, exchangeModelBox(model));
    std::shared_ptr<SRSTransform> toUtm;
    // Measuring in degrees would give square degrees, so a geographic model needs a transform to
    // UTM. A projected model is measured as it is and leaves toUtm null.
    if (cs && cs->IsGeographic()) {
        toUtm = utm ? SRSTransform::Create(cs.get(), utm.get()) : nullptr;
        if (!toUtm) {
            if (failure)
                *failure = L"The area of the watersheds cannot be measured: the model has no UTM zone.";
            return false;
        }
    }
    // Areas are collected first and written after the query has ended, so no row is updated while
    // the same class is still being read.
    std::vector<std::pair<int64_t, double>> areas;
    if (!sheds.querySequential(CityObject::CreateFilterByDataSourceID(dataSourceId)))
        return true;
    while (sheds.readNext()) {
        GeometryBuffer outline;
        // A watershed without a readable outline is skipped and its stored area is not touched.
        if (!sheds.getGeometryBuffer(outline))
            continue;
        if (toUtm && !toUtm->Transform(outline)) {
            sheds.endQuery();
            if (failure)
                *failure = L"The area of a watershed cannot be measured in the model's UTM zone.";
            return false;
        }
        // After a UTM transform the coordinates are already in metres and the factor is 1.
        // Otherwise the model's unit factor is applied twice, once for each direction: with 0.3048
        // metres to the unit, 1000 square units become 1000 * 0.3048 * 0.3048, about 92.9 square
        // metres. A missing or non-positive factor also counts as 1.
        const double metresPerUnit = !toUtm && cs && cs->GetUnitFactor() > 0.0 ? cs->GetUnitFactor() : 1.0;
        areas.emplace_back(sheds.getID(), exchangePlanArea(outline) * metresPerUnit * metresPerUnit);
    }
    sheds.endQuery();
    for (const auto& [row, area] : areas) {
        CityObject shed(db, kWatershedClass);
        if (!shed.queryID(row))
            continue;
        shed.set(L"Area", area);
        if (!shed.update()) {
            if (failure)
                *failure = L"The area of a watershed could not be written.";
            return false;
        }
    }
    return true;
}

// Gives the new source a priority one above the highest already used for its class, then saves the
// config. If the highest is 4 it gets 5; if the lookup gives zero or a negative number it gets 1.
// The priority has to be set before the save to be stored with it.
void raiseAndSave(api::CoreModel* model, api::DataImportConfig& config)
{
    if (Database* db = model->Db())
        config.renderPriority =
            std::max<int64_t>(0, api::getMaxDataSourceRenderPriority(model, db->GetClassType(config.targetClassName)))
            + 1;
    config.save(true);
}

} // namespace

// ---- Writing ----

bool DataExchangeUtils::ExportPoints2Shpfile(const std::vector<Vec2d>& points, const std::wstring& path)
{
    // An empty list is refused before any file is written.
    if (points.empty())
        return false;
    std::vector<exchange::ShapeRow> rows(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // FeatId and Id both hold the point's index in the input, counted from 0, so a row can be
        // traced back to its point.
        rows[i].values = {{L"FeatId", fdo::Value(int(i))}, {L"Id", fdo::Value(int(i))}};
        rows[i].geometry = exchange::PointBlob(points[i]);
    }
    return exchange::WriteShapefile(path, fdo::FeatureFileWriter::Geometry_Point, pointLayerColumns(), rows);
}

// Points are written as they come, without a transform, so the caller supplies them in the
// coordinates the file should hold.
bool DataExchangeUtils::ExportPolyline2Shpfile(const std::vector<Vec2d>& points, const std::wstring& path)
{
    return !points.empty() && writePolyline(points, path);
}

// Takes an earth-centred position to longitude and latitude, then to the model's UTM zone, and
// writes it as a shapefile of one point. The height is dropped.
bool DataExchangeUtils::ExportOutlet2Shpfile(const api::CoreModel* model, const Vec3d& geocentric,
                                             const std::wstring& path)
{
    if (!model)
        return false;
    const std::shared_ptr<SRSCoordSys> utm = exchangeUtm(model, exchangeModelBox(model));
    const std::shared_ptr<SRSTransform> fromLL = utm ? SRSTransform::Create(SRSCoordSys::LL84().get(), utm.get()) : nullptr;
    Vec3d point = geocentric;
    // The order matters: fromLL expects longitude and latitude, so the geocentric step has to
    // change the point first. A missing UTM zone ends here too, because fromLL is then null.
    if (!fromLL || !Geocentric2LLTf().Transform(point) || !fromLL->Transform(point)) {
        KVON_LOG(Log::Error, "Outlet: Failed to perform cs transformation to utm84 cs.");
        return false;
    }
    return ExportPoints2Shpfile({Vec2d(point.x, point.y)}, path);
}

// Writes the stretch of road between two stations as one polyline, using the sample points the
// road gives for that range.
bool DataExchangeUtils::ExportRoad2Shpfile(const api::CoreModel* model,
                                           const std::shared_ptr<ModelCore::IRoadModel>& road, double startStation,
                                           double endStation, const std::wstring& path)
{
    if (!model || !model->Db() || !road)
        return false;
    const std::shared_ptr<GeometryBuffer> samples = road->getStationRangeGeometry(startStation, endStation, 0);
    // A range that yields fewer than two samples cannot form a line, so it is refused before any
    // coordinate work.
    if (!samples || samples->point_count() < 2) {
        KVON_LOG(Log::Error, "Failed to get sample points in the road range.");
        return false;
    }
    const std::shared_ptr<SRSCoordSys> cs = model->Db()->GetCoordinateSystem();
    const std::shared_ptr<SRSCoordSys> utm = exchangeUtm(model, exchangeModelBox(model));
    std::shared_ptr<SRSTransform> toUtm;
    // A model already in the chosen UTM zone needs no transform, and its samples are used
    // unchanged.
    if (utm && cs && !cs->IsEquivalent(*utm)) {
        toUtm = SRSTransform::Create(cs.get(), utm.get());
        if (!toUtm) {
            KVON_LOG(Log::Error, "The road cannot be taken into the UTM projection.");
            return false;
        }
    }
    std::vector<Vec2d> points;
    for (size_t i = 0; i < samples->point_count(); ++i) {
        Vec3d p = samples->GetPoint(i);
        // One sample that cannot be transformed fails the whole export, so no line is written with
        // a point missing.
        if (toUtm && !toUtm->Transform(p))
            return false;
        points.emplace_back(p.x, p.y);
    }
    return writePolyline(points, path);
}

namespace {

// Shared body of the two surface exports; existingGround selects which surface is written. The
// target folder is created if needed, and the grid spacing comes from the drainage analysis
// settings.
bool exportSurface(const api::CoreModel* model, const std::wstring& path, const std::shared_ptr<GeometryBuffer>& region,
                   bool existingGround)
{
    if (!model || path.empty() || !File::CheckCreateDirectory(File::PathName(path)))
        return false;
    // The UTM zone is chosen from the region when one with points is given, otherwise from the
    // whole model. The region itself is also handed on to the export.
    const BBox2d box = region && region->point_count() > 0 ? region->GetBBox2d() : exchangeModelBox(model);
    const std::shared_ptr<SRSCoordSys> utm = exchangeUtm(model, box);
    if (!utm) {
        KVON_LOG(Log::Error, "Failed to create projected coordinate system.");
        return false;
    }
    const double spacing = DrainageAnalysisSettings::Instance()->getGridSpacing();
    return existingGround ? api::exportEGSurfaceAsGeotiff(path, model, spacing, utm->GetCode(true), region)
                          : api::exportPGSurfaceAsGeotiff(path, model, spacing, utm->GetCode(true), region);
}

} // namespace

bool DataExchangeUtils::ExportEGSurfaceAsGeotiff(const api::CoreModel* model, const std::wstring& path,
                                                 const std::shared_ptr<GeometryBuffer>& region)
{
    return exportSurface(model, path, region, true);
}

bool DataExchangeUtils::ExportPGSurfaceAsGeotiff(const api::CoreModel* model, const std::wstring& path,
                                                 const std::shared_ptr<GeometryBuffer>& region)
{
    return exportSurface(model, path, region, false);
}

// ---- Outlets ----

double DataExchangeUtils::GetOutletScale(const SRSCoordSys* cs, const BBox2d& box)
{
    const std::shared_ptr<SRSCoordSys> utm = cs ? cs->GetBestFittingUTM84Projection(box) : nullptr;
    if (!utm) {
        KVON_LOG(Log::Error, "Failed to create projected coordinate system.");
        return 1.0;
    }
    BBox2d projected = box;
    if (!cs->IsEquivalent(*utm)) {
        const std::shared_ptr<SRSTransform> transform = SRSTransform::Create(cs, utm.get());
        if (!transform || !transform->Transform(projected)) {
            KVON_LOG(Log::Error, "Could not create cs transformation.");
            return 1.0;
        }
    }
    // A box of 3000 by 4000 metres has a diagonal of 5000 and gives a scale of about 16.7.
    return std::hypot(projected.max.x - projected.min.x, projected.max.y - projected.min.y) / 300.0;
}

// Inserts one point of interest for each position, which must already be in the model's
// coordinates because no transform is applied. Ids of new rows are appended to newIds when it is
// given, and the boxes around them to the regions.
bool DataExchangeUtils::CreateOutletsFromPoints(const api::CoreModel* model, const std::vector<Vec3d>& points,
                                                const std::wstring& style, double scale, DirtyRegions& regions,
                                                std::vector<int64_t>* newIds)
{
    if (!model || !model->Db() || style.empty()) {
        KVON_LOG(Log::Error, "Input parameters should not be null pointer.");
        return false;
    }
    // No points is a success with nothing to do, unlike a missing model or an empty style.
    if (points.empty())
        return true;
    Database* db = model->Db();
    const ClassID outlets = db->GetClassID(kOutletClass);
    CityObject outlet(db, outlets);
    if (!outlet.isValid())
        return false;
    // Written as a negated test so that NaN, like zero and negative values, also leads to a scale
    // measured from the model's area.
    if (!(scale > 0.0))
        scale = GetOutletScale(db->GetCoordinateSystem().get(), exchangeModelBox(model));
    std::vector<BBox2d>& changed = regions[outlets];
    const fdo::TableDef* def = outlet.getTableDef();
    for (const Vec3d& point : points) {
        // The same object serves all points, so values pending from the previous one are cleared
        // and a fresh GUID is set before the next insert.
        outlet.clearPending();
        outlet.setGuid(StringUtils::CreateGuid());
        GeometryBuffer geometry(1, GeometryBuffer::Dim_XYZ, false);
        geometry.SetGeometryType(GeometryBuffer::GT_Point);
        geometry.MoveTo(point);
        outlet.setGeometryBuffer(geometry);
        outlet.set(CityFeature::_ManualStyle(), style);
        // A point of interest here keeps no model scale; where a class does, it takes it.
        for (const wchar_t* column : {L"ModelScaleX", L"ModelScaleY", L"ModelScaleZ"})
            if (def->IndexOf(column) >= 0)
                outlet.set(column, scale);
        const int64_t id = outlet.insert();
        // A row that cannot be inserted is skipped and the rest go on. The result is still true,
        // so a caller that needs them all should compare the number of new ids with the number of
        // points.
        if (id < 0)
            continue;
        if (newIds)
            newIds->push_back(id);
        // A point has no extent of its own, so it is widened by 0.0001 units on each side to make
        // a box with some area.
        changed.emplace_back(Vec2d(point.x - 1e-4, point.y - 1e-4), Vec2d(point.x + 1e-4, point.y + 1e-4));
    }
    return true;
}

// ---- Reading ----

bool DataExchangeUtils::GetPointsFromShapefile(std::vector<Vec3d>& points, const std::wstring& path)
{
    // The list must arrive empty, because the result is judged at the end by whether it holds any
    // points.
    if (!points.empty() || !File::IsFile(path))
        return false;
    const std::wstring refused = exchange::CheckShapesForImport(path);
    if (!refused.empty()) {
        KVON_LOG(Log::Error, QString::fromStdWString(refused));
        return false;
    }
    // Every vertex of every shape read is collected, so lines and polygons yield points as well.
    exchange::ReadShapes(path, [&points](const fdo::Row&, const GeometryBuffer& geometry) {
        for (size_t i = 0; i < geometry.point_count(); ++i)
            points.push_back(geometry.GetPoint(i));
        return true;
    });
    return !points.empty();
}

// Takes the first point of the file and ignores the others. On failure the caller's point is left
// as it was.
bool DataExchangeUtils::GetSinglePointFromShapefile(Vec3d& point, const std::wstring& path)
{
    std::vector<Vec3d> points;
    if (!GetPointsFromShapefile(points, path))
        return false;
    point = points.front();
    return true;
}

// True means the file cannot be used: it is missing, cannot be opened, holds no table, or its
// first table has no rows.
bool DataExchangeUtils::IsInvalidOrEmptyShapefile(const std::wstring& path)
{
    if (!File::IsFile(path)) {
        KVON_LOG(Log::Error, "The input shape file doesn't exist.");
        return true;
    }
    fdo::DatabaseFdo file;
    if (!file.Connect(path, nullptr, nullptr, false, true) || file.Count() == 0)
        return true;
    return file.RowCount(0) <= 0;
}

// All files must be usable, and the check stops at the first one that is not. An empty list is not
// valid.
bool DataExchangeUtils::IsValidShapefiles(const std::vector<std::wstring>& paths)
{
    if (paths.empty())
        return false;
    for (const std::wstring& path : paths)
        if (IsInvalidOrEmptyShapefile(path))
            return false;
    return true;
}

// ---- Imports ----

std::wstring DataExchangeUtils::OutletScaleExpression(double scale)
{
    // The scale becomes the text of a mapping expression with its fraction cut off, so 12.9 gives
    // "12". Zero, negative and NaN values give "150"; unlike CreateOutletsFromPoints, nothing is
    // measured here.
    return scale > 0.0 ? std::to_wstring(static_cast<long long>(std::trunc(scale))) : std::wstring(L"150");
}

// Builds a name from the folder's creation time and the file's base name, then makes it unique
// among the sources of the same target class. Sources of other classes may share the name, and
// without a model no check is made.
std::wstring DataExchangeUtils::makeUniqueDataSourceName(const api::CoreModel* model, const std::wstring& targetClass,
                                                         const std::wstring& path)
{
    const std::wstring prefix = DrainageUtils::GetDirectoryCreatedTime(File::AbsoluteDir(path), L"%Y/%m/%d_%H:%M:%S");
    const std::wstring base = prefix + L"_" + File::BaseName(path);
    std::vector<std::wstring> taken;
    if (model)
        model->getDataImportConfigs([&](std::shared_ptr<api::DataImportConfig> config) {
            if (config && config->targetClassName == targetClass)
                taken.push_back(config->name);
            return true;
        });
    std::wstring candidate = base;
    // If the base name X is taken, X_1 is tried, then X_2, until one is free.
    for (int counter = 1; std::find(taken.begin(), taken.end(), candidate) != taken.end(); ++counter)
        candidate = base + L"_" + std::to_wstring(counter);
    return candidate;
}

// Checks a file and turns it into an import config with its target class, name and source
// coordinate system set, but does not run it. Any refusal is logged, copied to failure when given,
// and returned as null.
std::shared_ptr<api::DataImportConfig> DataExchangeUtils::ConnectToFile(api::CoreModel* model, const std::wstring& path,
                                                                         const std::wstring& targetClass,
                                                                         std::wstring* failure)
{
    // Returns nullptr so that each check below can log, report and leave in one statement.
    const auto refuse = [failure](const std::wstring& why) {
        KVON_LOG(Log::Error, QString::fromStdWString(why));
        if (failure)
            *failure = why;
        return nullptr;
    };
    if (!model)
        return refuse(L"No city model open to import the data.");
    if (!File::IsFile(path))
        return refuse(L"The input shp file doesn't exist.");
    // Checked whole before the import writes anything.
    std::wstring refused = exchange::CheckShapesForImport(path);
    // The coordinate system is looked at only when the shapes themselves pass, so the user is told
    // of one problem at a time.
    if (refused.empty()) {
        refused = exchange::ShapefileSystemRefusal(path);
        if (!refused.empty())
            refused += L" Nothing was imported.";
    }
    if (!refused.empty())
        return refuse(refused);
    std::shared_ptr<api::IDataProvider> provider;
    api::DataProviderRegistry::Instance().Enumerate(File::GetExtensionName(path, true),
                                                     [&provider](const std::shared_ptr<api::IDataProvider>& found) {
                                                         provider = found;
                                                         return false;
                                                     });
    if (!provider)
        return refuse(L"No data provider for the given file found.");
    std::vector<std::shared_ptr<api::DataImportConfig>> configs;
    std::wstring reasons;
    const bool connected = provider->fileConnect(
        model,
        [&configs](const std::shared_ptr<api::DataImportConfig>& config) {
            configs.push_back(config);
            return true;
        },
        path,
        [&reasons](const wchar_t* text) {
            reasons += (reasons.empty() ? L"" : L"\n - ") + std::wstring(text ? text : L"");
            return true;
        });
    // Any message from the provider counts as a refusal, even when the connection itself
    // succeeded.
    if (!connected || !reasons.empty())
        return refuse(L"The input shp file is invalid: \n" + reasons);
    if (configs.empty())
        return refuse(L"The input shp file holds nothing to import.");
    // Only the first config is used when the provider offers several.
    std::shared_ptr<api::DataImportConfig> config = configs.front();
    config->targetClassName = targetClass;
    config->name = makeUniqueDataSourceName(model, targetClass, path);
    // A file that states no coordinate system is read as being in the model's UTM zone, the
    // projection the outlet and road exports aim for.
    if (!config->srcCS)
        config->srcCS = exchangeUtm(model, exchangeModelBox(model));
    return config;
}

// Imports points as outlets with a fixed marker style and one scale on all three axes. The id
// receives the source's GUID only on success.
bool DataExchangeUtils::ImportOutletsFromSHP(api::CoreModel* model, const std::wstring& path, DirtyRegions& regions,
                                             std::wstring& id, double scale, std::wstring* failure)
{
    const auto config =
        std::dynamic_pointer_cast<api::FdoDataImportConfig>(ConnectToFile(model, path, kOutletClass, failure));
    if (!config)
        return false;
    // The single quotes make this a text constant given to each imported row; the stream mappings
    // below use double quotes to name a source column.
    mapIfPresent(*config, model->Db(), CityFeature::_RuleStyle(), L"'3D Model/POI/3DMarker_Blue'");
    const std::wstring scaleText = OutletScaleExpression(scale);
    for (const wchar_t* column : {L"ModelScaleX", L"ModelScaleY", L"ModelScaleZ"})
        mapIfPresent(*config, model->Db(), column, scaleText);
    if (!runImport(*config, regions, failure))
        return false;
    id = config->guid();
    return true;
}

bool DataExchangeUtils::ImportStreamsFromSHP(api::CoreModel* model, const std::wstring& path, DirtyRegions& regions,
                                             std::wstring* failure)
{
    const auto config =
        std::dynamic_pointer_cast<api::FdoDataImportConfig>(ConnectToFile(model, path, kStreamClass, failure));
    if (!config)
        return false;
    // Both sides must have the column: the source is asked here, and mapIfPresent asks the target
    // class.
    for (const wchar_t* column : {L"Order", L"Magnitude"})
        if (sourceHas(*config, column))
            mapIfPresent(*config, model->Db(), column, L"\"" + std::wstring(column) + L"\"");
    // A failed import was rolled back, its record with it: nothing to keep.
    if (!runImport(*config, regions, failure))
        return false;
    raiseAndSave(model, *config);
    return true;
}

// Imports watershed outlines, then computes their areas, then raises and saves the source. The
// returned id is the one InitWatershedProperties takes to find the watershed again.
bool DataExchangeUtils::ImportWatershedsFromSHP(api::CoreModel* model, const std::wstring& path,
                                                DirtyRegions& regions, std::wstring& id, std::wstring* failure)
{
    const auto config =
        std::dynamic_pointer_cast<api::FdoDataImportConfig>(ConnectToFile(model, path, kWatershedClass, failure));
    if (!config)
        return false;
    mapIfPresent(*config, model->Db(), CityFeature::_ManualStyle(), L"'Watershed/Blue'");
    // A watershed is found and named by its name: the file's is kept.
    if (sourceHas(*config, CityObject::_Name()))
        mapIfPresent(*config, model->Db(), CityObject::_Name(), L"\"" + CityObject::_Name() + L"\"");
    if (!runImport(*config, regions, failure))
        return false;
    // "Area2D ( Geometry  )" in square metres: the plan area of each outline.
    std::wstring unmeasured;
    // The areas can be set only after the import, since they are read from the stored rows of this
    // source. A failure here is logged as a warning and the import still counts as successful.
    if (!exchangeSetWatershedAreas(model, config->guid(), &unmeasured))
        KVON_LOG(Log::Warning, QString::fromStdWString(unmeasured));
    raiseAndSave(model, *config);
    id = config->guid();
    return true;
}

// Stores the main channel's length and end elevations, and the outlet if one can be read, on the
// first watershed of a data source. Further watersheds of that source are not touched, and the
// numbers are stored as given, without unit conversion.
bool DataExchangeUtils::InitWatershedProperties(const api::CoreModel* model, const std::wstring& dataSourceId,
                                                double mainChannelLength, double channelHigh, double channelLow,
                                                const std::wstring& outletShapefile)
{
    if (!model || !model->Db() || dataSourceId.empty()) {
        KVON_LOG(Log::Error, "Invalid input parameters");
        return false;
    }
    Database* db = model->Db();
    CityObject watershed(db, kWatershedClass);
    if (!watershed.isValid() || !watershed.querySequential(CityObject::CreateFilterByDataSourceID(dataSourceId))
        || !watershed.readNext()) {
        KVON_LOG(Log::Error, "Failed to retrieve the watershed");
        return false;
    }
    watershed.set(L"MainChannelLength", mainChannelLength);
    watershed.set(L"ChannelHighElevation", channelHigh);
    watershed.set(L"ChannelLowElevation", channelLow);
    Vec3d outlet;
    // The outlet is optional: when the shapefile yields no point, the channel values are still
    // written.
    if (GetSinglePointFromShapefile(outlet, outletShapefile)) {
        const std::shared_ptr<SRSCoordSys> cs = db->GetCoordinateSystem();
        const std::shared_ptr<SRSCoordSys> utm = exchangeUtm(model, model->getExtent());
        bool placed = utm && cs;
        if (placed && !cs->IsEquivalent(*utm)) {
            // This runs from UTM to the model's system, the reverse of the exports, because the
            // point in the file is taken to be in UTM.
            const std::shared_ptr<SRSTransform> transform = SRSTransform::Create(utm.get(), cs.get());
            placed = transform && transform->Transform(outlet);
        }
        if (placed) {
            watershed.set(L"OutletGeometry", exchange::PointWkt(outlet));
        } else {
            KVON_LOG(Log::Warning, "The watershed's outlet cannot be taken into the model's coordinate system; "
                                   "it is left unset.");
        }
    }
    // The update applies to the row that readNext stopped at, so the query is ended only
    // afterwards and the outcome is kept for the return.
    const bool updated = watershed.update();
    watershed.endQuery();
    return updated;
}

} // namespace kvon
