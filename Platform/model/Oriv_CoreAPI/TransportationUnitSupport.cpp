#include "TransportationUnitSupport.h"

#include "SelectionSet.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

namespace kvon {

const std::wstring& TransportationUnitSupport::_TransportationUnitName()
{
    static const std::wstring name = L"TransportationUnitName";
    return name;
}

const std::wstring& TransportationUnitSupport::_TransportationUnitIndex()
{
    static const std::wstring name = L"TransportationUnitIndex";
    return name;
}

namespace {

bool tableHasUnitColumns(const DatabaseTable& table)
{
    const fdo::TableDef* def = table.isValid() ? table.getTableDef() : nullptr;
    return def && def->IndexOf(TransportationUnitSupport::_TransportationUnitName()) >= 0
           && def->IndexOf(TransportationUnitSupport::_TransportationUnitIndex()) >= 0;
}

} // namespace

bool TransportationUnitSupport::SupportsTransportationUnits(const Database* db, const ClassFeatureID& feature)
{
    return db && tableHasUnitColumns(DatabaseTable(db, feature.classID));
}

std::set<std::wstring> TransportationUnitSupport::CollectUniqueTransportationUnitNames(
    const Database* db, const std::vector<ClassFeatureID>& features)
{
    std::set<std::wstring> names;
    for (const ClassFeatureID& feature : features) {
        std::wstring name = GetTransportationUnitName(db, feature);
        if (!name.empty())
            names.insert(std::move(name));
    }
    return names;
}

std::wstring TransportationUnitSupport::GetTransportationUnitName(const Database* db, const ClassFeatureID& feature)
{
    if (!db)
        return {};
    DatabaseTable table(db, feature.classID);
    const std::wstring& column = _TransportationUnitName();
    if (!table.isValid() || !table.getTableDef() || table.getTableDef()->IndexOf(column) < 0
        || !table.queryID(feature.featureID) || table.isNull(column))
        return {};
    return table.get(column).AsString();
}

std::vector<ClassFeatureID> TransportationUnitSupport::FindTransportationUnitMembers(const Database* db,
                                                                                     ClassID classID,
                                                                                     const std::wstring& unitName)
{
    std::vector<ClassFeatureID> members;
    if (!db || unitName.empty())
        return members;
    DatabaseTable table(db, classID);
    if (!tableHasUnitColumns(table))
        return members;
    const fdo::Expression filter = fdo::Expression::CreateInFilter(_TransportationUnitName(), std::vector<fdo::Value>{fdo::Value(unitName)});
    for (int64_t id : table.queryIDs(filter, _TransportationUnitIndex()))
        members.emplace_back(classID, id);
    return members;
}

void TransportationUnitSupport::ResolveSelection(api::SelectionSet& selection)
{
    const Database* db = selection.getDatabase();
    if (!db)
        return;
    const std::wstring& column = _TransportationUnitName();
    std::vector<ClassFeatureID> members;
    for (ClassID classID : selection.queryNonEmptyClassIDs()) {
        DatabaseTable table(db, classID);
        if (!table.isValid() || !table.getTableDef() || table.getTableDef()->IndexOf(column) < 0)
            continue;
        std::vector<fdo::Value> units;
        if (table.querySequential(selection.getFilter(classID))) {
            while (table.readNext()) {
                if (!table.isNull(column)) {
                    const std::wstring unit = table.get(column).AsString();
                    if (!unit.empty())
                        units.emplace_back(unit);
                }
            }
            table.endQuery();
        }
        if (units.empty())
            continue;
        for (int64_t id : table.queryIDs(fdo::Expression::CreateInFilter(column, units)))
            members.emplace_back(classID, id);
    }
    if (!members.empty())
        selection.combineFeatures(api::SelectionSet::Add, members);
}

} // namespace kvon
