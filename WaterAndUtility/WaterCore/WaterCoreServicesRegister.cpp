#include "WaterCoreServicesRegister.h"

#include "WaterCoreServicesImpl.h"
#include "Culvert/CulvertFeature.h"
#include "Storage/DrainageBasinFeature.h"
#include "Storage/SiteFeature.h"
#include "Storage/StorageDesignServices.h"
#include "Watershed/WatershedFeature.h"
#include "Watershed/WatershedHydrologyServices.h"

#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {

void WaterCoreServicesRegister::RegisterService()
{
    std::shared_ptr<IDynamicServiceObject> service = std::make_shared<WaterCoreServicesImpl>();
    DynamicServiceManager::instance().registerService(std::move(service), typeid(WaterCore::IWaterCoreServices));
}

void WaterCoreServicesRegister::UnregisterService()
{
    DynamicServiceManager::instance().unRegisterService(typeid(WaterCore::IWaterCoreServices));
}

} // namespace kvon

void registerServices()
{
    kvon::WaterCoreServicesRegister::RegisterService();
    kvon::WaterCore::CulvertFeature::RegisterFactory();
    kvon::ModelCore::ModelWater::WatershedFeature::RegisterFactory();
    kvon::storage::core::SiteFeature::RegisterFactory();
    kvon::storage::core::DrainageBasinFeature::RegisterFactory();
    kvon::storage::core::StorageDesignServices::Register();
    kvon::ModelCore::ModelWater::WatershedHydrologyServices::Register();
}

void unregisterServices()
{
    kvon::ModelCore::ModelWater::WatershedHydrologyServices::Unregister();
    kvon::storage::core::StorageDesignServices::Unregister();
    kvon::storage::core::DrainageBasinFeature::UnregisterFactory();
    kvon::storage::core::SiteFeature::UnregisterFactory();
    kvon::ModelCore::ModelWater::WatershedFeature::UnregisterFactory();
    kvon::WaterCore::CulvertFeature::UnregisterFactory();
    kvon::WaterCoreServicesRegister::UnregisterService();
}
