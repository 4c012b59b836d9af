// The six framework services as the application registers them: each under
// its interface's type, found by that type and cast to the interface.

#include <Framework/Services/BridgeServicesImpl.h>
#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Framework/Services/QuantitiesServicesImpl.h>
#include <Framework/Services/RoadServicesImpl.h>
#include <Framework/Services/SiteDesignFrameworkServiceImpl.h>
#include <Framework/Services/WaterUtilityServicesImpl.h>

#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

using namespace kvon;

namespace {

template <typename Interface, typename Impl>
void expectFoundByInterfaceType()
{
    auto& manager = DynamicServiceManager::instance();
    auto service = std::make_shared<Impl>();
    manager.registerService(service, typeid(Interface));
    const std::shared_ptr<Interface> found = DynamicServiceManager::getService<Interface>();
    EXPECT_EQ(found.get(), static_cast<Interface*>(service.get())) << typeid(Impl).name();
    EXPECT_TRUE(manager.unRegisterService(typeid(Interface)));
    EXPECT_EQ(DynamicServiceManager::getService<Interface>(), nullptr) << typeid(Impl).name();
}

} // namespace

TEST(ServiceRegistration, EachServiceIsFoundUnderItsInterfaceType)
{
    expectFoundByInterfaceType<ModelCore::IModelCoreServices, ModelCoreServicesImpl>();
    expectFoundByInterfaceType<ModelCore::IRoadServices, RoadServicesImpl>();
    expectFoundByInterfaceType<ModelCore::IBridgeServices, BridgeServicesImpl>();
    expectFoundByInterfaceType<ModelCore::IWaterUtilityServices, WaterUtilityServicesImpl>();
    expectFoundByInterfaceType<ModelCore::ISiteDesignFrameworkService, SiteDesignFrameworkServiceImpl>();
    expectFoundByInterfaceType<ModelCore::IQuantitiesServices, QuantitiesServicesImpl>();
}

TEST(ServiceRegistration, RoadServicesOfferTheComponentRoadOperationsByCast)
{
    auto& manager = DynamicServiceManager::instance();
    manager.registerService(std::make_shared<RoadServicesImpl>(), typeid(ModelCore::IRoadServices));
    const auto roads = DynamicServiceManager::getService<ModelCore::IRoadServices>();
    EXPECT_NE(std::dynamic_pointer_cast<ModelCore::IComponentRoadServices>(roads), nullptr);
    // Registered under IRoadServices only.
    EXPECT_EQ(DynamicServiceManager::getService<ModelCore::IComponentRoadServices>(), nullptr);
    manager.unRegisterService(typeid(ModelCore::IRoadServices));
}

TEST(ServiceRegistration, AServiceUnderAnotherTypeIsNotHandedOutAsThisOne)
{
    auto& manager = DynamicServiceManager::instance();
    manager.registerService(std::make_shared<BridgeServicesImpl>(), typeid(ModelCore::IRoadServices));
    EXPECT_EQ(DynamicServiceManager::getService<ModelCore::IRoadServices>(), nullptr);
    manager.unRegisterService(typeid(ModelCore::IRoadServices));
}
