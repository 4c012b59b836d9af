#include "RoadUpdateHandler.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/FeatureIdentifier.h>
#include <Oriv_ModelCore/IRoadModel.h>

namespace kvon {

void RoadUpdateHandler::HandleBeginFeatureCreate(const Dom&, Dom&)
{
    reset();
}

void RoadUpdateHandler::HandleEndFeatureCreate(const Dom& change, Dom& update)
{
    if (changedAssetType(change) == ClassType_ConstrainedDefinition)
        onRoadCreated(change, update);
}

void RoadUpdateHandler::HandleBeginFeatureUpdate(const Dom&, Dom&)
{
    reset();
}

void RoadUpdateHandler::HandleEndFeatureUpdate(const Dom& change, Dom& update)
{
    if (changedAssetType(change) == ClassType_ConstrainedDefinition)
        onRoadUpdated(change, update);
}

int64_t RoadUpdateHandler::context() const
{
    return ModelCore::CacheManager::GenerateContext(database());
}

std::shared_ptr<ModelCore::IRoadModel> RoadUpdateHandler::changedRoad(const Dom& change, int64_t context) const
{
    const ModelCore::FeatureIdentifier id(changedAssetId(change), changedAssetGUID(change), context, std::wstring());
    return std::dynamic_pointer_cast<ModelCore::IRoadModel>(ModelCore::CacheManager::Instance()->getFeature(context, &id));
}

} // namespace kvon
