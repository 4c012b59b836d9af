#include "StructureUpdateHandler.h"

#include "BridgeUpdateKeys.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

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
    const std::vector<ClassFeatureID> updated = updateRoadStructures(*road, ctx, rule);
    Dom list = Dom::Array();
    for (const ClassFeatureID& id : updated) {
        list.append(id.toDom());
        m_classes.insert(static_cast<short>(id.classID));
    }
    update[listKey()] = list;
}

// Our roads keep no index of their pieces, so every bridge of the road is
// affected. Rule 0 keeps the layout and 1 and 2 would lay out anew the
// piers and abutments not marked edited; the bridge model offers neither
// step yet, so each rule re-lays the bridge on the road between its own
// stations.
std::vector<ClassFeatureID> BridgeUpdateHandler::updateRoadStructures(const ModelCore::IRoadModel& road,
                                                                      int64_t context, int /*rule*/)
{
    std::vector<ClassFeatureID> updated;
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeServices>();
    if (!services)
        return updated;
    for (const ModelCore::RoadStructure& structure : structureHandlerList(road, ModelCore::FeatureType_Bridge)) {
        const auto bridge =
            ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(context, structure.id);
        if (!bridge)
            continue;
        if (services->updateBridgeGeometry(bridge->id(), context, bridge->startStation(), bridge->endStation()))
            updated.push_back(bridge->id());
    }
    services->refreshClearanceEnvelope(road.context(), updated);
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

std::vector<ClassFeatureID> TunnelUpdateHandler::updateRoadStructures(const ModelCore::IRoadModel& road,
                                                                      int64_t context, int /*rule*/)
{
    std::vector<ClassFeatureID> updated;
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeServices>();
    if (!services)
        return updated;
    for (const ModelCore::RoadStructure& structure : structureHandlerList(road, ModelCore::FeatureType_Tunnel)) {
        if (!ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::ITunnelModel>(context, structure.id))
            continue;
        if (services->updateTunnelGeometry(structure.id, context, structure.startStation, structure.endStation))
            updated.push_back(structure.id);
    }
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
