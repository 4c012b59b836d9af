#include "BridgeRegionUpdateHandler.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {

void BridgeRegionUpdateHandler::onRoadCreated(const Dom&, Dom&)
{
    const int64_t ctx = context();
    if (ctx == 0)
        return;
    if (const auto services = DynamicServiceManager::getService<ModelCore::IBridgeServices>())
        services->refreshClearanceEnvelope(ctx, {});
}

// A structure whose stations the road no longer holds is told so; the
// bridge and tunnel handlers then fail to lay it and leave it as it was.
void BridgeRegionUpdateHandler::onRoadUpdated(const Dom& change, Dom&)
{
    const int64_t ctx = context();
    if (ctx == 0)
        return;
    const std::shared_ptr<ModelCore::IRoadModel> road = changedRoad(change, ctx);
    ModelCore::RoadStructureList structures;
    if (!road || !road->getStructures(structures, false))
        return;
    auto* cache = ModelCore::CacheManager::Instance();
    for (const ModelCore::RoadStructure& structure : structures) {
        Vec3d first, last;
        if (road->centrelinePoint(structure.startStation, first) && road->centrelinePoint(structure.endStation, last))
            continue;
        if (structure.type == ModelCore::FeatureType_Bridge) {
            if (const auto bridge = cache->getFeatureAs<ModelCore::IBridgeModel>(ctx, structure.id))
                bridge->offRoad();
        } else if (structure.type == ModelCore::FeatureType_Tunnel) {
            KVON_LOG(Log::Warning, L"The tunnel " << structure.id.featureID
                                                  << L" no longer lies on its road; it keeps its segments");
        }
    }
}

} // namespace kvon
