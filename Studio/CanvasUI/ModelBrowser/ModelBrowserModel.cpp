/*
 * Keeps one list of models, merged from a local provider and the registered cloud providers, and
 * signals its changes. A reset empties the list, starts the providers and ends when the last of
 * them has finished; their added, updated and removed signals lead to handlers that edit the list
 * and pass the news on. Local records are matched by uri, cloud records by group and model id.
 * Activating a document marks its model as recently used, while edits only set a flag that is
 * acted on once the home screen shows. The providers are created by the first reset and stopped
 * before they are destroyed.
 */
#include "ModelBrowserModel.h"

#include "ACloudProvider.h"
#include "LocalModelProvider.h"
#include "ModelBrowserUtils.h"
#include "SampleModelProvider.h"
#include "ServiceAvailable.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonModel.h>

#include <Oriv_Platform/Log.h>
#include <Oriv_ServiceFoundation/Service.h>

#include <algorithm>

namespace kvon {

ModelBrowserModel::ModelBrowserModel(KvonMainWindow* mainWindow)
    : m_mainWindow(mainWindow)
{
    // First targets: modelsChanged reaches its receivers before the other
    // receivers of the first signal run.
    m_ownConnections.push_back(modelsAdded.connect([this](Records) { modelsChanged.emit(true); }));
    // Through these three connections a handler needs to emit only its specific signal, and
    // modelsChanged follows. Code that changes the list without one of them, such as reset(),
    // emits modelsChanged itself.
    m_ownConnections.push_back(modelsUpdated.connect([this](Records) { modelsChanged.emit(true); }));
    m_ownConnections.push_back(modelsRemoved.connect([this](Records) { modelsChanged.emit(true); }));

    KvonApplication* app = KvonApplication::Instance();
    if (!m_mainWindow || !app)
        return;
    m_qtConnections.push_back(QObject::connect(app, &KvonApplication::DocumentBeginActivate, app,
                                               [this](KvonDocument* document) { onModelActivated(document); },
                                               Qt::DirectConnection));
    m_qtConnections.push_back(QObject::connect(
        m_mainWindow, &KvonMainWindow::ShowHomeScreenSig, m_mainWindow,
        [this](bool show) {
            if (show)
                handleLocalModelChanges();
        },
        Qt::DirectConnection));
    // Each change of connectivity leads to a full reset. It may arrive while another reset is
    // running, which reset() then cancels first.
    m_checkConnections.push_back(ServiceAvailable::Get().stateChanged.connect([this](IFeatureOpCheck*) {
        KVON_LOG(Log::Info, "Network connectivity has changed.");
        reset();
    }));
}

ModelBrowserModel::~ModelBrowserModel()
{
    // This comes before the disconnects, so receivers that saw resetStarted still get
    // resetFinished.
    if (resetInProgress())
        cancelProviderTasks();
    // The connected lambdas hold a plain pointer to this object, so they are cut before the list
    // and the providers they use are torn down.
    for (const signals::connection& connection : m_checkConnections)
        connection.disconnect(true);
    for (const QMetaObject::Connection& connection : m_qtConnections)
        QObject::disconnect(connection);
    for (const signals::connection& connection : m_providerConnections)
        connection.disconnect(true);
    for (const signals::connection& connection : m_ownConnections)
        connection.disconnect(true);
    // A provider's task may still be ending after its last report: wait for
    // it before the provider goes.
    cancelProviders();
    m_cloudProviders.clear();
    m_localProvider.reset();
}

UserModels::Records ModelBrowserModel::data() const
{
    return m_list;
}

void ModelBrowserModel::reset()
{
    if (resetInProgress())
        cancelProviderTasks();
    // The providers are made here rather than in the constructor, where the virtual calls in
    // initializeProvider() would not reach the overrides of a derived class.
    if (!m_providersInitialized)
        initializeProvider();
    m_list.clear();
    modelsChanged.emit(true);
    // This must come before the providers start: if one finished at once, onResetFinished() would
    // clear the flag first, and setting it afterwards would leave a reset that seems never to end.
    onResetStarted();
    if (m_localProvider)
        m_localProvider->reset();
    for (const std::unique_ptr<ACloudProvider>& provider : m_cloudProviders)
        provider->reset();
}

bool ModelBrowserModel::registerProvider(std::unique_ptr<ACloudProvider> provider)
{
    if (!provider)
        return false;
    if (getProviderById(provider->id())) {
        KVON_LOG(Log::Error, "Attempt to register a provider twice");
        return false;
    }
    // The provider is connected after initialize(), so a signal sent during that call is not
    // received here. No reset is started either; the provider takes part from the next reset() on.
    provider->initialize();
    connectProvider(*provider, false);
    m_cloudProviders.push_back(std::move(provider));
    return true;
}

// Searches the cloud providers only, so the local provider is not found by its id. The pointer
// stays owned by this object and holds until the destructor clears the providers.
ACloudProvider* ModelBrowserModel::getProviderById(const std::string& id) const
{
    for (const std::unique_ptr<ACloudProvider>& provider : m_cloudProviders)
        if (provider->id() == id)
            return provider.get();
    return nullptr;
}

std::shared_ptr<ModelData> ModelBrowserModel::createModelData(KvonModel* model)
{
    if (!model)
        return nullptr;
    std::shared_ptr<ModelData> record = ModelBrowserUtils::CreateLocalModelData(model->Uri().toStdWString());
    ModelBrowserUtils::TouchModelData(record);
    // The record is appended without a signal, so receivers learn of it only with the next one
    // emitted.
    m_list.push_back(record);
    return record;
}

std::unique_ptr<LocalModelProvider> ModelBrowserModel::createLocalModelProvider() const
{
    return std::make_unique<LocalModelProvider>();
}

bool ModelBrowserModel::isFendraMode() const
{
    return Service::GetFendraSupport().isTrue();
}

bool ModelBrowserModel::getPathCachedModel(const std::shared_ptr<ModelData>& record, std::wstring& path) const
{
    return ModelBrowserUtils::GetLocalModelPath(record, path);
}

void ModelBrowserModel::registerAllCloudProviders()
{
    // The providers of the user's cloud models and of the active cloud
    // project list them from the cloud service, which this build does not
    // reach; they are not part of it, so the list has no cloud models. The
    // samples ship with the program: a first start has them to show, in any
    // mode.
    registerProvider(std::make_unique<SampleModelProvider>(ModelBrowserUtils::GetImageCacheFolder()));
}

// Runs once for each provider that completes, and only the last call gets past the checks. With
// the local provider and one cloud provider, the first call finds the other unfinished and
// returns, and the second ends the reset. This needs a provider to count as finished by the time
// it emits resetCompleted.
void ModelBrowserModel::providerResetCompleted(const AModelProvider& /*provider*/)
{
    if (m_localProvider && !m_localProvider->resetFinished())
        return;
    for (const std::unique_ptr<ACloudProvider>& provider : m_cloudProviders)
        if (!provider->resetFinished())
            return;
    // Set before the signal, so a receiver of resetFinished already reads the new time.
    timestampLastUpdate = NowText();
    onResetFinished();
}

void ModelBrowserModel::initializeProvider()
{
    for (const signals::connection& connection : m_providerConnections)
        connection.disconnect(true);
    m_providerConnections.clear();
    m_localProvider = createLocalModelProvider();
    registerAllCloudProviders();
    // A derived class may return null from createLocalModelProvider(); the other uses of the local
    // provider check for that too.
    if (m_localProvider) {
        m_localProvider->initialize();
        connectProvider(*m_localProvider, true);
    }
    m_providersInitialized = true;
}

// The local flag decides by which key records are matched. Local models without model info carry
// -1 for both ids, so the cloud handlers could not tell them apart.
void ModelBrowserModel::connectProvider(AModelProvider& provider, bool local)
{
    if (local) {
        m_providerConnections.push_back(provider.dataAdded.connect([this](const Records& r) { localModelsAdded(r); }));
        m_providerConnections.push_back(
            provider.dataUpdated.connect([this](const Records& r) { localModelsUpdated(r); }));
        m_providerConnections.push_back(
            provider.dataRemoved.connect([this](const Records& r) { localModelsRemoved(r); }));
    } else {
        m_providerConnections.push_back(provider.dataAdded.connect([this](const Records& r) { cloudModelsAdded(r); }));
        m_providerConnections.push_back(
            provider.dataUpdated.connect([this](const Records& r) { cloudModelsUpdated(r); }));
        m_providerConnections.push_back(
            provider.dataRemoved.connect([this](const Records& r) { cloudModelsRemoved(r); }));
    }
    m_providerConnections.push_back(
        provider.resetCompleted.connect([this](const AModelProvider& p) { providerResetCompleted(p); }));
}

void ModelBrowserModel::onResetStarted()
{
    // The flag changes before the signal, here and in onResetFinished(), so a receiver that asks
    // for it sees the new state.
    resetInProgressFlag.store(true);
    resetStarted.emit(true);
}

void ModelBrowserModel::onResetFinished()
{
    resetInProgressFlag.store(false);
    resetFinished.emit(true);
}

void ModelBrowserModel::cancelProviders()
{
    for (const std::unique_ptr<ACloudProvider>& provider : m_cloudProviders)
        provider->cancel();
    if (m_localProvider)
        m_localProvider->cancel();
}

void ModelBrowserModel::cancelProviderTasks()
{
    KVON_LOG(Log::Info, "Cancel running providers ...");
    cancelProviders();
    // Canceled tasks may send no completion, so the reset is ended by hand. The time of the last
    // update is left as it was, since no listing was completed.
    onResetFinished();
    KVON_LOG(Log::Info, "Provider tasks canceled successfully.");
}

std::shared_ptr<ModelData> ModelBrowserModel::findByUri(const std::wstring& uri) const
{
    // Compares the text exactly, so both sides need the normalized form that CreateLocalModelData
    // gives.
    for (const std::shared_ptr<ModelData>& record : m_list)
        if (record && record->uri == uri)
            return record;
    return nullptr;
}

void ModelBrowserModel::cloudModelsAdded(const Records& records)
{
    std::wstring path;
    // A cloud model that is added alone may already be listed through its local copy. In that case
    // the cloud record takes over the uri, picture and size of the local one and replaces it, so
    // the model keeps a single entry. Larger batches are appended without this check.
    if (records.size() == 1 && records.front() && getPathCachedModel(records.front(), path)) {
        if (std::shared_ptr<ModelData> found = findData(path.c_str())) {
            if (!found->isLocal())
                return; // listed as connected or cloud already
            ModelBrowserUtils::ConnectModels(found, records.front());
            // found is a shared_ptr of its own, not a reference into the list, so the value
            // compared stays the same while remove() shifts the elements.
            m_list.erase(std::remove(m_list.begin(), m_list.end(), found), m_list.end());
        }
    }
    for (const std::shared_ptr<ModelData>& record : records)
        if (record)
            m_list.push_back(record);
    modelsAdded.emit(true, records);
}

void ModelBrowserModel::cloudModelsUpdated(const Records& records)
{
    for (const std::shared_ptr<ModelData>& record : records) {
        if (!record)
            continue;
        // The contents are overwritten in place, so whoever holds the listed record sees the new
        // values. The list keeps its order and its objects.
        if (std::shared_ptr<ModelData> found = findData(record->groupId, record->modelId))
            *found = *record;
    }
    modelsUpdated.emit(true, records);
}

void ModelBrowserModel::cloudModelsRemoved(const Records& records)
{
    Records removed;
    for (const std::shared_ptr<ModelData>& record : records) {
        if (!record)
            continue;
        std::shared_ptr<ModelData> found = findData(record->groupId, record->modelId);
        if (!found)
            continue;
        removed.push_back(found);
        // A record that is only local outlives the loss of its cloud model, unless its removalFlag
        // is set.
        if (found->isCloud() || found->isConnected() || found->removalFlag)
            m_list.erase(std::remove(m_list.begin(), m_list.end(), found), m_list.end());
    }
    modelsRemoved.emit(true, removed);
}

void ModelBrowserModel::localModelsAdded(const Records& records)
{
    for (const std::shared_ptr<ModelData>& record : records)
        if (record && !findByUri(record->uri))
            m_list.push_back(record);
    modelsAdded.emit(true, records);
}

void ModelBrowserModel::localModelsUpdated(const Records& records)
{
    for (const std::shared_ptr<ModelData>& record : records) {
        if (!record)
            continue;
        std::shared_ptr<ModelData> found = findByUri(record->uri);
        if (!found) {
            KVON_LOG(Log::Warning, L"Model not found with given data.");
        } else if (found->isLocal()) {
            *found = *record;
        } else {
            // A connected record whose local copy changed.
            found->lastUpdate = record->lastUpdate;
            found->lastUpdateUserInfo = record->lastUpdateUserInfo;
            found->size = record->size;
        }
    }
    modelsUpdated.emit(true, records);
}

void ModelBrowserModel::localModelsRemoved(const Records& records)
{
    Records removed;
    for (const std::shared_ptr<ModelData>& record : records) {
        if (!record)
            continue;
        if (std::shared_ptr<ModelData> found = findByUri(record->uri)) {
            // Receivers get the list's own record, because the provider's record for a deleted
            // file lacks size, ids and date.
            removed.push_back(found);
            m_list.erase(std::remove(m_list.begin(), m_list.end(), found), m_list.end());
        }
    }
    modelsRemoved.emit(true, removed);
}

void ModelBrowserModel::onModelActivated(KvonDocument* document)
{
    if (!document)
        return;
    KvonModel* model = document->Model();
    // The document is the context object, so Qt ends this connection when the document is
    // destroyed.
    m_qtConnections.push_back(QObject::connect(
        document, &KvonDocument::UndoCommitted, document,
        [this] {
            // Commits made while the home screen is hidden only set the flag, so any number of
            // them costs one refresh when it is shown.
            m_localChangePending = true;
            const KvonApplication* app = KvonApplication::Instance();
            const KvonMainWindow* window = app ? app->MainWindow() : nullptr;
            if (window && window->HomeScreenActive())
                handleLocalModelChanges();
        },
        Qt::DirectConnection));
    if (!model)
        return;
    std::shared_ptr<ModelData> record = getModelData(model);
    if (!record)
        return;
    // An open model has a file on this computer, so a record that was cloud only becomes a
    // connected one here. ConnectModels changes its second argument, which is the listed record.
    if (record->isCloud()) {
        ModelBrowserUtils::ConnectModels(ModelBrowserUtils::CreateLocalModelData(model->Uri().toStdWString()),
                                         record);
        ModelBrowserUtils::TouchModelData(record);
    }
    record->type = static_cast<ModelType>(record->type | RecentlyUsed);
    updateCache(record);
    modelsChanged.emit(true);
}

void ModelBrowserModel::handleLocalModelChanges()
{
    if (!m_localChangePending)
        return;
    // Cleared before the work, so showing the home screen again without a new commit does nothing.
    m_localChangePending = false;
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    KvonModel* model = document ? document->Model() : nullptr;
    if (!model)
        return;
    model->updateSizeOnDisk();
    std::shared_ptr<ModelData> record = ModelBrowserUtils::CreateLocalModelData(model->getModelUri());
    // Takes the same way as a provider's report, so a connected record keeps its cloud ids and
    // receivers get modelsUpdated.
    localModelsUpdated({record});
    updateCache(record);
}

void ModelBrowserModel::updateCache(const std::shared_ptr<ModelData>& record)
{
    if (!record || record->isLocal())
        return;
    for (const std::unique_ptr<ACloudProvider>& provider : m_cloudProviders) {
        // The first provider that accepts the record stores it, and no other cache is touched.
        // Purely local records have returned above, so the error below concerns cloud and
        // connected ones.
        if (provider->canHandleData(*record)) {
            provider->getCache().updateModels({record});
            return;
        }
    }
    KVON_LOG(Log::Error, "No provider found that can deal with given data");
}

} // namespace kvon
