#pragma once

// A model-core service for the water library's tests: a resource folder and
// a unit culture, and how often either was asked for.

#include "common/ModelCoreServicesStub.h"

#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <atomic>
#include <memory>
#include <string>

namespace water_test {

class ModelCoreServices : public oriv::test::ModelCoreServicesStub {
public:
    std::wstring resources;
    kvon::UnitCulture culture = kvon::UC_Metric;
    mutable std::atomic<int> asked{0};

    std::wstring resourceDataPath() const override { return ++asked, resources; }
    kvon::UnitCulture unitCulture() const override { return ++asked, culture; }

    static void registerService(std::shared_ptr<ModelCoreServices> service)
    {
        kvon::DynamicServiceManager::instance().registerService(std::move(service),
                                                               typeid(kvon::ModelCore::IModelCoreServices));
    }
    static void unregisterService()
    {
        kvon::DynamicServiceManager::instance().unRegisterService(typeid(kvon::ModelCore::IModelCoreServices));
    }
};

} // namespace water_test
