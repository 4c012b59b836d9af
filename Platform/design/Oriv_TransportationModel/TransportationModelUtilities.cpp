#include "TransportationModelUtilities.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>

namespace kvon {

namespace {
constexpr ClassType kTmuRoadClassType = 205;
}

bool TransportationModelUtilities::IsAConstrainedDefinitionForARoad(const Database* db, const ClassFeatureID& id)
{
    if (!db || !id.isValid() || id.classID != ConstrainedDefinition::DbClassID(db))
        return false;
    ConstrainedDefinition definition(db);
    if (!definition.isValid() || !definition.queryID(id.featureID))
        return false;
    const std::wstring assetType = definition.getAssetType();
    definition.endQuery();
    return !assetType.empty() && db->GetClassType(assetType) == kTmuRoadClassType;
}

bool TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(const Database* db,
                                                                         const ObjectInfo& object,
                                                                         ObjectInfo& definition)
{
    if (!db || !object.valid())
        return false;
    const ClassID definitionClass = ConstrainedDefinition::DbClassID(db);
    if (definitionClass == -1)
        return false;

    CityObject feature(db, object.classID());
    if (!feature.isValid() || !feature.queryID(object.featureID()))
        return false;
    const fdo::Value parentTable = feature.get(CityObject::_ParentTable());
    const std::wstring parentGuid = feature.getParentGuid();
    feature.endQuery();
    if (parentTable.IsNull() || parentTable.AsString() != ConstrainedDefinition::DbTableName() || parentGuid.empty())
        return false;

    ConstrainedDefinition definitions(db);
    const std::vector<int64_t> ids = definitions.queryIDs(DatabaseTable::CreateFilterByGuid(parentGuid));
    if (ids.empty())
        return false;
    definition = ObjectInfo(definitionClass, ids.front());
    return true;
}

} // namespace kvon
