#pragma once

// The record of one model in the user's model list: a local model database,
// a local copy connected to a cloud model, a cloud model or a sample model.
// Shared through std::shared_ptr. Every record converts to and from a JSON
// object; the home screen's provider caches are arrays of exactly these
// objects, so the key names and value kinds here are a file format.
//
// The cloud services fill records through the public fields, so their order
// and types are fixed.

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kvon {

// Kind bits of a model record.
enum ModelType : int32_t { RecentlyUsed = 1, Local = 2, Connected = 4, Cloud = 8 };

// The user's role on a cloud model (3 is not used).
enum UserAccess : int32_t { UserAccessNone = 0, Publisher = 1, Author = 2, Reader = 4 };

struct ModelData {
    std::wstring id;   // identifier of the record; a new GUID when constructed
    std::wstring guid; // the model's GUID as its provider reports it
    std::wstring name;
    std::wstring displayName; // may be empty
    std::wstring description;
    std::wstring accountname;
    std::wstring groupname;
    std::wstring lastUpdate; // ISO 8601, local time
    Dom lastUpdateUserInfo;  // identity record of the last updater, null when none
    uint64_t size = 0;       // bytes on disk
    std::wstring uri;        // database path of a local model, address of a cloud model
    ModelType type = Local;
    std::wstring imgPath;
    int32_t modelId = -1; // cloud model number, -1 when none
    int32_t groupId = -1; // cloud group number, -1 when none
    std::wstring accountId;
    std::wstring dbVersion;
    UserAccess userAccess = UserAccessNone;
    bool isAdmin = false;
    bool downloadPending = false; // not serialised
    bool removalFlag = false;     // not serialised; set from a removal notification
    bool isSampleModel = false;
    bool LandweaveFlag = false;
    // Lock state: serialised by cloud-project records only, never copied.
    bool isLocked = false;
    std::wstring lockedTime;
    Dom lockedUserInfo; // {"QuasilId", "UserName"}, null when unset

    ModelData();
    ModelData(int32_t group, int32_t model, ModelType modelType);
    // Copies what operator= copies, the id included; the removal flag and the
    // lock fields start as in a new record.
    ModelData(const ModelData& other);
    virtual ~ModelData();

    // Copies every field but the removal flag and the lock fields, which keep
    // this record's values.
    virtual ModelData& operator=(const ModelData& other);
    // Equal in every serialised field but the id and the display name.
    virtual bool operator==(const ModelData& other) const;
    virtual bool operator!=(const ModelData& other) const;
    // Overwrites every serialised field; missing keys give the defaults
    // (numbers 0, texts empty, flags false), not those of a new record.
    virtual void fromJson(const Dom& value);
    virtual Dom toJson() const;
    // A cloud-project model.
    virtual bool isFendra() const;
    // A connected or cloud model the user may only read.
    virtual bool isReadonly() const;
    virtual bool isViewonly() const;

    // displayName when set, else name.
    std::wstring getModelName() const;
    bool isRecentlyUsed() const { return (type & RecentlyUsed) != 0; }
    bool isLocal() const { return (type & Local) != 0; }
    bool isConnected() const { return (type & Connected) != 0; }
    bool isCloud() const { return (type & Cloud) != 0; }

    std::wstring getLockedUserId() const;
    std::wstring getLockedUserName() const;
    void setLockedUserId(const std::wstring& userId);
    void setLockedUserName(const std::wstring& userName);
};

// The record of a cloud-project model: where the project service keeps it.
struct FendraModelData : public ModelData {
    // A folder of the project service; copies of a record share one chain.
    struct Folder {
        std::wstring name;
        std::wstring id;
        std::shared_ptr<Folder> parent; // null at the top of the chain
    };

    std::wstring hubId;
    std::wstring hubName;
    std::wstring projectId;
    std::wstring projectName;
    std::shared_ptr<Folder> folder;
    std::wstring itemId;
    std::wstring storageId;

    FendraModelData();
    FendraModelData(int32_t group, int32_t model, ModelType modelType);
    FendraModelData(const FendraModelData& other);
    ~FendraModelData() override;

    // From a plain record: the base fields only.
    FendraModelData& operator=(const ModelData& other) override;
    virtual FendraModelData& operator=(const FendraModelData& other);
    using ModelData::operator==;
    using ModelData::operator!=;
    // Adds the project fields and the identity of the folder chain.
    virtual bool operator==(const FendraModelData& other) const;
    virtual bool operator!=(const FendraModelData& other) const;

    // A missing or null "folder" keeps the current chain.
    void fromJson(const Dom& value) override;
    Dom toJson() const override;
    bool isFendra() const override;
    bool isReadonly() const override;
    bool isViewonly() const override;
};

} // namespace kvon
