#pragma once

// A model-core service for the water library's tests: a resource folder and
// a unit culture, and how often either was asked for.

#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <atomic>
#include <memory>
#include <string>

namespace water_test {

class ModelCoreServices : public kvon::ModelCore::IModelCoreServices {
public:
    std::wstring resources;
    kvon::UnitCulture culture = kvon::UC_Metric;
    mutable std::atomic<int> asked{0};

    std::wstring resourceDataPath() const override { return ++asked, resources; }
    std::wstring resourceCacheFolder() const override { return {}; }
    std::wstring modelName() const override { return {}; }
    std::wstring modelDataFolder() const override { return {}; }
    std::wstring databaseSchemaVersion() const override { return {}; }
    std::wstring appDataPath() const override { return {}; }
    std::wstring productDisplayName() const override { return {}; }
    std::wstring applicationVersion() const override { return {}; }
    std::wstring activeProposal() const override { return {}; }
    std::wstring userSaveAsPath() const override { return {}; }
    std::wstring userDataPath() const override { return {}; }
    std::wstring localLibraryDataPath() const override { return {}; }
    kvon::api::CoreModel* activeModel() const override { return nullptr; }
    kvon::Database* activeDatabase() const override { return nullptr; }
    std::shared_ptr<kvon::IPrimitiveScheduler> primitiveScheduler() const override { return nullptr; }
    int64_t modelContext() const override { return 0; }
    kvon::UnitCulture unitCulture() const override { return ++asked, culture; }
    kvon::Unit unit(kvon::UnitType) const override { return kvon::Unit(); }
    std::wstring unitString(kvon::Unit, bool) const override { return {}; }
    kvon::StyleManager* stylePreviewManager() const override { return nullptr; }
    std::shared_ptr<ContentManagement::ContentLibrary> contentLibrary() const override { return nullptr; }
    std::shared_ptr<kvon::ParametricInstanceManager> parametricInstanceManager() override { return nullptr; }
    std::shared_ptr<kvon::ParametricPartCatalog::CatalogManager> catalogManager(const std::wstring&) override
    {
        return nullptr;
    }
    void releaseThreadCaches() override {}
    void clearCaches() override {}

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
