#include "StandardClasses.h"

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/BuildingPad.h>
#include <Oriv_Data/Building.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassColumnUpgrade.h>
#include <Oriv_Data/Coverage.h>
#include <Oriv_Data/CulvertColumns.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Data/JsonRegister.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/PointCloud.h>
#include <Oriv_Data/Road.h>
#include <Oriv_Data/TerrainBase.h>
#include <Oriv_Data/TransportationBase.h>
#include <Oriv_Data/WatershedColumns.h>
#include <Oriv_Data/Tunnel.h>

#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/Expression.h>

#include <set>

namespace kvon {

namespace {

// Every drawn feature keeps its style, its name, the markup it came from,
// the data source it was imported from (none when drawn), its hyperlink
// (empty: its data source's) and its further attributes (a JSON object,
// last).
std::vector<fdo::ColumnDef> standardClassColumns(std::vector<fdo::ColumnDef> own)
{
    std::vector<fdo::ColumnDef> columns = {
        {CityObject::_Name(), fdo::DataType_String},
        {CityFeature::_ManualStyle(), fdo::DataType_String},
        {CityObject::_ParentTable(), fdo::DataType_String},
        {CityObject::_ParentGuid(), fdo::DataType_String},
        {CityObject::_DataSourceID(), fdo::DataType_String},
        {CityObject::_Link(), fdo::DataType_String},
    };
    columns.insert(columns.end(), own.begin(), own.end());
    columns.push_back({CityFeature::_ExtendedAttributes(), fdo::DataType_String, JsonRegister::StoredClass});
    return columns;
}

// Imported files (rasters, point clouds) are copied into the files folder
// and named by one row each.
bool standardIsFileRowType(ClassType type)
{
    return type == ClassType_TerrainSurface || type == ClassType_TerrainTexture || type == ClassType_PlatformPointCloud
           || type == ClassType_PlatformTerrainOverlay || type == ClassType_PlatformModel3D;
}

std::vector<fdo::ColumnDef> standardFileRowColumns(std::vector<fdo::ColumnDef> own)
{
    std::vector<fdo::ColumnDef> columns = {
        {CityObject::_Name(), fdo::DataType_String},
        {CityObject::_Uri(), fdo::DataType_String},
        {CityObject::_DataSourceID(), fdo::DataType_String},
    };
    columns.insert(columns.end(), own.begin(), own.end());
    return columns;
}

// What a class of `type` must have to take imported features or files.
std::vector<std::wstring> standardSourceColumns(ClassType type)
{
    if (standardIsFileRowType(type))
        return {CityObject::_Uri(), CityObject::_DataSourceID()};
    return {CityObject::_DataSourceID(), CityObject::_Link()};
}

// The water classes' own columns, which older models' classes lack.
const std::vector<fdo::ColumnDef>* standardWaterColumns(ClassType type)
{
    switch (type) {
    case ClassType_Water: return &CulvertColumns::WaterList();
    case ClassType_Stream: return &CulvertColumns::StreamList();
    case ClassType_Watershed: return &CulvertColumns::WatershedList();
    case ClassType_Culvert: return &CulvertColumns::List();
    default: return nullptr;
    }
}

// What a road keeps of its class for the design rules (drainage spread,
// bridge roadways): its function and its design speed (km/h).
const std::vector<fdo::ColumnDef>& standardRoadColumns()
{
    static const std::vector<fdo::ColumnDef> columns = {{Road::_Function(), fdo::DataType_String},
                                                        {Road::_MaxSpeed(), fdo::DataType_Double}};
    return columns;
}

// What a coverage keeps of an environmental cost: how it is costed and its
// soft and hard cost (a soft cost of +Infinity: to be avoided).
const std::vector<fdo::ColumnDef>& standardCoverageColumns()
{
    static const std::vector<fdo::ColumnDef> columns = {{Coverage::_CostMethod(), fdo::DataType_Int32},
                                                        {Coverage::_SoftCost(), fdo::DataType_Double},
                                                        {Coverage::_HardCost(), fdo::DataType_Double}};
    return columns;
}

// The watershed and storage classes' further columns.
// A point cloud's or 3-D model's placement, which moving it in the view writes.
const std::vector<fdo::ColumnDef>* standardPointCloudColumns(ClassType type)
{
    static const std::vector<fdo::ColumnDef> columns = {{PointCloud::_BaseXForm(), fdo::DataType_String}};
    return type == ClassType_PlatformPointCloud || type == ClassType_PlatformModel3D ? &columns : nullptr;
}

const std::vector<fdo::ColumnDef>* standardStorageColumns(ClassType type)
{
    switch (type) {
    case ClassType_Watershed: return &WatershedColumns::HydrologyList();
    case ClassType_LandUse: return &WatershedColumns::LandUseList();
    case ClassType_Soil: return &WatershedColumns::SoilList();
    case ClassType_DrainageBasin: return &WatershedColumns::DrainageBasinList();
    default: return nullptr;
    }
}

std::vector<fdo::ColumnDef> joinedColumns(std::vector<fdo::ColumnDef> first, const std::vector<fdo::ColumnDef>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The markup's corner rounding, which its features are made with.
const std::vector<fdo::ColumnDef>* standardMarkupColumns(ClassType type)
{
    static const std::vector<fdo::ColumnDef> columns = {{Markup::_SmoothType(), fdo::DataType_Int32},
                                                        {Markup::_SmoothParam(), fdo::DataType_Double}};
    return type == ClassType_Markup ? &columns : nullptr;
}

// Each standard class (by name and type) with the source columns it lacks
// (markup takes no imports: only its own), and its own columns where it has
// some (water, storage, road, point cloud, markup), read from the catalogue
// of a closed model file.
// Classes of other names are the model's own and stay as they are.
std::vector<ClassColumnUpgrade::MissingColumns> standardMissingSourceColumns(const fdo::Database& db)
{
    std::set<std::pair<std::wstring, ClassType>> standard;
    std::set<std::pair<std::wstring, ClassType>> extended; // the classes that keep further attributes
    for (const StandardClasses::Class& c : StandardClasses::List()) {
        standard.insert({c.name, c.type});
        for (const fdo::ColumnDef& column : c.columns)
            if (column.Name == CityFeature::_ExtendedAttributes())
                extended.insert({c.name, c.type});
    }
    std::vector<ClassColumnUpgrade::MissingColumns> missing;
    if (!db.HasTable(L"kvon_class") || !db.HasTable(L"kvon_column"))
        return missing;
    fdo::Statement classes = db.Prepare("SELECT class_id, name, class_type FROM kvon_class ORDER BY class_id");
    std::vector<std::pair<int64_t, std::pair<std::wstring, ClassType>>> listed;
    while (classes.step())
        listed.push_back({classes.int64(0), {classes.text(1), static_cast<ClassType>(classes.int64(2))}});
    for (const auto& [id, named] : listed) {
        if (!standard.count(named))
            continue;
        const std::set<std::wstring> have = ClassColumnUpgrade::ColumnNames(db, id);
        ClassColumnUpgrade::MissingColumns entry{id, named.first, {}};
        if (named.second != ClassType_Markup)
            for (const std::wstring& column : standardSourceColumns(named.second))
                if (!have.count(column))
                    entry.columns.push_back({column, fdo::DataType_String});
        const std::vector<fdo::ColumnDef>* road = named.second == ClassType_Road ? &standardRoadColumns() : nullptr;
        // A tunnel of an older file gains the column that keeps its texts.
        static const std::vector<fdo::ColumnDef> tunnelColumns = Tunnel::Columns();
        const std::vector<fdo::ColumnDef>* tunnel = named.second == ClassType_Tunnel ? &tunnelColumns : nullptr;
        const std::vector<fdo::ColumnDef>* coverage =
            named.second == ClassType_Coverage ? &standardCoverageColumns() : nullptr;
        for (const auto* own : {standardWaterColumns(named.second), standardStorageColumns(named.second), road,
                                coverage, tunnel,
                                standardPointCloudColumns(named.second), standardMarkupColumns(named.second)})
            if (own)
                for (const fdo::ColumnDef& column : *own)
                    if (!have.count(column.Name))
                        entry.columns.push_back(column);
        if (extended.count(named) && !have.count(CityFeature::_ExtendedAttributes()))
            entry.columns.push_back({CityFeature::_ExtendedAttributes(), fdo::DataType_String});
        if (!entry.columns.empty())
            missing.push_back(std::move(entry));
    }
    return missing;
}

std::vector<fdo::ColumnDef> standardPipelineColumns()
{
    std::vector<fdo::ColumnDef> own = {{L"Diameter", fdo::DataType_Double}};
    const std::vector<fdo::ColumnDef>& drainage = DrainageConnectorColumns::PipelineList();
    own.insert(own.end(), drainage.begin(), drainage.end());
    return standardClassColumns(own);
}

// The bridge's (and tunnel's) part classes, in their order.
StandardClasses::Class standardPartClass(size_t index)
{
    const Bridge::PartClass& part = Bridge::PartClasses().at(index);
    return {part.name, part.type, standardClassColumns(Bridge::PartColumns(part.type))};
}

// Design-geometry classes: known to the schema, made by their own tools.
struct StandardClassName {
    const wchar_t* name;
    ClassType type;
};
const StandardClassName kStandardDesignClasses[] = {
    {L"DrainageBasin", ClassType_DrainageBasin},
    {L"BuildingPad", ClassType_BuildingPad},
};

} // namespace

const std::vector<StandardClasses::Class>& StandardClasses::List()
{
    static const std::vector<Class> classes = {
        {Markup::DbTableName(), ClassType_Markup, Markup::Columns()},
        {L"Building", ClassType_Building,
         standardClassColumns({{L"Height", fdo::DataType_Double},
                               {Building::_RoofHeight(), fdo::DataType_Double},
                               {Building::_RoofHeightAbsolute(), fdo::DataType_Boolean}})},
        {L"Coverage", ClassType_Coverage, standardClassColumns(standardCoverageColumns())},
        {L"LandArea", ClassType_LandArea, standardClassColumns({})},
        {L"Water", ClassType_Water, standardClassColumns(CulvertColumns::WaterList())},
        {L"Stream", ClassType_Stream, standardClassColumns(CulvertColumns::StreamList())},
        {L"Watershed", ClassType_Watershed,
         standardClassColumns(joinedColumns(CulvertColumns::WatershedList(), WatershedColumns::HydrologyList()))},
        {L"Culvert", ClassType_Culvert, standardClassColumns(CulvertColumns::List())},
        {L"LandUse", ClassType_LandUse, standardClassColumns(WatershedColumns::LandUseList())},
        {L"Soil", ClassType_Soil, standardClassColumns(WatershedColumns::SoilList())},
        {L"ProjectSite", ClassType_ProjectSite, standardClassColumns({})},
        {L"DrainageBasin", ClassType_DrainageBasin, standardClassColumns(WatershedColumns::DrainageBasinList())},
        {L"Road", ClassType_Road,
         standardClassColumns(joinedColumns({{L"Lanes", fdo::DataType_Int32},
                                             {TransportationBase::_TransitionLengthStart(), fdo::DataType_Double},
                                             {TransportationBase::_TransitionLengthEnd(), fdo::DataType_Double}},
                                            standardRoadColumns()))},
        // Junctions of roads, made by the road topology where roads cross,
        // and the corner regions they keep.
        {L"Intersection", ClassType_Intersection, standardClassColumns({{L"JunctionData", fdo::DataType_String}})},
        {L"IntersectionRegion", ClassType_IntersectionRegion, {}},
        // Parallel tracks may be combined into transportation units.
        {L"Railway", ClassType_Railway,
         standardClassColumns({{TransportationBase::_TransitionLengthStart(), fdo::DataType_Double},
                               {TransportationBase::_TransitionLengthEnd(), fdo::DataType_Double},
                               {TransportationBase::_TransportationUnitName(), fdo::DataType_String},
                               {TransportationBase::_TransportationUnitIndex(), fdo::DataType_Int32}})},
        {L"Barrier", ClassType_Barrier, standardClassColumns({{L"Spacing", fdo::DataType_Double}})},
        {L"Pipeline", ClassType_Pipeline, standardPipelineColumns()},
        {L"PipeConnector", ClassType_PipeConnector, standardClassColumns(DrainageConnectorColumns::List())},
        {L"DrainageEndStructure", ClassType_DrainageEndStructure,
         standardClassColumns(DrainageConnectorColumns::EndStructureList())},
        {L"Tree", ClassType_Tree, standardClassColumns({})},
        {L"CityFurniture", ClassType_CityFurniture, standardClassColumns({})},
        {L"PointOfInterest", ClassType_PointOfInterest, standardClassColumns({})},
        {L"Bridge", ClassType_Bridge, standardClassColumns(Bridge::Columns())},
        {L"Tunnel", ClassType_Tunnel, standardClassColumns(Tunnel::Columns())},
        standardPartClass(0), standardPartClass(1), standardPartClass(2), standardPartClass(3),
        standardPartClass(4), standardPartClass(5), standardPartClass(6), standardPartClass(7),
        {L"Terrain", ClassType_TerrainSurface, standardFileRowColumns({{L"Elevation", fdo::DataType_Double}})},
        {L"Imagery", ClassType_TerrainTexture, standardFileRowColumns({})},
        // Images placed over the terrain by hand; "OPACITY" is the overlay
        // support's opacity column, the offsets move an overlay.
        {L"TerrainOverlay", ClassType_PlatformTerrainOverlay,
         standardFileRowColumns({{L"OPACITY", fdo::DataType_Double},
                                 {TerrainBase::_OffsetX(), fdo::DataType_Double},
                                 {TerrainBase::_OffsetY(), fdo::DataType_Double}})},
        {L"PointCloud", ClassType_PlatformPointCloud,
         standardFileRowColumns(*standardPointCloudColumns(ClassType_PlatformPointCloud))},
        {L"Model3D", ClassType_PlatformModel3D,
         standardFileRowColumns(*standardPointCloudColumns(ClassType_PlatformModel3D))},
    };
    return classes;
}

const StandardClasses::Class& StandardClasses::BuildingPadClass()
{
    static const Class pads = {L"BuildingPad", ClassType_BuildingPad,
                               standardClassColumns({{BuildingPad::_Grading(), fdo::DataType_String}})};
    return pads;
}

bool StandardClasses::AddMissing(Database& db, QString* error)
{
    for (const Class& c : List()) {
        if (db.HasTable(c.name))
            continue;
        if (db.AddClass(c.name, c.type, c.columns, error) < 0)
            return false;
    }
    return true;
}

ClassID StandardClasses::EnsureClassOfType(Database& db, ClassType type, QString* error)
{
    const std::vector<ClassID> present = db.GetClassIDs(type);
    if (!present.empty())
        return present.front();
    // Site-design classes come with the first feature the site design makes.
    static const std::vector<Class> siteClasses = {
        {L"RightOfWay", ClassType_RightOfWay, standardClassColumns({})},
        {L"ParkingArea", ClassType_ParkingArea, standardClassColumns({})},
        {L"Parcel", ClassType_Parcel, standardClassColumns({})},
        {L"Easement", ClassType_Easement, standardClassColumns({})},
    };
    static const std::vector<Class> designClasses = {BuildingPadClass()};
    for (const std::vector<Class>* list : {&List(), &siteClasses, &designClasses})
        for (const Class& c : *list)
            if (c.type == type && !db.HasTable(c.name))
                return db.AddClass(c.name, c.type, c.columns, error);
    if (error)
        *error = QStringLiteral("The model has no feature class for these features.");
    return -1;
}

bool StandardClasses::SourceColumnsNeedUpgrade(const std::wstring& dbPath)
{
    return ClassColumnUpgrade::NeedsUpgrade(dbPath, standardMissingSourceColumns);
}

bool StandardClasses::UpgradeSourceColumns(const std::wstring& dbPath, QString* error)
{
    return ClassColumnUpgrade::AddMissing(
        dbPath, standardMissingSourceColumns,
        QStringLiteral("The feature classes of the model cannot keep their data sources: %1"), error);
}

ClassType StandardClasses::SchemaClassType(const std::wstring& className)
{
    for (const Class& c : List())
        if (c.name == className)
            return c.type;
    for (const StandardClassName& c : kStandardDesignClasses)
        if (className == c.name)
            return c.type;
    return ClassType_Unknown;
}

} // namespace kvon
