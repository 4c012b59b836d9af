#include "ModelCoreServicesImpl.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>

#include <Oriv_Application/ReleaseChannel.h>
#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Styles/parametric/ParametricInstanceManager.h>
#include <Styles/parametric/CatalogManager.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_Tessaly/IPrimitiveScheduler.h>

#include <Styles/StyleManager.h>

#include <UIPlatform/API/service/UIPlatform.h>

namespace kvon {

namespace {

// The application's folders need the application; without one (before it
// is made or after it is gone) the answer is empty.
std::wstring modelCoreAppText(QString (KvonApplication::*get)() const)
{
    const KvonApplication* app = KvonApplication::Instance();
    return app ? (app->*get)().toStdWString() : std::wstring();
}

api::CoreModel* modelCoreActiveModel()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->GetActiveModel() : nullptr;
}

std::wstring modelCoreModelText(std::wstring (api::CoreModel::*get)() const)
{
    const api::CoreModel* model = modelCoreActiveModel();
    return model ? (model->*get)() : std::wstring();
}

} // namespace

ModelCoreServicesImpl::ModelCoreServicesImpl() = default;
ModelCoreServicesImpl::~ModelCoreServicesImpl() = default;

std::wstring ModelCoreServicesImpl::resourceDataPath() const
{
    return modelCoreAppText(&KvonApplication::GetResourceDataPath);
}

std::wstring ModelCoreServicesImpl::resourceCacheFolder() const
{
    return modelCoreModelText(&api::CoreModel::getResourceCacheFolder);
}

std::wstring ModelCoreServicesImpl::modelName() const
{
    return modelCoreModelText(&api::CoreModel::getName);
}

std::wstring ModelCoreServicesImpl::modelDataFolder() const
{
    return modelCoreModelText(&api::CoreModel::getModelDataFolder);
}

std::wstring ModelCoreServicesImpl::databaseSchemaVersion() const
{
    const Database* db = activeDatabase();
    DbVersion version;
    if (!db || !DatabaseSchema::GetDBSchemaVersion(db->FileName(), version))
        return std::wstring();
    return std::to_wstring(version.major) + L'.' + std::to_wstring(version.minor) + L'.' +
           std::to_wstring(version.patch);
}

std::wstring ModelCoreServicesImpl::ProductDisplayName(bool previewBuild, int buildNumber)
{
    QString name = QStringLiteral("%1 360").arg(QStringLiteral("Corvane Terrovan"));
    if (previewBuild)
        name += QStringLiteral(" %1 Build %2").arg(QStringLiteral("Tidal Preview")).arg(buildNumber);
    return name.toStdWString();
}

std::wstring ModelCoreServicesImpl::productDisplayName() const
{
    const KvonApplication* app = KvonApplication::Instance();
    return ProductDisplayName(ReleaseChannel::IsPreviewBuild(), app ? app->GetApplicationBuildNumber() : 0);
}

std::wstring ModelCoreServicesImpl::activeProposal() const
{
    return modelCoreModelText(&api::CoreModel::ActiveProposal);
}

api::CoreModel* ModelCoreServicesImpl::activeModel() const
{
    return modelCoreActiveModel();
}

Database* ModelCoreServicesImpl::activeDatabase() const
{
    const api::CoreModel* model = modelCoreActiveModel();
    return model ? model->Db() : nullptr;
}

std::shared_ptr<IPrimitiveScheduler> ModelCoreServicesImpl::primitiveScheduler() const
{
    const api::CoreModel* model = modelCoreActiveModel();
    return model ? model->getPrimitiveScheduler() : nullptr;
}

int64_t ModelCoreServicesImpl::modelContext() const
{
    return ModelCore::CacheManager::GenerateContext(activeDatabase());
}

Unit ModelCoreServicesImpl::unit(UnitType type) const
{
    return uiplatform::service::UIPlatform::GetUnit(type);
}

