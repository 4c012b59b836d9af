#include "BridgeVolumeUpdateHandler.h"

#include "BridgeUpdateKeys.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {

void BridgeVolumeUpdateHandler::onRoadCreated(const Dom& change, Dom& update)
{
    updateVolumes(change, update);
}

void BridgeVolumeUpdateHandler::onRoadUpdated(const Dom& change, Dom& update)
{
    updateVolumes(change, update);
}

void BridgeVolumeUpdateHandler::updateVolumes(const Dom& change, const Dom& update)
{
    if (!database())
        return;
    const int64_t ctx = context();
    if (ctx == 0)
        return;
    const Dom* roadRecord = &change;
    if (changedAssetId(change).classID == -1 || changedAssetId(change).featureID == -1)
        roadRecord = &update;
    const ModelCore::FeatureIdentifier road(changedAssetId(*roadRecord), changedAssetGUID(*roadRecord), ctx,
                                            std::wstring());

    // An element that is no feature id names no bridge: it is dropped.
    std::vector<ClassFeatureID> ids;
    const Dom& listed = update[BridgeUpdateKeys::UpdatedBridgeIds];
    if (listed.isArray())
        for (const Dom& element : listed.array())
            if (const ClassFeatureID id = ClassFeatureID::fromDom(element); id.isValid())
                ids.push_back(id);
    if (ModelCore::CacheManager::IsTessalyMode(ctx) || ids.empty())
        return;

    const auto extension = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
    if (!extension)
        return;
    extension->updateBridgeExtensionData(road, ctx, ids);
    for (const ClassFeatureID& id : ids)
        if (const auto bridge = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(ctx, id))
            bridge->postEditRefresh();
}

} // namespace kvon
