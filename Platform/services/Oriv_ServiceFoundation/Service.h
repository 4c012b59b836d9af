#pragma once

// The cloud service API (models, groups, sample models) as far as the
// application calls it. Like the foundation it is offline here: there is no
// cloud account and no network, so there are no cloud models, no local copy
// is linked to one, cloud-project mode is off and every query fails
// plainly. Nothing is faked. The sample models are the exception: they
// ship with the program and are listed from its folder.

#include <Oriv_Application/IFeatureOpCheck.h>
#include <Oriv_Json/Dom.h>

#include <QDateTime>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kvon {

// The signed-in user's access, copied into each request: the service host,
// the account and the group a request is for. Empty offline.
struct AccessInfo {
    std::wstring token;
    std::wstring serviceHost;
    std::wstring accountId;
    int32_t groupId = -1;

    void SetServiceHost(const std::wstring& host) { serviceHost = host; }
    void SetAccountId(const std::wstring& id) { accountId = id; }
    void SetGroupId(int32_t id) { groupId = id; }
    // Whether a group was chosen; the default record has none.
    bool IsGroupValid() const { return groupId >= 0; }
};

// Failure of a service call: the service's error code and its message.
class ServiceException : public std::runtime_error {
public:
    // The code of a call this build cannot make: there is no cloud service.
    static constexpr int NotAvailable = -1;

    explicit ServiceException(const std::wstring& message);
    ServiceException(int code, const std::wstring& message);
    const std::wstring& message() const { return m_message; }
    int errorCode() const { return m_code; }

private:
    int m_code = NotAvailable;
    std::wstring m_message;
};

// Where a model lives in the cloud project service: hub, project and folder,
// and the project's and folder's names as the user picked them.
struct FendraInfo {
    std::wstring hubId;
    std::wstring projectId;
    std::wstring folderId;
    std::wstring projectName;
    std::wstring folderName;

    bool hasLocation() const { return !hubId.empty() && !projectId.empty() && !folderId.empty(); }
};

// What the signed-in user may do in a project folder.
enum FendraPermission : int { FendraPermissionView = 1, FendraPermissionCreate = 2 };

// The service's description of one cloud model.
struct ModelInfo {
    int32_t modelId = -1;
    int32_t groupId = -1;
    std::wstring name;
    std::wstring description;
    std::wstring accountId;
    std::wstring accountName;
    std::wstring groupName;
    std::wstring guid;
    std::wstring uri;
    uint64_t size = 0;
    QDateTime lastUpdate;
    std::wstring dbVersion;
    FendraInfo fendra;

    void SetGroupId(int32_t id) { groupId = id; }
    void SetModelName(const std::wstring& text) { name = text; }
    void SetModelDescription(const std::wstring& text) { description = text; }
    void SetFendraInfo(const FendraInfo& info) { fendra = info; }
    // The access a request about this model goes with: the signed-in
    // user's (empty offline) for the model's group.
    AccessInfo GetAccessInfo() const;
};

// A user record as the service writes it into model metadata.
class UserInfo {
public:
    UserInfo() = default;
    explicit UserInfo(const Dom& value);

    std::wstring userId;
    std::wstring userName;
    std::wstring firstName;
    std::wstring lastName;

    // An object with "userId", "userName", "firstName" and "lastName".
    Dom toJson() const;
};

class ModelManager {
public:
    // Whether the files folder of a local model belongs to a cloud model,
    // with its description. Offline no local model is linked: false.
    bool GetModelInfo(const std::wstring& filesFolder, std::wstring& text, ModelInfo& info) const;
    // Cuts the link of a local copy to its cloud model. Offline there is
    // no link to cut: logs so and returns false.
    bool DisconnectModel(const std::wstring& uri);
    // Creates the cloud model of the record in the access's group or
    // project folder and fills in its model id. Offline there is no service
    // to create it: throws ServiceException with code NotAvailable and
    // leaves the record as it was.
    void CreateModel(const AccessInfo& access, ModelInfo& info);
    // The local folder of a cloud model's copy; empty when there is none,
    // which offline is always.
    std::wstring GetLocalModelFolder(int32_t modelId) const;
};

// Whether the signed-in account may use the cloud project service. Offline
// nobody is signed in: false.
class FendraAccess {
public:
    static bool IsTrue();
};

// The cloud project service's folders.
class FendraDataManager {
public:
    // Whether the signed-in user has `permission` on the project's folder.
    // Offline there is no project service: false.
    static bool CheckFolderPermission(const std::wstring& projectId, const std::wstring& folderId,
                                      FendraPermission permission);
};

// Whether cloud-project mode is on. Offline it is off (the check fails) and
// never changes.
class FendraSupportCheck : public IFeatureOpCheck {
public:
    FendraSupportCheck();
};

class GroupManager;

class Service {
public:
    // The process's service, made on first use. Any thread.
    static Service* Instance();
    // The cloud-project support check of the process.
    static IFeatureOpCheck& GetFendraSupport();

    AccessInfo accessInfo() const;
    ModelManager& modelManager();
    GroupManager& groupManager();

    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

private:
    Service();
    ~Service();

    ModelManager m_modelManager;
    std::unique_ptr<GroupManager> m_groupManager;
};

namespace nuvex {

// Lists the sample models that the service offers to every user. They ship
// with the program, so the list needs no network: the models of the
// folder's "Catalogue.json" (an array of objects with "modelId", "name",
// "guid" and "description") whose "<name>.sqlite" is in the folder. Each
// description's uri is that model file, where a copy is made from.
class OpListSampleModels {
public:
    void Initialize(const AccessInfo& access, bool synchronous, const std::wstring& version);
    // True with the list; true and empty when the folder has no catalogue;
    // false when the catalogue cannot be read.
    bool Execute();
    const std::vector<ModelInfo>& result() const { return m_result; }

    // The folder of the samples: "SampleModels" in the program's folder
    // unless set (a test's own folder). Main thread, before any listing.
    static std::wstring Folder();
    static void SetFolder(const std::wstring& folder);

private:
    std::vector<ModelInfo> m_result;
};

} // namespace nuvex

} // namespace kvon
