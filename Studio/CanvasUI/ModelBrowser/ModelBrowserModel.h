#pragma once

// The home screen's list of models while a user session runs. It owns the
// model providers, merges what they report into one list and keeps the
// record of the model the user works on up to date; every change is told
// through the signals of UserModels. Main thread only (the reset-in-progress
// flag may be read anywhere).
//
// Providers: the local provider always; the cloud providers only where the
// cloud service offers them. This build's cloud service is offline and
// cloud-project mode is off, so the list holds local models only.

#include <Framework/ModelData/UserModels.h>

#include <signals.h>

#include <QMetaObject>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class ACloudProvider;
class AModelProvider;
class KvonDocument;
class KvonMainWindow;
class KvonModel;
class LocalModelProvider;

class ModelBrowserModel : public UserModels {
public:
    // Follows document activation, the home screen and connectivity when a
    // main window and an application exist. The list stays empty until reset.
    explicit ModelBrowserModel(KvonMainWindow* mainWindow);
    // Cancels a running reset and waits for the providers' tasks.
    ~ModelBrowserModel() override;

    Records data() const override;
    // Cancels a running reset, empties the list and resets every provider.
    void reset() override;

    // False (and the provider destroyed) when one with its id is registered.
    bool registerProvider(std::unique_ptr<ACloudProvider> provider);
    ACloudProvider* getProviderById(const std::string& id) const;

protected:
    // Appends a stamped record for an open model that the list lacks.
    std::shared_ptr<ModelData> createModelData(KvonModel* model) override;
    virtual std::unique_ptr<LocalModelProvider> createLocalModelProvider() const;
    virtual bool isFendraMode() const;
    virtual bool getPathCachedModel(const std::shared_ptr<ModelData>& record, std::wstring& path) const;
    virtual void registerAllCloudProviders();
    virtual void providerResetCompleted(const AModelProvider& provider);

    void initializeProvider();

private:
    void onResetStarted();
    void onResetFinished();
    void cancelProviderTasks();
    // Cancels every provider's task and waits for it to end.
    void cancelProviders();
    void cloudModelsAdded(const Records& records);
    void cloudModelsUpdated(const Records& records);
    void cloudModelsRemoved(const Records& records);
    void localModelsAdded(const Records& records);
    void localModelsUpdated(const Records& records);
    void localModelsRemoved(const Records& records);
    void onModelActivated(KvonDocument* document);
    void handleLocalModelChanges();
    void updateCache(const std::shared_ptr<ModelData>& record);
    std::shared_ptr<ModelData> findByUri(const std::wstring& uri) const;
    void connectProvider(AModelProvider& provider, bool local);

    std::unique_ptr<LocalModelProvider> m_localProvider;
    std::vector<std::unique_ptr<ACloudProvider>> m_cloudProviders;
    Records m_list;
    KvonMainWindow* m_mainWindow = nullptr;
    bool m_providersInitialized = false;
    bool m_localChangePending = false;
    std::vector<signals::connection> m_providerConnections;
    std::vector<signals::connection> m_checkConnections;
    std::vector<QMetaObject::Connection> m_qtConnections;
    std::vector<signals::connection> m_ownConnections; // to this list's own signals
};

} // namespace kvon
