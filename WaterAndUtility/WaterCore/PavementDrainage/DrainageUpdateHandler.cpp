#include "DrainageUpdateHandler.h"

#include "PavementDrainagePartCreator.h"

#include <WaterAndUtility/WaterCore/IWaterCoreServices.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {

namespace {

// The definition the records name (the change record first, then the
// shared one), as the cache's road; null when there is none.
std::shared_ptr<ModelCore::IRoadModel> duhRoad(Database* db, const Dom& change, const Dom& update)
{
    const int64_t context = db ? ModelCore::CacheManager::GenerateContext(db) : 0;
    if (context == 0)
        return nullptr;
    ClassFeatureID id = FeatureUpdate::FeatureUpdateHandler::changedAssetId(change);
    if (id.classID == -1 || id.featureID == -1)
        id = FeatureUpdate::FeatureUpdateHandler::changedAssetId(update);
    if (id.classID == -1 || id.featureID == -1)
        return nullptr;
    return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(context, id);
}

bool duhIsDefinition(const Dom& change)
{
    return FeatureUpdate::FeatureUpdateHandler::changedAssetType(change) == ClassType_ConstrainedDefinition;
}

} // namespace

void DrainageUpdateHandler::HandleBeginFeatureCreate(const Dom&, Dom&) {}
void DrainageUpdateHandler::HandleEndFeatureCreate(const Dom&, Dom&) {}
void DrainageUpdateHandler::HandleBeginFeatureUpdate(const Dom&, Dom&) {}
void DrainageUpdateHandler::HandleEndFeatureUpdate(const Dom&, Dom&) {}

void DrainageUpdateHandler::HandleEndPrimitiveFlushForCreate(const Dom& change, Dom& update)
{
    if (duhIsDefinition(change))
        HandleRoadCreated(change, update);
}

void DrainageUpdateHandler::HandleEndPrimitiveFlushForUpdate(const Dom& change, Dom& update)
{
    if (duhIsDefinition(change))
        HandleRoadUpdated(change, update);
}

void DrainageUpdateHandler::HandleRoadCreated(const Dom& change, Dom& update)
{
    const auto road = duhRoad(database(), change, update);
    if (!road)
        return;
    std::vector<ClassFeatureID> associated;
    road->getAssociatedFeatures(associated);
    if (associated.empty())
        return;
    if (const auto water = DynamicServiceManager::getService<WaterCore::IWaterCoreServices>())
        water->addDrainageNetworkWhenRoadCreated(road);
}

void DrainageUpdateHandler::HandleRoadUpdated(const Dom& change, Dom& update)
{
    const auto road = duhRoad(database(), change, update);
    if (road && DynamicServiceManager::getService<WaterCore::IWaterCoreServices>())
        WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::updateDrainageNetworkOfRoad(road);
}

} // namespace kvon
