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
    std::wstring appDataPath() const override;
    std::wstring applicationVersion() const override;
    std::wstring userSaveAsPath() const override;
    std::wstring userDataPath() const override;
    std::wstring localLibraryDataPath() const override;
    UnitCulture unitCulture() const override;
    void releaseThreadCaches() override;
    void clearCaches() override;

private:
    using CatalogManagers = std::map<std::wstring, std::shared_ptr<ParametricPartCatalog::CatalogManager>>;

    std::mutex m_mutex; // guards both caches
    std::map<std::thread::id, CatalogManagers> m_catalogManagers;
    std::map<std::thread::id, std::shared_ptr<ParametricInstanceManager>> m_instanceManagers;
};

} // namespace kvon
