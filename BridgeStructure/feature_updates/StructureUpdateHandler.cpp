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
#include <Oriv_Platform/Math/GeometryBuffer.h>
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

void StructureUpdateHandler::postRoadGradingArea(const ModelCore::IRoadModel& road) const
{
    double first = 0.0, last = 0.0;
    if (!roadStationRange(road, first, last))
        return;
    // The road's outline is its region; a road that keeps no width gives
    // its centreline.
    std::shared_ptr<GeometryBuffer> region = road.getStationRangeOutline(first, last);
    if (!region)
        region = road.getStationRangeGeometry(first, last, 32);
    if (region)
        LogicLayer::UpdateManager::SpatialDependencyManager::PostGradingArea(*region, true, true);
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
    const std::vector<ClassFeatureID> updated = updateRoadStructures(*road, ctx, rule);
    Dom list = Dom::Array();
    for (const ClassFeatureID& id : updated)
        list.append(id.toDom());
    update[listKey()] = list;
}

// Our roads keep no index of their pieces, so every bridge of the road that
// is not held is affected, and the road's whole region is the grading area.
std::vector<ClassFeatureID> BridgeUpdateHandler::updateRoadStructures(const ModelCore::IRoadModel& road,
                                                                      int64_t context, int rule)
{
    std::vector<ClassFeatureID> updated;
    std::set<short> classes;
    auto* cache = ModelCore::CacheManager::Instance();
    for (const ModelCore::RoadStructure& structure : structureHandlerList(road, ModelCore::FeatureType_Bridge)) {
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
    postRoadGradingArea(road);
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
                                                                      int64_t context, int /*rule*/)
{
    std::vector<ClassFeatureID> updated;
    std::set<short> classes;
    auto* cache = ModelCore::CacheManager::Instance();
    const auto host = cache->getFeatureAs<ModelCore::IRoadModel>(context, road.id());
    for (const ModelCore::RoadStructure& structure : structureHandlerList(road, ModelCore::FeatureType_Tunnel)) {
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
    postRoadGradingArea(road);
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
