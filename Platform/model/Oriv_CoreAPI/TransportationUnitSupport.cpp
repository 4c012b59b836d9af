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
