#pragma once

// A model-core service for tests: every answer empty, but for what a test
// sets in its fields or overrides. Register it with the dynamic service
// manager under IModelCoreServices' type. (For suites that link
// Oriv_ModelCore.)

#include <Oriv_ModelCore/IModelCoreServices.h>

#include <memory>
#include <string>

namespace oriv::test {

class ModelCoreServicesStub : public kvon::ModelCore::IModelCoreServices {
public:
    std::wstring cacheFolder;
    std::wstring dataFolder;
    std::wstring proposal;
    std::wstring appData;

    std::wstring resourceDataPath() const override { return {}; }
    std::wstring resourceCacheFolder() const override { return cacheFolder; }
    std::wstring modelName() const override { return {}; }
    std::wstring modelDataFolder() const override { return dataFolder; }
    std::wstring databaseSchemaVersion() const override { return {}; }
    std::wstring appDataPath() const override { return appData; }
    std::wstring productDisplayName() const override { return {}; }
    std::wstring applicationVersion() const override { return {}; }
    std::wstring activeProposal() const override { return proposal; }
    std::wstring userSaveAsPath() const override { return {}; }
    std::wstring userDataPath() const override { return {}; }
    std::wstring localLibraryDataPath() const override { return {}; }
    kvon::api::CoreModel* activeModel() const override { return nullptr; }
    kvon::Database* activeDatabase() const override { return nullptr; }
    std::shared_ptr<kvon::IPrimitiveScheduler> primitiveScheduler() const override { return nullptr; }
    int64_t modelContext() const override { return 0; }
    kvon::UnitCulture unitCulture() const override { return kvon::UnitCulture(); }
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
};

} // namespace oriv::test
