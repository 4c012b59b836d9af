#include "StructureUpdateHandler.h"

#include "BridgeUpdateKeys.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_FeatureUpdater/SpatialDependencyManager.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_ModelCore/RPS/RPSChangeSet.h>
#include <Oriv_ModelCore/RPS/RPSIndex.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <algorithm>

namespace kvon {

namespace {

ModelCore::RoadStructureList structureHandlerList(const ModelCore::IRoadModel& road, ModelCore::FeatureType type)
{
    ModelCore::RoadStructureList all, kept;
    if (!road.getStructures(all, type == ModelCore::FeatureType_Bridge))
        return kept;
    for (const ModelCore::RoadStructure& structure : all)
        if (structure.type == type)
            kept.push_back(structure);
    return kept;
}

// The road's first and last station; false for a road without horizontal
// geometry.
bool roadStationRange(const ModelCore::IRoadModel& road, double& first, double& last)
{
    const auto horizontal = road.horizontalGeometry();
    if (!horizontal)
        return false;
    first = horizontal->getStartStation();
    last = horizontal->getEndStation();
    return first < last;
}

} // namespace

void StructureUpdateHandler::collectUpdatedAssets(FeatureUpdate::UpdatedAssetsInfo& info)
{
    for (short classID : m_classes)
        info.updatedAssets[classID];
}

void StructureUpdateHandler::reset()
{
    m_classes.clear();
}

namespace {

void structurePostRegion(const ModelCore::IRoadModel& road, double first, double last)
{
    // The road's outline is its region; a road that keeps no width gives
    // its centreline.
    std::shared_ptr<GeometryBuffer> region = road.getStationRangeOutline(first, last);
    if (!region)
        region = road.getStationRangeGeometry(first, last, 32);
    if (region)
        LogicLayer::UpdateManager::SpatialDependencyManager::PostGradingArea(*region, true, true);
}

} // namespace

bool StructureUpdateHandler::postRoadGradingAreas(const ModelCore::IRoadModel& road,
                                                  const ModelCore::RPS::RPSIndex* pieces,
                                                  const std::set<std::wstring>& changed) const
{
    if (!changed.empty()) {
        for (const std::wstring& reference : changed) {
            const ModelCore::RPS::RPSPiece* piece = pieces ? pieces->piece(reference) : nullptr;
            double start = 0.0, end = 0.0;
            if (piece && piece->stationRange(start, end))
                structurePostRegion(road, start, end);
        }
        return true;
    }
    double first = 0.0, last = 0.0;
    if (!roadStationRange(road, first, last))
        return false;
    structurePostRegion(road, first, last);
    return true;
}

std::set<std::wstring> StructureUpdateHandler::ChangedReferences(const Dom& change, const Dom& update)
{
    const char* key = ModelCore::RPS::Keys::RPSChangeSet;
    const Dom* set = change.has(key) && !change[key].isNull() ? &change[key]
                     : update.has(key) && !update[key].isNull() ? &update[key]
                                                                 : nullptr;
    return set ? ModelCore::RPS::RPSChangeSet::fromDom(*set).changedReferences() : std::set<std::wstring>();
}

bool StructureUpdateHandler::Affected(const ModelCore::IRoadModel& road, const ModelCore::RPS::RPSIndex* pieces,
                                      const ModelCore::RoadStructure& structure,
                                      const std::set<std::wstring>& changed)
{
    double first = 0.0, last = 0.0;
    if (!pieces || changed.empty() || !roadStationRange(road, first, last))
        return true;
    const double lo = std::max(std::min(structure.startStation, structure.endStation) - 100.0, first);
    const double hi = std::min(std::max(structure.startStation, structure.endStation) + 100.0, last);
    for (const std::wstring& reference : pieces->piecesBetween(lo, hi))
        if (changed.count(reference))
            return true;
    return false;
}

void StructureUpdateHandler::noteClasses(const std::set<short>& classes)
{
    m_classes.insert(classes.begin(), classes.end());
}

void StructureUpdateHandler::onRoadCreated(const Dom& change, Dom& update)
{
    updateStructures(change, update);
}

void StructureUpdateHandler::onRoadUpdated(const Dom& change, Dom& update)
{
    updateStructures(change, update);
}

void StructureUpdateHandler::updateStructures(const Dom& change, Dom& update)
{
    const int64_t ctx = context();
    if (ctx == 0)
        return;
    const std::shared_ptr<ModelCore::IRoadModel> road = changedRoad(change, ctx);
    if (!road)
        return;
    const int rule = static_cast<int>(change[ruleKey()].asInt(0));
    const std::vector<ClassFeatureID> updated =
        updateRoadStructures(*road, ctx, rule, ChangedReferences(change, update));
    Dom list = Dom::Array();
    for (const ClassFeatureID& id : updated)
        list.append(id.toDom());
    update[listKey()] = list;
}

std::vector<ClassFeatureID> BridgeUpdateHandler::updateRoadStructures(const ModelCore::IRoadModel& road,
                                                                      int64_t context, int rule,
                                                                      const std::set<std::wstring>& changed)
{
    std::vector<ClassFeatureID> updated;
    std::set<short> classes;
    auto* cache = ModelCore::CacheManager::Instance();
    const std::shared_ptr<const ModelCore::RPS::RPSIndex> pieces = road.rpsIndex();
    for (const ModelCore::RoadStructure& structure : structureHandlerList(road, ModelCore::FeatureType_Bridge)) {
        if (!Affected(road, pieces.get(), structure, changed))
            continue;
        // The snapshot may predate the road's edit.
        cache->removeFeatureFromCache(context, structure.id);
        const auto bridge = cache->getFeatureAs<ModelCore::IBridgeModel>(context, structure.id);
        if (!bridge || bridge->settings().hold)
            continue;
        if (rule == 0)
            bridge->updateKeepingLayout();
        else if (rule == 1 || rule == 2)
            bridge->updateLayout();
        // Tried once is enough: the spatial pass leaves it alone either way.
        LogicLayer::UpdateManager::SpatialDependencyManager::PostExcludeFeature(bridge->id());
        if (!bridge->regenerate())
            continue;
        updated.push_back(bridge->id());
        bridge->addAffectedClassIDs(classes);
    }
    // A road without stations and no changed piece ends with its bridges.
    if (!postRoadGradingAreas(road, pieces.get(), changed))
        return updated;
    if (const auto services = DynamicServiceManager::getService<ModelCore::IBridgeServices>())
        services->refreshClearanceEnvelope(road.context(), updated);
    noteClasses(classes);
    return updated;
}

const char* BridgeUpdateHandler::ruleKey() const
{
    return BridgeUpdateKeys::BridgeExecutionRule;
}

const char* BridgeUpdateHandler::listKey() const
{
    return BridgeUpdateKeys::UpdatedBridgeIds;
}

// A tunnel keeps no layout of its own: every rule lays it anew along the road.
std::vector<ClassFeatureID> TunnelUpdateHandler::updateRoadStructures(const ModelCore::IRoadModel& road,
                                                                      int64_t context, int /*rule*/,
                                                                      const std::set<std::wstring>& changed)
{
    std::vector<ClassFeatureID> updated;
    std::set<short> classes;
    auto* cache = ModelCore::CacheManager::Instance();
    const auto host = cache->getFeatureAs<ModelCore::IRoadModel>(context, road.id());
    const std::shared_ptr<const ModelCore::RPS::RPSIndex> pieces = road.rpsIndex();
    for (const ModelCore::RoadStructure& structure : structureHandlerList(road, ModelCore::FeatureType_Tunnel)) {
        if (!Affected(road, pieces.get(), structure, changed))
            continue;
        const auto tunnel = cache->getFeatureAs<ModelCore::ITunnelModel>(context, structure.id);
        if (!tunnel || !host)
            continue;
        LogicLayer::UpdateManager::SpatialDependencyManager::PostExcludeFeature(structure.id);
        LogicLayer::UpdateManager::StartStateInfo state;
        if (!LogicLayer::UpdateManager::updateTunnelGeometryAndSave(host, tunnel, structure.startStation,
                                                                    structure.endStation, state))
            continue;
        updated.push_back(structure.id);
        classes.insert(static_cast<short>(structure.id.classID));
        if (const Database* db = database())
            for (const ClassID cls : db->GetClassIDs(Tunnel::ComponentClassTypeNumber))
                classes.insert(static_cast<short>(cls));
    }
    if (postRoadGradingAreas(road, pieces.get(), changed))
        noteClasses(classes);
    return updated;
}

const char* TunnelUpdateHandler::ruleKey() const
{
    return BridgeUpdateKeys::TunnelExecutionRule;
}

const char* TunnelUpdateHandler::listKey() const
{
    return BridgeUpdateKeys::UpdatedTunnelIds;
}

} // namespace kvon
