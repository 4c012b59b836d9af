#pragma once

// The core-model manager: the folders the model core works with. The
// application hands them over at start-up and reads them back; models use
// them for resources, content, assets and their local storage.
//
// Every accessor may be called from any thread.

#include <mutex>
#include <string>

namespace kvon {
namespace api {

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

private:
    mutable std::mutex m_mutex;
    std::wstring m_userDataFolder;
    std::wstring m_resourceDataFolder;
    std::wstring m_localLibraryDataFolder;
    std::wstring m_localTileCacheFolder;
    std::wstring m_modelStorageFolder;
};

} // namespace api
} // namespace kvon