std::wstring ModelCoreServicesImpl::unitString(Unit unit, bool abbreviated) const
{
    const std::string name = uiplatform::service::UIPlatform::GetTrUnitString(unit, abbreviated);
    return QString::fromStdString(name).toStdWString();
}

StyleManager* ModelCoreServicesImpl::ActiveStyleManager()
{
    const auto* model = dynamic_cast<const KvonModel*>(modelCoreActiveModel());
    const MarrowUIWrapper* wrapper = model ? model->GetStyleUIWrapper() : nullptr;
    return wrapper ? wrapper->getStyleManager() : nullptr;
}

StyleManager* ModelCoreServicesImpl::stylePreviewManager() const
{
    return ActiveStyleManager();
}

std::shared_ptr<ContentManagement::ContentLibrary> ModelCoreServicesImpl::contentLibrary() const
{
    // The model's library is the one its styles are read from; it forwards
    // to the shared library for what the model does not carry.
    if (const StyleManager* styles = stylePreviewManager())
        return styles->styleCache().library();
    return ContentManagement::ContentManager::Instance().top();
}

std::wstring ModelCoreServicesImpl::appDataPath() const
{
    return modelCoreAppText(&KvonApplication::GetAppDataPath);
}

std::wstring ModelCoreServicesImpl::applicationVersion() const
{
    return modelCoreAppText(&KvonApplication::GetLongAppVersion);
}

std::wstring ModelCoreServicesImpl::userSaveAsPath() const
{
    return modelCoreAppText(&KvonApplication::GetUserSaveAsPath);
}

std::wstring ModelCoreServicesImpl::userDataPath() const
{
    return modelCoreAppText(&KvonApplication::GetUserDataPath);
}

std::wstring ModelCoreServicesImpl::userDataSourcePath() const
{
    const std::wstring path = modelCoreAppText(&KvonApplication::GetUserDataSourcePath);
    return path.empty() ? userDataPath() : path;
}

std::wstring ModelCoreServicesImpl::localLibraryDataPath() const
{
    return modelCoreAppText(&KvonApplication::GetLocalLibraryDataPath);
}

UnitCulture ModelCoreServicesImpl::unitCulture() const
{
    const KvonApplication* app = KvonApplication::Instance();
    return app ? app->GetUnitCulture() : UnitsManager::getUnitCulture();
}

std::shared_ptr<ParametricInstanceManager> ModelCoreServicesImpl::parametricInstanceManager()
{
    const std::thread::id thread = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(m_mutex);
    std::shared_ptr<ParametricInstanceManager>& manager = m_instanceManagers[thread];
    if (!manager) {
        // Through the virtual operations, in this order: the folders of the
        // model active now, which the manager then keeps.
        const std::wstring cacheFolder = resourceCacheFolder();
        const std::wstring dataPath = resourceDataPath();
        const std::wstring modelFolder = modelDataFolder();
        manager = std::make_shared<ParametricInstanceManager>(modelFolder, dataPath, cacheFolder);
    }
    return manager;
}

std::shared_ptr<ParametricPartCatalog::CatalogManager> ModelCoreServicesImpl::catalogManager(const std::wstring& key)
{
    const std::thread::id thread = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(m_mutex);
    std::shared_ptr<ParametricPartCatalog::CatalogManager>& manager = m_catalogManagers[thread][key];
    if (!manager) {
        const std::wstring cacheFolder = resourceCacheFolder();
        const std::wstring dataPath = resourceDataPath();
        const std::wstring modelFolder = modelDataFolder();
        manager = std::make_shared<ParametricPartCatalog::CatalogManager>(modelFolder, dataPath, cacheFolder, key);
    }
    return manager;
}

void ModelCoreServicesImpl::releaseThreadCaches()
{
    const std::thread::id thread = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_instanceManagers.erase(thread);
    const auto catalogs = m_catalogManagers.find(thread);
    if (catalogs != m_catalogManagers.end())
        catalogs->second.clear();
}

void ModelCoreServicesImpl::clearCaches()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_catalogManagers.clear();
    m_instanceManagers.clear();
}

} // namespace kvon
