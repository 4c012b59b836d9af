/*
 * Names the columns of culverts, streams, watersheds and water areas and pairs each with its data
 * type, as lists from which class tables can be described. The names and lists are function-local
 * statics, built at the first call, so they can be used while other statics are still being set
 * up.
 */
#include "CulvertColumns.h"

namespace kvon {

// The argument becomes both the method and the column name: CULVERT_COLUMN(Shape) defines
// _Shape(), which returns L"Shape". It must therefore be spelled just as the column is stored.
#define CULVERT_COLUMN(name)                                                                                           \
    const std::wstring& CulvertColumns::_##name()                                                                      \
    {                                                                                                                  \
        static const std::wstring column(L## #name);                                                                   \
        return column;                                                                                                 \
    }
CULVERT_COLUMN(PartFamilyId)
CULVERT_COLUMN(PartSizeId)
CULVERT_COLUMN(BarrelCount)
CULVERT_COLUMN(Shape)
CULVERT_COLUMN(Material)
CULVERT_COLUMN(Manning)
CULVERT_COLUMN(EntranceType)
CULVERT_COLUMN(HeadwallHeight)
CULVERT_COLUMN(FlareAngle)
CULVERT_COLUMN(DesignFlow)
CULVERT_COLUMN(FlowFromWatershed)
CULVERT_COLUMN(TailwaterType)
CULVERT_COLUMN(TailwaterElevation)
CULVERT_COLUMN(CulvertStatus)
CULVERT_COLUMN(Analysis)
#undef CULVERT_COLUMN

const std::vector<fdo::ColumnDef>& CulvertColumns::List()
{
    // A new culvert column needs three entries: its declaration in the class, a CULVERT_COLUMN
    // line and a pair here with its type.
    static const std::vector<fdo::ColumnDef> columns = {
        {_PartFamilyId(), fdo::DataType_String},     {_PartSizeId(), fdo::DataType_String},
        {_BarrelCount(), fdo::DataType_Int32},       {_Shape(), fdo::DataType_Int32},
        {_Material(), fdo::DataType_Int32},          {_Manning(), fdo::DataType_Double},
        {_EntranceType(), fdo::DataType_Int32},      {_HeadwallHeight(), fdo::DataType_Double},
        {_FlareAngle(), fdo::DataType_Double},       {_DesignFlow(), fdo::DataType_Double},
        {_FlowFromWatershed(), fdo::DataType_Boolean}, {_TailwaterType(), fdo::DataType_Int32},
        {_TailwaterElevation(), fdo::DataType_Double}, {_CulvertStatus(), fdo::DataType_Int32},
        {_Analysis(), fdo::DataType_String},
    };
    return columns;
}

const std::vector<fdo::ColumnDef>& CulvertColumns::StreamList()
{
    static const std::vector<fdo::ColumnDef> columns = {{L"Order", fdo::DataType_Int32},
                                                        {L"Magnitude", fdo::DataType_Int32}};
    return columns;
}

const std::vector<fdo::ColumnDef>& CulvertColumns::WatershedList()
{
    // These names have no accessors, unlike the culvert columns, so a change of spelling must also
    // be made wherever else they are written out.
    static const std::vector<fdo::ColumnDef> columns = {
        {L"Area", fdo::DataType_Double},
        {L"MainChannelLength", fdo::DataType_Double},
        {L"ChannelHighElevation", fdo::DataType_Double},
        {L"ChannelLowElevation", fdo::DataType_Double},
        {L"OutletGeometry", fdo::DataType_String},
    };
    return columns;
}

const std::vector<fdo::ColumnDef>& CulvertColumns::WaterList()
{
    static const std::vector<fdo::ColumnDef> columns = {{L"BufferWidth", fdo::DataType_Double}};
    return columns;
}

} // namespace kvon
