#pragma once

// The models on this computer: the recently used ones and every model
// database in the user's data folder, without the local copies of cloud
// models. It also passes on the application's notifications of models
// created, deleted and upgraded, and follows the user data folder, so models
// copied in or removed outside the program come and go while the list lives.

#include <Studio/CanvasUI/ModelBrowser/AModelProvider.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>

class QFileSystemWatcher;
class QTimer;

namespace kvon {

class LocalModelProvider : public AModelProvider {
public:
    LocalModelProvider();
    ~LocalModelProvider() override;

    std::string id() const override;
    void initialize() override;

    // A model N of the folder counts once N.sqlite is a readable model with
    // its N.files/ folder beside it: a model still being written does not.
    static bool IsCompleteModel(const std::wstring& path);

protected:
    void resetImpl() override;
    // Drops the folder's watches; done as the application quits.
    void stopWatching();
    // Recently used models first, then those of the user data folder.
    virtual Records collectModels() const;
    // False for a local copy of a cloud model.
    virtual bool isLocalModel(const ModelData& record) const;

private:
    void collectModelsFromFolder(const std::wstring& folder, Records& records) const;
    void onModelAdded(const std::wstring& path);
    void onModelDeleted(const std::wstring& path);
    void onModelUpgrade(const std::wstring& path);
    void watchUserDataFolder();
    // Reports what changed in the folder since it was last listed. Main thread.
    void refreshFromFolder();

    std::wstring m_folder;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    std::unique_ptr<QTimer> m_refreshTimer;
    // The folder's models as last reported; the reset task fills it.
    mutable std::mutex m_listedMutex;
    std::set<std::wstring> m_listed;
};

} // namespace kvon
