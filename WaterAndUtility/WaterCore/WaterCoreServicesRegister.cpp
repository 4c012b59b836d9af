#include "WaterCoreServicesRegister.h"

#include "WaterCoreServicesImpl.h"
#include "Culvert/CulvertFeature.h"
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
    kvon::ModelCore::ModelWater::WatershedHydrologyServices::Register();
}

void unregisterServices()
{
    kvon::ModelCore::ModelWater::WatershedHydrologyServices::Unregister();
    kvon::WaterCore::CulvertFeature::UnregisterFactory();
    kvon::WaterCoreServicesRegister::UnregisterService();
}
