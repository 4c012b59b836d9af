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

// The signed-in user's access, copied into each request. Empty offline.
struct AccessInfo {
    std::wstring token;
};

// Failure of a listing call.
class ServiceException : public std::runtime_error {
public:
    explicit ServiceException(const std::wstring& message);
    const std::wstring& message() const { return m_message; }

private:
    std::wstring m_message;
};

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
