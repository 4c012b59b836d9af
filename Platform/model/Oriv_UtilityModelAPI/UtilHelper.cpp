#include "UtilHelper.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_ModelCore/CacheManager.h>

namespace kvon::UtilityModelAPI::UtilHelper {

FeatureIdMap GetDrainageComponentsCFIDsWithinRoadBoundary(const Database* db, const std::wstring& roadGuid)
{
    FeatureIdMap found;
    if (!db || roadGuid.empty())
        return found;
    const fdo::Expression filter =
        fdo::Expression::CreateValueFilter(CityObject::_ParentGuid(), fdo::Expression::Op_Equal, roadGuid);
    for (const ClassType type : {ClassType_PipeConnector, ClassType_Pipeline, ClassType_DrainageEndStructure})
        for (const ClassID cls : db->GetClassIDs(type)) {
            DatabaseTable table(db, cls);
            if (!table.getTableDef() || table.getTableDef()->IndexOf(CityObject::_ParentGuid()) < 0)
                continue;
            std::vector<int64_t> ids = table.queryIDs(filter);
            if (!ids.empty())
                found[cls] = std::move(ids);
        }
    return found;
}

bool BulkRemoveExistingFeatures(Database* db, const FeatureIdMap& features,
                                std::map<ClassID, std::vector<BBox2d>>* regions)
{
    if (!db || db->IsReadOnly())
        return false;
    const int64_t ctx = ModelCore::CacheManager::GenerateContext(db);
    for (const auto& [cls, ids] : features) {
        if (ids.empty())
            continue;
        DatabaseTable table(db, cls);
        const fdo::Expression filter = fdo::Expression::CreateInFilter(DatabaseTable::_ID(), ids);
        const BBox2d box = regions ? table.queryExtent(filter) : BBox2d();
        if (!table.remove(filter))
            return false;
        if (regions && !box.isEmpty())
            (*regions)[cls].push_back(box);
        // A cached feature must not outlive its row.
        if (ctx != 0) {
            std::vector<ClassFeatureID> gone;
            gone.reserve(ids.size());
            for (const int64_t id : ids)
                gone.emplace_back(cls, id);
            ModelCore::CacheManager::Instance()->removeFeaturesFromCache(ctx, gone);
        }
    }
    return true;
}

} // namespace kvon::UtilityModelAPI::UtilHelper
