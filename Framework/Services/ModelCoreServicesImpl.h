#pragma once

#include <Oriv_ModelCore/IModelCoreServices.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kvon {

namespace ParametricPartCatalog {
class CatalogManager;
}
class ParametricInstanceManager;

// The framework's model-core service: folders, version and units of the
// running application, and per-thread caches of parametric managers.
// Threads never share a manager: each thread that asks gets its own, kept
// until released.
class ModelCoreServicesImpl : public ModelCore::IModelCoreServices {
public:
    ModelCoreServicesImpl();
    ~ModelCoreServicesImpl() override;

    std::wstring resourceDataPath() const override;
    std::wstring resourceCacheFolder() const override;
    std::wstring modelName() const override;
    std::wstring modelDataFolder() const override;
    std::wstring databaseSchemaVersion() const override;
    std::wstring appDataPath() const override;
    std::wstring productDisplayName() const override;
    std::wstring applicationVersion() const override;
    std::wstring activeProposal() const override;
    std::wstring userSaveAsPath() const override;
    std::wstring userDataPath() const override;
    std::wstring userDataSourcePath() const override;
    std::wstring localLibraryDataPath() const override;
    api::CoreModel* activeModel() const override;
    Database* activeDatabase() const override;
    std::shared_ptr<IPrimitiveScheduler> primitiveScheduler() const override;
    int64_t modelContext() const override;
    UnitCulture unitCulture() const override;
    Unit unit(UnitType type) const override;
    std::wstring unitString(Unit unit, bool abbreviated) const override;
    StyleManager* stylePreviewManager() const override;
    std::shared_ptr<ContentManagement::ContentLibrary> contentLibrary() const override;
    std::shared_ptr<ParametricInstanceManager> parametricInstanceManager() override;
    std::shared_ptr<ParametricPartCatalog::CatalogManager> catalogManager(const std::wstring& key) override;
    void releaseThreadCaches() override;
    void clearCaches() override;

    // "Corvane Terrovan 360", followed in a preview build by the release
    // channel and the build number.
    static std::wstring ProductDisplayName(bool previewBuild, int buildNumber);
    // The style manager of the active model through its style wrapper; null
    // without an active model or when it is no KvonModel. Main thread.
    static StyleManager* ActiveStyleManager();

private:
    using CatalogManagers = std::map<std::wstring, std::shared_ptr<ParametricPartCatalog::CatalogManager>>;

    std::mutex m_mutex; // guards both caches
    std::map<std::thread::id, CatalogManagers> m_catalogManagers;
    std::map<std::thread::id, std::shared_ptr<ParametricInstanceManager>> m_instanceManagers;
};

} // namespace kvon
