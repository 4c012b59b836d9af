#pragma once

#include <Oriv_Platform/Services/IDynamicServiceObject.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <cstdint>
#include <memory>
#include <string>

namespace ContentManagement {
class ContentLibrary;
}

namespace kvon {
class Database;
class IPrimitiveScheduler;
class ParametricInstanceManager;
class StyleManager;
namespace ParametricPartCatalog {
class CatalogManager;
}
namespace api {
class CoreModel;
}
} // namespace kvon

namespace kvon::ModelCore {

// What the model core asks of the running application: its folders, names
// and units. The application registers an implementation with the dynamic
// service manager under this interface's type; the model core fetches it
// from there and never learns the implementation. Called from worker
// threads as well as the main thread.
class IModelCoreServices : public IDynamicServiceObject {
public:
    ~IModelCoreServices() override;

    virtual std::wstring resourceDataPath() const = 0;
    // Of the active model; empty without one.
    virtual std::wstring resourceCacheFolder() const = 0;
    virtual std::wstring modelName() const = 0;
    virtual std::wstring modelDataFolder() const = 0;
    // "major.minor.patch" of the active model's file; empty without one or
    // when the file gives none.
    virtual std::wstring databaseSchemaVersion() const = 0;
    virtual std::wstring appDataPath() const = 0;
    // The product name, with the release channel and build in preview builds.
    virtual std::wstring productDisplayName() const = 0;
    virtual std::wstring applicationVersion() const = 0;
    // The active model's proposal; empty without a model.
    virtual std::wstring activeProposal() const = 0;
    virtual std::wstring userSaveAsPath() const = 0;
    virtual std::wstring userDataPath() const = 0;
    // Where the user's data sources and reports go; the user data folder
    // when the application names none.
    virtual std::wstring userDataSourcePath() const { return userDataPath(); }
    virtual std::wstring localLibraryDataPath() const = 0;
    // The active model, its database and scheduler; null without one.
    virtual api::CoreModel* activeModel() const = 0;
    virtual Database* activeDatabase() const = 0;
    virtual std::shared_ptr<IPrimitiveScheduler> primitiveScheduler() const = 0;
    // The feature-cache context of the active model's database; 0 without.
    virtual int64_t modelContext() const = 0;
    virtual UnitCulture unitCulture() const = 0;
    // The display unit of a unit type, and a unit's translated name.
    virtual Unit unit(UnitType type) const = 0;
    virtual std::wstring unitString(Unit unit, bool abbreviated) const = 0;
    // The style manager of the active model's styles; null without one.
    virtual StyleManager* stylePreviewManager() const = 0;
    // The content library of the active model; the content manager's top
    // library without one.
    virtual std::shared_ptr<ContentManagement::ContentLibrary> contentLibrary() const = 0;
    // The calling thread's own managers of parametric content (one per
    // thread, and per catalogue key), made with the folders of the model
    // active when first asked. Any thread.
    virtual std::shared_ptr<ParametricInstanceManager> parametricInstanceManager() = 0;
    virtual std::shared_ptr<ParametricPartCatalog::CatalogManager> catalogManager(const std::wstring& key) = 0;
    // Releases the per-thread managers of the calling thread.
    virtual void releaseThreadCaches() = 0;
    // Releases the per-thread managers of every thread.
    virtual void clearCaches() = 0;
};

} // namespace kvon::ModelCore
