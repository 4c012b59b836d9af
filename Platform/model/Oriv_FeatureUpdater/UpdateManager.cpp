#include "UpdateManager.h"

#include "FeatureUpdateHandler.h"
#include "SpatialDependencyManager.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/RPS/RPSChangeSet.h>
#include <Oriv_ModelCore/RPS/RPSIndex.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_UtilityModelAPI/UtilHelper.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cmath>

namespace kvon::LogicLayer::UpdateManager {

namespace {

bool updaterCommitRoad(const std::shared_ptr<ModelCore::IRoadModel>& road)
{
    ModelCore::IFeatureUpdate* update = road ? road->getFeatureUpdate() : nullptr;
    return update && update->commit();
}

// The definition's class and the class of the road rows it names; -1
// where unknown.
ClassID updaterNoteRoadClasses(const ModelCore::IRoadModel& road, std::set<short>& changedClassIDs)
{
    changedClassIDs.insert(static_cast<short>(road.id().classID));
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(road.context());
    ConstrainedDefinition definition(db);
    if (!db || !definition.isValid() || !definition.queryID(road.id().featureID))
        return -1;
    const std::wstring assetType = definition.getAssetType();
    definition.endQuery();
    const ClassID assetClass = assetType.empty() ? ClassID(-1) : db->GetClassID(assetType);
    if (assetClass >= 0)
        changedClassIDs.insert(static_cast<short>(assetClass));
    return assetClass;
}

std::string updaterGeometryHex(const BBox2d& box)
{
    if (!box.isValid())
        return {};
    const std::vector<uint8_t> blob = GeometryBuffer(box).SaveToDaz();
    return QByteArray(reinterpret_cast<const char*>(blob.data()), static_cast<int>(blob.size())).toHex().toStdString();
}

// The road's centreline from `start` to `end`, evenly sampled (empty when
// it has none there).
std::vector<Vec3d> updaterAxis(const ModelCore::IRoadModel& road, double start, double end)
{
    std::vector<Vec3d> points;
    if (const auto line = road.getStationRangeGeometry(start, end, 0))
        for (size_t i = 0; i < line->point_count(); ++i)
            points.push_back(line->GetPoint(i));
    return points;
}

// The stretch an edit changed, read from the centreline before it and now:
// from the last unchanged sample before the first change to the first
// unchanged one after the last (the road's end when its length changed),
// as stations before (`first`, `second`) and after (`third`) the edit.
// False when nothing along the centreline changed (an edit of the road's
// cross section, say) or the samples cannot be compared.
bool updaterChangedStretch(const ModelCore::IRoadModel& road, const StartStateInfo& start, double& first,
                           double& second, double& third)
{
    const auto horizontal = road.horizontalGeometry();
    const std::vector<Vec3d>& was = start.axisBefore;
    if (!horizontal || was.size() < 2 || start.feature != road.id())
        return false;
    const double endNow = horizontal->getEndStation();
    const bool sameStart = std::abs(horizontal->getStartStation() - start.axisStart) <= 1e-9;
    const bool sameEnd = std::abs(endNow - start.axisEnd) <= 1e-9;
    if (!sameStart)
        return false;
    const double step = (start.axisEnd - start.axisStart) / double(was.size() - 1);
    // Compared over the common length, at the stations sampled before.
    const std::vector<Vec3d> now = updaterAxis(road, start.axisStart, start.axisEnd);
    const size_t n = std::min(was.size(), now.size());
    const auto differs = [&](size_t i) { return i >= n || (was[i] - now[i]).length() > 1e-6; };
    size_t lo = was.size(), hi = 0;
    for (size_t i = 0; i < was.size(); ++i)
        if (differs(i)) {
            lo = std::min(lo, i);
            hi = i;
        }
    if (lo == was.size() && sameEnd)
        return false;
    if (lo == was.size())
        lo = hi = was.size() - 1;
    first = start.axisStart + step * double(lo > 0 ? lo - 1 : 0);
    if (sameEnd && hi + 1 < was.size()) {
        second = third = start.axisStart + step * double(hi + 1);
    } else {
        second = start.axisEnd;
        third = endNow;
    }
    return true;
}

// What the handlers read of the road: its identity, its extent before the
// edit and the region the edit touched, and the rules the commit runs.
Dom updaterChangeRecord(const ModelCore::IRoadModel& road, const BBox2d& before, int rulesExecutionType)
{
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(road.context());
    Dom change = Dom::Object();
    Dom id = road.id().toDom();
    id["guid"] = QString::fromStdWString(road.guid()).toStdString();
    id["classType"] = static_cast<int>(db ? db->GetClassType(road.id().classID) : road.classType());
    change[FeatureUpdate::ChangedFeatureIdentifierKey] = id;
    BBox2d region = before;
    region.extend(road.extent());
    const std::string original = updaterGeometryHex(before);
    if (!original.empty())
        change[FeatureUpdate::OriginalGeomKey] = original;
    const std::string touched = updaterGeometryHex(region);
    if (!touched.empty())
        change[FeatureUpdate::ChangedGeomRegionKey] = touched;
    change["bridgeExecutionRule"] = rulesExecutionType;
    change["tunnelExecutionRule"] = rulesExecutionType;
    return change;
}

// What the edit did to the road's RPS pieces, from those it had before
// (none: a new road) to those it has now.
Dom updaterRpsChangeSet(const ModelCore::IRoadModel& road, const ModelCore::RPS::RPSIndex* before)
{
    const std::shared_ptr<const ModelCore::RPS::RPSIndex> after = road.rpsIndex();
    return ModelCore::RPS::RPSChangeSet::Between(before, after.get(), road.guid()).toDom();
}

Database* updaterDatabase(const ModelCore::IRoadModel& road)
{
    return ModelCore::CacheManager::DatabaseFromContext(road.context());
}

// Where the road's bridges and tunnels lie before its edit.
std::vector<BBox2d> updaterStructureExtents(const ModelCore::IRoadModel& road)
{
    std::vector<BBox2d> extents;
    ModelCore::RoadStructureList structures;
    if (!road.getStructures(structures, false))
        return extents;
    auto* cache = ModelCore::CacheManager::Instance();
    for (const ModelCore::RoadStructure& structure : structures)
        if (const auto feature = cache->getFeature(road.context(), structure.id))
            extents.push_back(feature->extent());
    return extents;
}

// After the end event: the road's structures followed it. The bridge
// library's handlers lay them anew and list them in the update record; a
// program without the bridge handler keeps the bridges on the road here.
// Where they lay and lie now joins `areas`, their classes `classes`.
void updaterStructuresFollowed(const std::shared_ptr<ModelCore::IRoadModel>& road, const Dom& update,
                               const std::vector<BBox2d>& before, std::map<short, std::vector<BBox2d>>& areas,
                               std::set<short>& classes)
{
    auto* handlers = FeatureUpdate::FeatureUpdateHandlerManager::Instance();
    Database* db = updaterDatabase(*road);
    std::map<short, std::vector<BBox2d>> touched;
    if (!handlers->hasHandler(FeatureUpdate::BridgeHandlerContext)) {
        SpatialDependencyManager::Clear();
        RegenerateRoadBridges(road, &touched);
    } else {
        for (const BBox2d& extent : before)
            noteStructureRegion(db, extent, touched);
        auto* cache = ModelCore::CacheManager::Instance();
        for (const char* key : {"updatedBridgeIds", "updatedTunnelIds"}) {
            const Dom& listed = update[key];
            if (!listed.isArray())
                continue;
            for (const Dom& element : listed.array())
                if (const ClassFeatureID id = ClassFeatureID::fromDom(element); id.isValid())
                    if (const auto feature = cache->getFeature(road->context(), id))
                        noteStructureRegion(db, feature->extent(), touched);
        }
        FeatureUpdate::UpdatedAssetsInfo info;
        handlers->getUpdatedAssetsInfo(info);
        for (const auto& entry : info.updatedAssets)
            classes.insert(entry.first);
        SpatialDependencyManager::Process(db, &touched);
    }
    for (auto& [cls, boxes] : touched) {
        classes.insert(cls);
        auto& into = areas[cls];
        into.insert(into.end(), boxes.begin(), boxes.end());
    }
}

// A road whose rows its editor wrote already: the begin and end events
// (of a creation or an update) come now, then its structures follow. The
// road's classes and the structures' join `changedClassIDs`, the road's
// extent before and after and the structures' regions `changedAreas`.
void updaterEventsAfterStore(const std::shared_ptr<ModelCore::IRoadModel>& road, const BBox2d& before,
                             const ModelCore::RPS::RPSIndex* rpsBefore, int rulesExecutionType, bool created,
                             std::map<short, std::vector<BBox2d>>* changedAreas, std::set<short>* changedClassIDs)
{
    const std::vector<BBox2d> structuresBefore = created ? std::vector<BBox2d>() : updaterStructureExtents(*road);
    Dom update = Dom::Object();
    {
        auto* handlers = FeatureUpdate::FeatureUpdateHandlerManager::Instance();
        Database* db = updaterDatabase(*road);
        Dom change = updaterChangeRecord(*road, before, rulesExecutionType);
        change[ModelCore::RPS::Keys::RPSChangeSet] = updaterRpsChangeSet(*road, rpsBefore);
        SpatialDependencyManager::Clear();
        if (created) {
            handlers->beginFeatureCreate(db, change, update);
            handlers->endFeatureCreate(db, change, update);
        } else {
            handlers->beginFeatureUpdate(db, change, update);
            handlers->endFeatureUpdate(db, change, update);
        }
    }
    std::set<short> classes;
    updaterNoteRoadClasses(*road, classes);
    BBox2d box = before;
    box.extend(road->extent());
    if (changedAreas && !box.isEmpty())
        for (short classID : classes)
            (*changedAreas)[classID].push_back(box);
    std::map<short, std::vector<BBox2d>> structureAreas;
    updaterStructuresFollowed(road, update, structuresBefore, structureAreas, classes);
    if (changedAreas)
        for (auto& [cls, boxes] : structureAreas)
            (*changedAreas)[cls].insert((*changedAreas)[cls].end(), boxes.begin(), boxes.end());
    if (changedClassIDs)
        changedClassIDs->insert(classes.begin(), classes.end());
}

} // namespace

StartStateInfo StartUpdate(const std::shared_ptr<ModelCore::IRoadModel>& road)
{
    StartStateInfo state;
    if (road) {
        state.feature = road->id();
        state.bboxBeforeUpdate = road->extent();
        if (const auto horizontal = road->horizontalGeometry()) {
            state.axisStart = horizontal->getStartStation();
            state.axisEnd = horizontal->getEndStation();
            state.axisBefore = updaterAxis(*road, state.axisStart, state.axisEnd);
        }
        state.rpsBefore = road->rpsIndex();
    }
    return state;
}

bool CommitUpdates(const std::shared_ptr<ModelCore::IRoadModel>& road, int rulesExecutionType,
                   const StartStateInfo& start, std::set<short>& changedClassIDs,
                   const std::shared_ptr<std::vector<Vec3d>>& /*points*/)
{
    if (!road)
        return false;
    auto* handlers = FeatureUpdate::FeatureUpdateHandlerManager::Instance();
    Database* db = updaterDatabase(*road);
    const BBox2d before = start.feature == road->id() ? start.getBBoxBeforeUpdate() : road->extent();
    const std::vector<BBox2d> structuresBefore = updaterStructureExtents(*road);
    Dom update = Dom::Object();
    SpatialDependencyManager::Clear();
    Dom change = updaterChangeRecord(*road, before, rulesExecutionType);
    double first = 0.0, second = 0.0, third = 0.0;
    if (updaterChangedStretch(*road, start, first, second, third)) {
        change[FeatureUpdate::StartStationKey] = first;
        change[FeatureUpdate::EndStationKey] = second;
        change[FeatureUpdate::EndStationUpdatedKey] = third;
    }
    handlers->beginFeatureUpdate(db, change, update);
    if (!updaterCommitRoad(road))
        return false;
    updaterNoteRoadClasses(*road, changedClassIDs);
    // Known once the road is written: the change record was made before.
    const ModelCore::RPS::RPSIndex* rpsBefore = start.feature == road->id() ? start.rpsBefore.get() : nullptr;
    update[ModelCore::RPS::Keys::RPSChangeSet] = updaterRpsChangeSet(*road, rpsBefore);
    handlers->endFeatureUpdate(db, change, update);
    std::map<short, std::vector<BBox2d>> structureAreas;
    updaterStructuresFollowed(road, update, structuresBefore, structureAreas, changedClassIDs);
    return true;
}

bool CommitUpdates(const std::shared_ptr<ModelCore::IRoadModel>& road, int rulesExecutionType,
                   const StartStateInfo& start, std::map<short, std::vector<BBox2d>>* changedAreas,
                   std::set<short>* changedClassIDs)
{
    if (!road || !start.feature.isValid() || start.feature != road->id())
        return false;
    // The road's editor wrote its rows already: both events come now.
    updaterEventsAfterStore(road, start.getBBoxBeforeUpdate(), start.rpsBefore.get(), rulesExecutionType, false,
                            changedAreas, changedClassIDs);
    return true;
}

std::shared_ptr<ModelCore::IRoadModel> StoredRoadModelOf(int64_t ctx, const ClassFeatureID& edited)
{
    auto* cache = ModelCore::CacheManager::Instance();
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(ctx);
    if (!db || !edited.isValid())
        return nullptr;
    cache->removeFeatureFromCache(ctx, edited);
    if (auto road = cache->getFeatureAs<ModelCore::IRoadModel>(ctx, edited))
        return road;
    // A road row: the road model lives on the design record it names.
    const ClassFeatureID record = ConstraintUtils::getConstrainedDefIDFromRoadID(db, edited);
    if (!record.isValid() || record == edited)
        return nullptr;
    cache->removeFeatureFromCache(ctx, record);
    return cache->getFeatureAs<ModelCore::IRoadModel>(ctx, record);
}

bool CommitNew(const std::shared_ptr<ModelCore::IRoadModel>& road, std::set<short>& changedClassIDs,
               int& /*culvertCount*/, std::map<short, std::vector<BBox2d>>& classExtents, bool& /*drainageAdded*/)
{
    if (!road || road->id().featureID != -1)
        return false;
    auto* handlers = FeatureUpdate::FeatureUpdateHandlerManager::Instance();
    Database* db = updaterDatabase(*road);
    // A new road's design rules keep what there is (rule 0).
    Dom update = Dom::Object();
    SpatialDependencyManager::Clear();
    handlers->beginFeatureCreate(db, updaterChangeRecord(*road, BBox2d(), 0), update);
    if (!updaterCommitRoad(road) || !road->id().isValid())
        return false;
    const ClassID assetClass = updaterNoteRoadClasses(*road, changedClassIDs);
    if (assetClass >= 0 && road->extent().isValid())
        classExtents[static_cast<short>(assetClass)].push_back(road->extent());
    Dom created = updaterChangeRecord(*road, BBox2d(), 0);
    created[ModelCore::RPS::Keys::RPSChangeSet] = updaterRpsChangeSet(*road, nullptr);
    handlers->endFeatureCreate(db, created, update);
    updaterStructuresFollowed(road, update, {}, classExtents, changedClassIDs);
    return true;
}

bool CommitNew(const std::shared_ptr<ModelCore::IRoadModel>& road, std::map<short, std::vector<BBox2d>>* changedAreas,
               std::set<short>* changedClassIDs)
{
    if (!road || !road->id().isValid())
        return false;
    // A new road's design rules keep what there is (rule 0).
    updaterEventsAfterStore(road, BBox2d(), nullptr, 0, true, changedAreas, changedClassIDs);
    return true;
}

bool CommitDelete(const std::shared_ptr<ModelCore::IRoadModel>& road, const StartStateInfo& /*start*/)
{
    return updaterCommitRoad(road);
}

bool CollectAndDeleteDrainageComponentsUnderRoad(Database* db, const std::vector<ClassFeatureID>& roads,
                                                 std::map<short, std::vector<int64_t>>& components,
                                                 bool collectOnly)
{
    namespace Util = UtilityModelAPI::UtilHelper;
    if (!db)
        return false;

    // A road's network names the road as its parent: the road row, or the
    // design record the row belongs to (as the water library lays it). What
    // merely lies under the road belongs to another network and stays.
    std::set<std::wstring> parents;
    for (const ClassFeatureID& road : roads) {
        CityObject row(db, road.classID);
        if (!row.isValid() || !row.queryID(road.featureID))
            continue;
        if (const std::wstring guid = row.getGuid(); !guid.empty())
            parents.insert(guid);
        const fdo::Value table = row.get(CityObject::_ParentTable());
        if (!table.IsNull() && table.AsString() == ConstrainedDefinition::DbTableName())
            if (const std::wstring guid = row.getParentGuid(); !guid.empty())
                parents.insert(guid);
        row.endQuery();
    }
    for (const std::wstring& parent : parents)
        for (auto& [classID, ids] : Util::GetDrainageComponentsCFIDsWithinRoadBoundary(db, parent)) {
            std::vector<int64_t>& found = components[classID];
            found.insert(found.end(), ids.begin(), ids.end());
            std::sort(found.begin(), found.end());
            found.erase(std::unique(found.begin(), found.end()), found.end());
        }
    if (collectOnly)
        return true;
    return Util::BulkRemoveExistingFeatures(db, Util::FeatureIdMap(components.begin(), components.end()));
}

} // namespace kvon::LogicLayer::UpdateManager
