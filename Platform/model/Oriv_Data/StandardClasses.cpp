#include "StandardClasses.h"

#include <Oriv_Data/Building.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/TransportationBase.h>

namespace kvon {

namespace {

// Every drawn feature keeps its style, its name and the markup it came from.
std::vector<fdo::ColumnDef> standardClassColumns(std::vector<fdo::ColumnDef> own)
{
    std::vector<fdo::ColumnDef> columns = {
        {CityObject::_Name(), fdo::DataType_String},
        {CityFeature::_ManualStyle(), fdo::DataType_String},
        {CityObject::_ParentTable(), fdo::DataType_String},
        {CityObject::_ParentGuid(), fdo::DataType_String},
    };
    columns.insert(columns.end(), own.begin(), own.end());
    return columns;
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
        {L"Coverage", ClassType_Coverage, standardClassColumns({})},
        {L"LandArea", ClassType_LandArea, standardClassColumns({})},
        {L"Water", ClassType_Water, standardClassColumns({})},
        {L"Road", ClassType_Road,
         standardClassColumns({{L"Lanes", fdo::DataType_Int32},
                               {TransportationBase::_TransitionLengthStart(), fdo::DataType_Double},
                               {TransportationBase::_TransitionLengthEnd(), fdo::DataType_Double}})},
        {L"Railway", ClassType_Railway,
         standardClassColumns({{TransportationBase::_TransitionLengthStart(), fdo::DataType_Double},
                               {TransportationBase::_TransitionLengthEnd(), fdo::DataType_Double}})},
        {L"Barrier", ClassType_Barrier, standardClassColumns({{L"Spacing", fdo::DataType_Double}})},
        {L"Pipeline", ClassType_Pipeline, standardClassColumns({{L"Diameter", fdo::DataType_Double}})},
        {L"PipeConnector", ClassType_PipeConnector, standardClassColumns({})},
        {L"Tree", ClassType_Tree, standardClassColumns({})},
        {L"CityFurniture", ClassType_CityFurniture, standardClassColumns({})},
        {L"PointOfInterest", ClassType_PointOfInterest, standardClassColumns({})},
    };
    return classes;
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
