/*
 * Names the drainage columns, lists them with their types for three kinds of class, and finds
 * which of them a model file lacks. The name accessors feed the three lists, and the lists feed
 * one finder that compares them with the columns recorded for the classes in the file. Both the
 * check and the upgrade hand that same finder to ClassColumnUpgrade, so they agree on what is
 * missing. A column added to a list is therefore looked for in older models without further code
 * here.
 */
#include "DrainageConnectorColumns.h"

#include <Oriv_Data/ClassColumnUpgrade.h>
#include <Oriv_Data/ClassTypes.h>

#include <Oriv_FeatureStore/Connection.h>

#include <memory>
#include <set>

namespace kvon {

// The argument serves as both accessor name and column name: DRAINAGE_COLUMN(Kind) defines
// _Kind(), which returns L"Kind". Renaming an argument thus changes the name looked up in existing
// files, not just the C++ identifier. The string is built on the first call, so the accessors also
// work while other static objects are being initialised, and the returned reference stays valid
// afterwards.
#define DRAINAGE_COLUMN(name)                                                                                          \
    const std::wstring& DrainageConnectorColumns::_##name()                                                            \
    {                                                                                                                  \
        static const std::wstring column(L## #name);                                                                   \
        return column;                                                                                                 \
    }
DRAINAGE_COLUMN(PartSizeId)
DRAINAGE_COLUMN(ModelRotateZ)
DRAINAGE_COLUMN(Kind)
DRAINAGE_COLUMN(UtilityType)
DRAINAGE_COLUMN(Height)
DRAINAGE_COLUMN(RimElevation)
DRAINAGE_COLUMN(BottomElevation)
DRAINAGE_COLUMN(SumpDepth)
DRAINAGE_COLUMN(LocalDepression)
DRAINAGE_COLUMN(LongitudinalSlope)
DRAINAGE_COLUMN(CrossSlope)
DRAINAGE_COLUMN(NetworkName)
DRAINAGE_COLUMN(PipeType)
DRAINAGE_COLUMN(Material)
DRAINAGE_COLUMN(PartType)
DRAINAGE_COLUMN(ConnectionDiameter)
DRAINAGE_COLUMN(HeadWallHeight)
DRAINAGE_COLUMN(HeadWallWidth)
DRAINAGE_COLUMN(HeadWallThickness)
DRAINAGE_COLUMN(WingWallLength)
DRAINAGE_COLUMN(FlareAngle)
DRAINAGE_COLUMN(ConnectionCount)
DRAINAGE_COLUMN(HeadWallBaseHeight)
DRAINAGE_COLUMN(HeadWallConnectionOffset)
DRAINAGE_COLUMN(HeadWallConnectionSpacing)
DRAINAGE_COLUMN(WingWallLength2)
DRAINAGE_COLUMN(FlareAngle2)
DRAINAGE_COLUMN(WingWallFrontHeight)
DRAINAGE_COLUMN(WingWallFrontHeight2)
DRAINAGE_COLUMN(WingWallTopLength)
DRAINAGE_COLUMN(BaseFloorThickness)
DRAINAGE_COLUMN(PartFamilyId)
#undef DRAINAGE_COLUMN

const std::vector<fdo::ColumnDef>& DrainageConnectorColumns::List()
{
    // The missing columns of an older class are collected in this order, so new entries belong at
    // the end. The types here are what an upgrade is given for a column that is lacking.
    static const std::vector<fdo::ColumnDef> columns = {
        {_PartSizeId(), fdo::DataType_String},       {_ModelRotateZ(), fdo::DataType_Double},
        {_Kind(), fdo::DataType_Int32},              {_UtilityType(), fdo::DataType_Int32},
        {_Height(), fdo::DataType_Double},           {_RimElevation(), fdo::DataType_Double},
        {_BottomElevation(), fdo::DataType_Double},  {_SumpDepth(), fdo::DataType_Double},
        {_LocalDepression(), fdo::DataType_Double},  {_LongitudinalSlope(), fdo::DataType_Double},
        {_CrossSlope(), fdo::DataType_Double},       {_NetworkName(), fdo::DataType_String},
        // Added later: an older model's rows have none, their bottom being
        // their invert less the sump.
        {_BaseFloorThickness(), fdo::DataType_Double},
        // Added later: an older model's rows keep their family as their style.
        {_PartFamilyId(), fdo::DataType_String},
    };
    return columns;
}

const std::vector<fdo::ColumnDef>& DrainageConnectorColumns::PipelineList()
{
    // Height, UtilityType and NetworkName share their names with the connector columns but belong
    // to the pipeline's own table, so the finder checks them separately for that class.
    static const std::vector<fdo::ColumnDef> columns = {
        {_PipeType(), fdo::DataType_Int32},    {_Height(), fdo::DataType_Double},
        {_Material(), fdo::DataType_String},   {_NetworkName(), fdo::DataType_String},
        {_UtilityType(), fdo::DataType_Int32},
    };
    return columns;
}

const std::vector<fdo::ColumnDef>& DrainageConnectorColumns::EndStructureList()
{
    static const std::vector<fdo::ColumnDef> columns = {
        {_PartSizeId(), fdo::DataType_String},         {_ModelRotateZ(), fdo::DataType_Double},
        {_PartType(), fdo::DataType_Int32},            {_UtilityType(), fdo::DataType_Int32},
        {_NetworkName(), fdo::DataType_String},        {_ConnectionDiameter(), fdo::DataType_Double},
        {_HeadWallHeight(), fdo::DataType_Double},     {_HeadWallWidth(), fdo::DataType_Double},
        {_HeadWallThickness(), fdo::DataType_Double},  {_WingWallLength(), fdo::DataType_Double},
        {_FlareAngle(), fdo::DataType_Double},
        // Added later: older models get them through the upgrade below.
        {_ConnectionCount(), fdo::DataType_Int32},     {_HeadWallBaseHeight(), fdo::DataType_Double},
        {_HeadWallConnectionOffset(), fdo::DataType_Double}, {_HeadWallConnectionSpacing(), fdo::DataType_Double},
        {_WingWallLength2(), fdo::DataType_Double},    {_FlareAngle2(), fdo::DataType_Double},
        {_WingWallFrontHeight(), fdo::DataType_Double}, {_WingWallFrontHeight2(), fdo::DataType_Double},
        {_WingWallTopLength(), fdo::DataType_Double},
    };
    return columns;
}

namespace {

// Returns one entry for a class that lacks at least one column, with its id, name and the absent
// columns; an empty result means there is nothing to upgrade. It only reads the database it is
// given.
std::vector<ClassColumnUpgrade::MissingColumns> drainageMissingColumns(const fdo::Database& db)
{
    std::vector<ClassColumnUpgrade::MissingColumns> missing;
    // Without both catalogue tables there are no recorded classes to compare, and the query below
    // would name a table that does not exist.
    if (!db.HasTable(L"kvon_class") || !db.HasTable(L"kvon_column"))
        return missing;
    // The pointers refer to the function-local static lists, which outlive this call, so no list
    // is copied.
    const std::pair<ClassType, const std::vector<fdo::ColumnDef>*> kinds[] = {
        {ClassType_PipeConnector, &DrainageConnectorColumns::List()},
        {ClassType_Pipeline, &DrainageConnectorColumns::PipelineList()},
        {ClassType_DrainageEndStructure, &DrainageConnectorColumns::EndStructureList()},
    };
    for (const auto& [type, list] : kinds) {
        // A model may have several classes of one type, or none. They are gathered first, so the
        // column lookups below run after this query has finished. Ordering by class_id keeps the
        // result the same from run to run.
        std::vector<std::pair<int64_t, std::wstring>> classes;
        db.Query("SELECT class_id, name FROM kvon_class WHERE class_type = ? ORDER BY class_id",
                 {fdo::Value(static_cast<int>(type))},
                 [&classes](fdo::Statement& row) { classes.emplace_back(row.int64(0), row.text(1)); });
        for (const auto& [id, name] : classes) {
            // Only names are compared; a column present under another type counts as present. For
            // example, a pipeline class that has just PipeType and Height gets an entry with
            // Material, NetworkName and UtilityType, in that order.
            const std::set<std::wstring> have = ClassColumnUpgrade::ColumnNames(db, id);
            ClassColumnUpgrade::MissingColumns entry{id, name, {}};
            for (const fdo::ColumnDef& column : *list)
                if (!have.count(column.Name))
                    entry.columns.push_back(column);
            if (!entry.columns.empty())
                missing.push_back(std::move(entry));
        }
    }
    return missing;
}

} // namespace

bool DrainageConnectorColumns::NeedUpgrade(const std::wstring& dbPath)
{
    return ClassColumnUpgrade::NeedsUpgrade(dbPath, drainageMissingColumns);
}

bool DrainageConnectorColumns::AddMissing(const std::wstring& dbPath, QString* error)
{
    // The finder decides what is added, so a class that already has its columns yields no entry.
    // The %1 in the message is left unfilled here.
    return ClassColumnUpgrade::AddMissing(
        dbPath, drainageMissingColumns,
        QStringLiteral("The drainage features of the model cannot keep their drainage values: %1"), error);
}

} // namespace kvon
