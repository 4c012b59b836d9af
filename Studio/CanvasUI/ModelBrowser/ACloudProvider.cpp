#include "ACloudProvider.h"

#include "ModelBrowserUtils.h"
#include "PreviewImageDownloader.h"
#include "ServiceAvailable.h"

#include <Framework/ModelData/ModelNotificationInfo.h>
#include <Framework/ModelData/NotificationManager.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>

#include <Oriv_Platform/CleanupGuard.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QDateTime>

#include <algorithm>
#include <cstdint>
#include <atomic>
#include <future>
#include <thread>
#include <limits>
#include <set>

namespace kvon {

namespace {

uint64_t cloudProviderUpdateSeconds(const std::wstring& isoText)
{
    const QDateTime time = QDateTime::fromString(QString::fromStdWString(isoText), Qt::ISODate);
    if (!time.isValid())
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint64_t>(time.toSecsSinceEpoch());
}

} // namespace

ACloudProvider::ACloudProvider(std::unique_ptr<ModelProviderCache> cache)
    : m_cache(std::move(cache))
{
    m_cache->initialize();
}

ACloudProvider::~ACloudProvider() = default;

void ACloudProvider::initialize()
{
    // The check is made here, on the main thread, not first by a reset task.
    ServiceAvailable::Get();
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return;
    if (KvonMainWindow* window = app->MainWindow())
        m_connections.push_back(window->AboutToClose.connect([this] { cancel(); }));
    NotificationManager* manager = NotificationManager::GetInstance();
    if (!manager)
        return;
    // The cloud library registers the handler of its notifications; offline
    // it registers none.
    if (NotificationHandler* handler = manager->GetHandler(NotificationHandler::CloudServiceNotifications))
        m_connections.push_back(handler->notified.connect([this](const NotificationInfo* info) {
            if (const auto* model = dynamic_cast<const ModelNotificationInfo*>(info))
                handleNotification(*model);
        }));
    m_qtConnections.push_back(QObject::connect(app, &KvonApplication::ModelDeleted, app,
                                               [this](std::wstring path) { onLocalModelDeleted(path); },
                                               Qt::DirectConnection));
}

void ACloudProvider::tryToConnectModel(const std::shared_ptr<ModelData>& record) const
{
    if (!record)
        return;
    if (std::shared_ptr<ModelData> local = getCachedModel(record))
        ModelBrowserUtils::ConnectModels(local, record);
    if (isInMRUList(record->uri))
        record->type = static_cast<ModelType>(record->type | RecentlyUsed);
}

ModelProviderCache& ACloudProvider::getCache() const
{
    return *m_cache;
}

std::wstring ACloudProvider::getChacheFileUri() const
{
    return m_cache->getCacheFileUri();
}

void ACloudProvider::tryToConnectModels(const Records& records) const
{
    for (const std::shared_ptr<ModelData>& record : records)
        tryToConnectModel(record);
}

void ACloudProvider::resetImpl()
{
    // Every reset ends in resetCompleted, also a cancelled or failed one.
    cleanup_guard completed([this] { signalResetCompleted(); });

    Records cached = m_cache->getModels();
    for (const std::shared_ptr<ModelData>& record : cached)
        disconnectModelIfNeeded(record);
    fixModelPreviews(cached);

    const bool online = serviceAvailable();
    if (!online)
        cached.erase(std::remove_if(cached.begin(), cached.end(),
                                    [](const std::shared_ptr<ModelData>& record) {
                                        return !record || record->isCloud();
                                    }),
                     cached.end());
    signalDataAdded(cached);
    if (!online || isCanceled())
        return;

    const Records service = getModelDataFromCloud();
    if (isCanceled())
        return;

    std::set<int32_t> serviceIds;
    for (const std::shared_ptr<ModelData>& record : service)
        if (record)
            serviceIds.insert(record->modelId);
    std::set<int32_t> cachedIds;
    for (const std::shared_ptr<ModelData>& record : cached)
        if (record)
            cachedIds.insert(record->modelId);

    Records removed;
    for (const std::shared_ptr<ModelData>& record : cached)
        if (record && serviceIds.count(record->modelId) == 0)
            removed.push_back(record);
    KVON_LOG(Log::Info, "Number of removed models since last start:" << removed.size());
    if (!removed.empty())
        onDataRemoved(removed);
    if (isCanceled())
        return;

    Records added;
    for (const std::shared_ptr<ModelData>& record : service)
        if (record && cachedIds.count(record->modelId) == 0)
            added.push_back(record);
    KVON_LOG(Log::Info, "Number of added models since last start:" << added.size());
    if (!added.empty())
        onDataAdded(added);
    if (isCanceled())
        return;

    Records changed;
    for (const std::shared_ptr<ModelData>& record : cached) {
        if (!record)
            continue;
        for (const std::shared_ptr<ModelData>& fresh : service) {
            if (fresh && fresh->modelId == record->modelId) {
                if (*fresh != *record)
                    changed.push_back(fresh);
                break;
            }
        }
    }
    KVON_LOG(Log::Info, "Number of changed models since last start:" << changed.size());
    if (!changed.empty())
        onDataUpdated(changed);
}

std::shared_ptr<ModelData> ACloudProvider::getCachedModel(const std::shared_ptr<ModelData>& record) const
{
    std::wstring path;
    if (!ModelBrowserUtils::GetLocalModelPath(record, path) || !File::Exists(path))
        return nullptr;
    return ModelBrowserUtils::CreateLocalModelData(path);
}

bool ACloudProvider::serviceAvailable() const
{
    return ServiceAvailable::IsTrue();
}

void ACloudProvider::updatePreviewsForCloudModels(const Records& records) const
{
    if (!serviceAvailable())
        return;
    removeOutdatedImagesFromCache(records);
    // Each work item changes its own record only.
    const auto refresh = [this](const std::shared_ptr<ModelData>& record) {
        if (!record || record->isLocal() || isCanceled())
            return;
        PreviewImageDownloader downloader(true);
        if (downloader.updateCloudImage(record, getImageFilePathCachedModel(*record)) && record->isCloud())
            record->imgPath = ModelBrowserUtils::GetCloudImageUri(record);
    };
    if (records.size() == 1) {
        refresh(records.front());
        return;
    }
    // A few workers take the records in turn; a long list starts no more
    // threads than the machine has cores.
    std::atomic<size_t> next{0};
    const auto work = [&records, &next, &refresh] {
        for (size_t index = next++; index < records.size(); index = next++)
            refresh(records[index]);
    };
    const size_t workers = std::min<size_t>(records.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::future<void>> running;
    for (size_t i = 0; i < workers; ++i)
        running.push_back(std::async(std::launch::async, work));
    for (std::future<void>& worker : running)
        worker.get();
}

void ACloudProvider::fixModelPreviews(const Records& records) const
{
    for (const std::shared_ptr<ModelData>& record : records) {
        if (!record)
            continue;
        const std::wstring uri = getPreviewImgUri(*record);
        // The URI names a file behind its "img://modelPreview" prefix.
        const std::wstring prefix = L"img://modelPreview";
        const std::wstring file = uri.compare(0, prefix.size(), prefix) == 0 ? uri.substr(prefix.size()) : uri;
        if (!uri.empty() && uri != record->imgPath && (File::Exists(uri) || File::Exists(file)))
            record->imgPath = uri;
    }
}

std::wstring ACloudProvider::getImageFilePathCachedModel(const ModelData& record) const
{
    return ModelBrowserUtils::GetCachedImagePath(std::make_shared<ModelData>(record));
}

std::wstring ACloudProvider::getPreviewImgUri(const ModelData& record) const
{
    const auto copy = std::make_shared<ModelData>(record);
    if (record.isConnected())
        return ModelBrowserUtils::GetLocalImageUri(copy);
    return ModelBrowserUtils::GetCloudImageUri(copy);
}

void ACloudProvider::removeOutdatedImagesFromCache(const Records& records) const
{
    File::ProcessEntries(
        [this, &records](const std::wstring& image) {
            for (const std::shared_ptr<ModelData>& record : records) {
                if (!record || !File::Equals(getImageFilePathCachedModel(*record), image))
                    continue;
                const int64_t modified = File::LastModifiedDateTime(image);
                if (modified >= 0 && static_cast<uint64_t>(modified) <= cloudProviderUpdateSeconds(record->lastUpdate))
                    File::Remove(image);
                break;
            }
            return true;
        },
        ModelBrowserUtils::GetImageCacheFolder(), L"*.png", 3);
}

void ACloudProvider::disconnectModelIfNeeded(const std::shared_ptr<ModelData>& record) const
{
    if (!record || !record->isConnected() || File::Exists(record->uri))
        return;
    record->type = Cloud;
    record->imgPath = getPreviewImgUri(*record);
}

void ACloudProvider::onDataAdded(const Records& records) const
{
    tryToConnectModels(records);
    updatePreviewsForCloudModels(records);
    m_cache->addModels(records);
    self().signalDataAdded(records);
}

void ACloudProvider::onDataUpdated(const Records& records) const
{
    tryToConnectModels(records);
    updatePreviewsForCloudModels(records);
    m_cache->updateModels(records);
    self().signalDataUpdated(records);
}

void ACloudProvider::onDataRemoved(const Records& records) const
{
    m_cache->removeModels(records);
    for (const std::shared_ptr<ModelData>& record : records)
        if (record)
            File::Remove(getImageFilePathCachedModel(*record));
    self().signalDataRemoved(records);
}

void ACloudProvider::onLocalModelDeleted(const std::wstring& path)
{
    std::shared_ptr<ModelData> cached;
    for (const std::shared_ptr<ModelData>& record : m_cache->getModels()) {
        if (record && record->uri == path) {
            cached = record;
            break;
        }
    }
    if (!cached)
        return;
    if (serviceAvailable()) {
        if (std::shared_ptr<ModelData> fresh = getModelDataFromCloud(*cached)) {
            const Records one{fresh};
            tryToConnectModels(one);
            updatePreviewsForCloudModels(one);
            m_cache->updateModels(one);
            signalDataUpdated(one);
            return;
        }
    }
    onDataRemoved({cached});
}

} // namespace kvon
