#include "LocalModelProvider.h"

#include "ModelBrowserUtils.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace kvon {

LocalModelProvider::LocalModelProvider() = default;

LocalModelProvider::~LocalModelProvider() = default;

std::string LocalModelProvider::id() const
{
    return "LocalModelProvider";
}

void LocalModelProvider::initialize()
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return;
    m_qtConnections.push_back(QObject::connect(app, &KvonApplication::ModelCreated, app,
                                               [this](std::wstring path) { onModelAdded(path); },
                                               Qt::DirectConnection));
    m_qtConnections.push_back(QObject::connect(app, &KvonApplication::ModelDeleted, app,
                                               [this](std::wstring path) { onModelDeleted(path); },
                                               Qt::DirectConnection));
    m_qtConnections.push_back(QObject::connect(
        app, &KvonApplication::ModelUpgraded, app,
        [this](KvonModel* model) {
            if (model)
                onModelUpgrade(model->getModelUri());
        },
        Qt::DirectConnection));
}

void LocalModelProvider::resetImpl()
{
    Records records = collectModels();
    if (isCanceled())
        return;
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [this](const std::shared_ptr<ModelData>& record) {
                                     return !record || !isLocalModel(*record);
                                 }),
                  records.end());
    signalDataAdded(records);
    signalResetCompleted();
}

AModelProvider::Records LocalModelProvider::collectModels() const
{
    Records records;
    getMRUModels(records);
    if (const KvonApplication* app = KvonApplication::Instance())
        collectModelsFromFolder(app->GetUserDataPath().toStdWString(), records);
    return records;
}

bool LocalModelProvider::isLocalModel(const ModelData& record) const
{
    if (record.modelId == -1)
        return true;
    // The environment and its folder are fixed for the process.
    static std::once_flag once;
    static std::wstring cloudFolder;
    std::call_once(once, [] {
        const ServiceFoundation* foundation = ServiceFoundation::Instance(true);
        const ServiceEnvironmentType environment =
            foundation ? foundation->GetConfiguration().GetServiceEnvironmentType() : ServiceEnvironmentProd;
        if (const KvonApplication* app = KvonApplication::Instance())
            cloudFolder = app->GetCloudModelEnvPath(environment).toStdWString();
    });
    return cloudFolder.empty() || !File::IsRootFolderOf(cloudFolder, record.uri);
}

void LocalModelProvider::collectModelsFromFolder(const std::wstring& folder, Records& records) const
{
    std::set<std::wstring> known;
    for (const std::shared_ptr<ModelData>& record : records)
        if (record)
            known.insert(record->uri);
    File::ProcessEntries(
        [&](const std::wstring& entry) {
            const std::wstring path = File::NormalizedPathString(File::ConcatPaths(folder, entry), false);
            if (isCanceled())
                return true;
            if (known.insert(path).second)
                records.push_back(ModelBrowserUtils::CreateLocalModelData(path));
            return true;
        },
        folder, L"*.sqlite", 2);
}

void LocalModelProvider::onModelAdded(const std::wstring& path)
{
    std::shared_ptr<ModelData> record = ModelBrowserUtils::CreateLocalModelData(path);
    ModelBrowserUtils::TouchModelData(record);
    record->type = static_cast<ModelType>(record->type | RecentlyUsed);
    signalDataAdded({record});
}

void LocalModelProvider::onModelDeleted(const std::wstring& path)
{
    signalDataRemoved({ModelBrowserUtils::CreateLocalModelData(path)});
}

void LocalModelProvider::onModelUpgrade(const std::wstring& path)
{
    std::shared_ptr<ModelData> record = ModelBrowserUtils::CreateLocalModelData(path);
    if (!record)
        return;
    ModelBrowserUtils::TouchModelData(record);
    record->type = static_cast<ModelType>(record->type | RecentlyUsed);
    signalDataUpdated({record});
}

} // namespace kvon
