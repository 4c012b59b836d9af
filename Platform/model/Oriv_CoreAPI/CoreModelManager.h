#pragma once

// The core-model manager: the folders the model core works with, and the
// models that are open. The application hands the folders over at start-up
// and reads them back; models use them for resources, content, assets and
// their local storage. Models are made through the createCoreModel hook (the
// application makes its own model class there) and opened or created here.
//
// Every accessor may be called from any thread; opening and creating models
// run on the main thread in practice.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kvon {

class DatabaseUpgradeJournal;

namespace api {

class CoreModel;
struct NewModelConfig;

class CoreModelManager {
public:
    CoreModelManager();
    virtual ~CoreModelManager();
    CoreModelManager(const CoreModelManager&) = delete;
    CoreModelManager& operator=(const CoreModelManager&) = delete;

    // Folders are kept as given; callers pass them with forward slashes and
    // one trailing "/". A setter that answers false keeps the folder it had.

    // The user's own data. Refused when empty.
    virtual std::wstring getUserDataFolder() const;
    virtual bool setUserDataFolder(const std::wstring& folder);

    // The shipped resources. Refused unless it names an existing folder.
    virtual std::wstring getResourceDataFolder() const;
    virtual bool setResourceDataFolder(const std::wstring& folder);

    // The local content library. Refused unless it names an existing folder.
    virtual std::wstring getLocalLibraryDataFolder() const;
    virtual bool setLocalLibraryDataFolder(const std::wstring& folder);

    // Generated terrain and texture tiles. An empty folder switches the
    // local tile cache off.
    virtual std::wstring getLocalTileCacheFolder() const;
    virtual void setLocalTileCacheFolder(const std::wstring& folder);

    // The assets below the resource folder ("<resources>assets/"); empty
    // while no resource folder is set.
    virtual std::wstring getAssetsDataFolder() const;

    // Where local copies of cloud models are kept. Refused when empty.
    virtual std::wstring getModelStorageFolder() const;
    virtual bool setModelStorageFolder(const std::wstring& folder);

    // Makes an empty, closed model; the application's manager makes its own
    // model class. Null refuses the open.
    virtual std::shared_ptr<CoreModel> createCoreModel();

    // Validates the model, locks it, makes it through createCoreModel and
    // opens it. Records the source version in the journal when the model
    // needs an upgrade. Null when the model is invalid, locked by another
    // process, already open here, or does not open.
    std::shared_ptr<CoreModel> openCityModel(const std::wstring& dbPath,
                                             DatabaseUpgradeJournal& journal);
    // Creates the model database and files folder at `dbPath` from the
    // configuration, then opens it. Null when the path is taken or creation
    // fails.
    std::shared_ptr<CoreModel> newCityModel(const NewModelConfig& config,
                                            const std::wstring& dbPath);
    // Whether a model of that database is open through this manager.
    bool isOpenCityModel(const std::wstring& dbPath) const;
    // Calls `visit` for every open model (in no particular order), outside
    // the manager's lock.
    void getOpenCityModels(const std::function<void(const std::shared_ptr<CoreModel>&)>& visit) const;

    // Deletes the model database (with SQLite's side files) and its files
    // folder. `remote` asks to delete the cloud copy as well: there is no
    // cloud service here, so that is refused (false, nothing deleted).
    // `purge` is accepted for the callers' sake: a local model keeps nothing
    // outside its two paths. False when the model is open here or in another
    // process, when there is no database at the path, or when something
    // could not be removed.
    bool deleteCityModel(const std::wstring& dbPath, bool remote, bool purge);
    // Moves the model (database and files folder) to `targetDbPath`, whose
    // folder is made when missing. With `keepSource` the model is copied and
    // the source stays until the caller deletes it. False when the source is
    // open or locked, the target is taken, or the move fails (a partial
    // target is removed).
    bool moveCityModel(const std::wstring& dbPath, const std::wstring& targetDbPath, bool keepSource);
    // Copies the model to `targetDbPath`: the database through SQLite's
    // backup (consistent also while the source is open), then its files
    // folder without the source's lock. `flag` is kept for the callers
    // (the cloud link of a copy; local copies have none). A non-empty
    // `description` becomes the copy's description. The journal's notifier
    // hears the stages. False when the target is taken or copying fails; a
    // partial copy is removed. Any thread.
    bool copyCityModel(const std::wstring& dbPath, const std::wstring& targetDbPath, bool flag,
                       DatabaseUpgradeJournal& journal, const wchar_t* description);
    // Whether the folder (or model path) lies in the model storage folder,
    // where local copies of cloud models are kept.
    bool isCachedModel(const std::wstring& path) const;

private:
    std::shared_ptr<CoreModel> openWithJournal(const std::wstring& dbPath,
                                               DatabaseUpgradeJournal& journal);

    mutable std::mutex m_mutex;
    // Open models by absolute database path; they unregister when they go.
    std::map<std::wstring, std::weak_ptr<CoreModel>> m_openModels;
    std::wstring m_userDataFolder;
    std::wstring m_resourceDataFolder;
    std::wstring m_localLibraryDataFolder;
    std::wstring m_localTileCacheFolder;
    std::wstring m_modelStorageFolder;
};

} // namespace api
} // namespace kvon
