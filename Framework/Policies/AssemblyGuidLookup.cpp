#include "AssemblyGuidLookup.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>

#include <vector>

namespace kvon {

std::wstring AssemblyGuidLookup::AssemblyGuid(const Database* db, const ObjectInfo& object, ClassType assembly,
                                              bool (*belongs)(ClassType))
{
    if (!db || !object.valid())
        return {};
    const ClassType type = db->GetClassType(object.classID());
    if (!belongs(type))
        return {};
    CityObject row(db, object.classID());
    if (!row.isValid() || !row.queryID(object.featureID()))
        return {};
    return type == assembly ? row.getGuid() : row.getParentGuid();
}

bool AssemblyGuidLookup::FindByGuid(const Database* db, ClassType type, const std::wstring& guid, ObjectInfo& out)
{
    if (guid.empty())
        return false;
    for (const ClassID classID : db->GetClassIDs(type)) {
        DatabaseTable table(db, classID);
        if (!table.isValid())
            continue;
        const std::vector<int64_t> ids = table.queryIDs(DatabaseTable::CreateFilterByGuid(guid));
        if (!ids.empty()) {
            out = ObjectInfo(classID, ids.front());
            return true;
        }
    }
    return false;
}

} // namespace kvon
