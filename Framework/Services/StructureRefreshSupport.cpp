/*
 * Helper steps for refreshing after structures, parts or roads were deleted: collecting changed
 * regions by class, hiding an envelope, removing primitives and committing road updates. They keep
 * no state and can be called separately; each passes quietly over what it cannot find.
 */
#include "StructureRefreshSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/Services/BridgeFrameworkReactors.h>

#include <Oriv_Data/Database.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Tessaly/PrimitiveCreationAPI.h>

namespace kvon::StructureRefresh {

void AppendRegions(std::map<short, std::vector<BBox2d>>& regions, short classID, const std::vector<BBox2d>& boxes)
{
    // Indexing the map would create an entry, so a class without boxes must leave before that and
    // gets no empty list.
    if (boxes.empty())
        return;
    std::vector<BBox2d>& list = regions[classID];
    list.insert(list.end(), boxes.begin(), boxes.end());
}

void HideClearanceEnvelopeOf(const ModelCore::IFeature& structure)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    // The shared pointer keeps the reactors alive during the call.
    if (const std::shared_ptr<BridgeFrameworkReactors> reactors = doc ? doc->bridgeReactors() : nullptr)
        reactors->hideClearanceEnvelopeOf(structure.guid());
}

void DeletePartPrimitives(int64_t context, const std::set<ClassFeatureID>& parts)
{
    if (parts.empty())
        return;
    Database* db = ModelCore::CacheManager::DatabaseFromContext(context);
    if (!db)
        return;
    // One repository, in the database's own coordinate system, serves all the parts.
    std::shared_ptr<IPersistentPrimitiveRepo> repo = createPersistentPrimitiveRepo(db, db->GetCoordinateSystem());
    for (const ClassFeatureID& part : parts)
        PrimitiveCreationAPI(repo, part).deletePrimitives(BBox2d());
}

void CommitRoadUpdates(int64_t context, const std::map<ClassFeatureID, int>& roads, int toUpdate)
{
    namespace Updater = LogicLayer::UpdateManager;
    for (const auto& [roadID, state] : roads) {
        if (state != toUpdate)
            continue;
        // A road that can no longer be fetched is passed over, and the remaining ones are still
        // committed.
        auto road = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(context, roadID);
        if (!road)
            continue;
        // The start state must be taken before the commit, which receives it. The set of changed
        // classes is new for each road and is not handed back to the caller.
        const Updater::StartStateInfo start = Updater::StartUpdate(road);
        std::set<short> changedClassIDs;
        Updater::CommitUpdates(road, -1, start, changedClassIDs, nullptr);
    }
}

} // namespace kvon::StructureRefresh
