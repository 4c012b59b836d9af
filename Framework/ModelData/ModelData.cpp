#include "ModelData.h"

#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon {

namespace {

// Keys of the record's JSON form (the provider caches are made of them).
constexpr const char* kModelDataKeyId = "id";
constexpr const char* kModelDataKeyGuid = "guid";
constexpr const char* kModelDataKeyName = "name";
constexpr const char* kModelDataKeyDisplayName = "displayName";
constexpr const char* kModelDataKeyDescription = "description";
constexpr const char* kModelDataKeyAccountName = "accountname";
constexpr const char* kModelDataKeyGroupName = "groupname";
constexpr const char* kModelDataKeyLastUpdate = "lastUpdate";
constexpr const char* kModelDataKeyLastUpdateUserInfo = "lastUpdateUserInfo";
constexpr const char* kModelDataKeySize = "size";
constexpr const char* kModelDataKeyUri = "uri";
constexpr const char* kModelDataKeyType = "type";
constexpr const char* kModelDataKeyImgPath = "imgPath";
constexpr const char* kModelDataKeyModelId = "modelId";
constexpr const char* kModelDataKeyGroupId = "groupId";
constexpr const char* kModelDataKeyAccountId = "accountId";
constexpr const char* kModelDataKeyDbVersion = "dbVersion";
constexpr const char* kModelDataKeyUserAccess = "userAccess";
constexpr const char* kModelDataKeyIsAdmin = "isAdmin";
constexpr const char* kModelDataKeyIsSampleModel = "isSampleModel";
constexpr const char* kModelDataKeyLandweaveFlag = "LandweaveFlag";
constexpr const char* kModelDataKeyHubId = "hubId";
constexpr const char* kModelDataKeyHubName = "hubName";
constexpr const char* kModelDataKeyProjectId = "projectId";
constexpr const char* kModelDataKeyProjectName = "projectName";
constexpr const char* kModelDataKeyItemId = "itemId";
constexpr const char* kModelDataKeyStorageId = "storageId";
constexpr const char* kModelDataKeyIsLocked = "isLocked";
constexpr const char* kModelDataKeyLockedTime = "lockedTime";
constexpr const char* kModelDataKeyLockedUserInfo = "lockedUserInfo";
constexpr const char* kModelDataKeyFolder = "folder";
constexpr const char* kModelDataKeyFolderId = "folderId";
constexpr const char* kModelDataKeyFolderName = "folderName";
constexpr const char* kModelDataKeyParentFolder = "parentFolder";
constexpr const char* kModelDataKeyQuasilId = "QuasilId";
constexpr const char* kModelDataKeyUserName = "UserName";

std::wstring modelDataText(const Dom& value, const char* key)
{
    return Utf8ToW(value[key].asString());
}

const char* modelDataAccessText(UserAccess access)
{
    switch (access) {
    case Publisher:
        return "Publisher";
    case Author:
        return "Author";
    case Reader:
        return "Reader";
    default:
        return "";
    }
}

UserAccess modelDataAccessOf(const std::string& text)
{
    if (text == "Author")
        return Author;
    if (text == "Publisher")
        return Publisher;
    if (text == "Reader")
        return Reader;
    return UserAccessNone;
}

Dom modelDataFolderJson(const FendraModelData::Folder& folder)
{
    Dom value = Dom::Object();
    value[kModelDataKeyFolderId] = ToUtf8(folder.id);
    value[kModelDataKeyFolderName] = ToUtf8(folder.name);
    if (folder.parent)
        value[kModelDataKeyParentFolder] = modelDataFolderJson(*folder.parent);
    return value;
}

std::shared_ptr<FendraModelData::Folder> modelDataFolderOf(const Dom& value)
{
    auto folder = std::make_shared<FendraModelData::Folder>();
    folder->id = modelDataText(value, kModelDataKeyFolderId);
    folder->name = modelDataText(value, kModelDataKeyFolderName);
    const Dom& parent = value[kModelDataKeyParentFolder];
    if (!parent.isNull())
        folder->parent = modelDataFolderOf(parent);
    return folder;
}

std::wstring modelDataLockText(const Dom& info, const char* key)
{
    if (!info.isObject() || !info.has(key))
        return {};
    return Utf8ToW(info[key].asString());
}

} // namespace

// ---------------------------------------------------------------------------
// ModelData

ModelData::ModelData()
    : id(StringUtils::CreateGuid())
{
}

ModelData::ModelData(int32_t group, int32_t model, ModelType modelType)
    : ModelData()
{
    type = modelType;
    modelId = model;
    groupId = group;
}

ModelData::ModelData(const ModelData& other)
{
    // Fields not copied (removal flag, lock state) start as in a new record.
    ModelData::operator=(other);
}

ModelData::~ModelData() = default;

ModelData& ModelData::operator=(const ModelData& other)
{
    if (this == &other)
        return *this;
    id = other.id;
    guid = other.guid;
    name = other.name;
    displayName = other.displayName;
    description = other.description;
    accountname = other.accountname;
    groupname = other.groupname;
    lastUpdate = other.lastUpdate;
    lastUpdateUserInfo = other.lastUpdateUserInfo;
    size = other.size;
    uri = other.uri;
    type = other.type;
    imgPath = other.imgPath;
    modelId = other.modelId;
    groupId = other.groupId;
    accountId = other.accountId;
    dbVersion = other.dbVersion;
    userAccess = other.userAccess;
    isAdmin = other.isAdmin;
    downloadPending = other.downloadPending;
    isSampleModel = other.isSampleModel;
    LandweaveFlag = other.LandweaveFlag;
    return *this;
}

bool ModelData::operator==(const ModelData& other) const
{
    if (this == &other)
        return true;
    return guid == other.guid && name == other.name && description == other.description
        && accountname == other.accountname && groupname == other.groupname && lastUpdate == other.lastUpdate
        && lastUpdateUserInfo == other.lastUpdateUserInfo && size == other.size && uri == other.uri
        && type == other.type && imgPath == other.imgPath && modelId == other.modelId
        && groupId == other.groupId && accountId == other.accountId && dbVersion == other.dbVersion
        && userAccess == other.userAccess && isAdmin == other.isAdmin && isSampleModel == other.isSampleModel
        && LandweaveFlag == other.LandweaveFlag;
}

bool ModelData::operator!=(const ModelData& other) const
{
    return !(*this == other);
}

void ModelData::fromJson(const Dom& value)
{
    id = modelDataText(value, kModelDataKeyId);
    guid = modelDataText(value, kModelDataKeyGuid);
    name = modelDataText(value, kModelDataKeyName);
    displayName = modelDataText(value, kModelDataKeyDisplayName);
    description = modelDataText(value, kModelDataKeyDescription);
    accountname = modelDataText(value, kModelDataKeyAccountName);
    groupname = modelDataText(value, kModelDataKeyGroupName);
    lastUpdate = modelDataText(value, kModelDataKeyLastUpdate);
    lastUpdateUserInfo = value[kModelDataKeyLastUpdateUserInfo];
    size = static_cast<uint64_t>(value[kModelDataKeySize].asInt(0));
    uri = modelDataText(value, kModelDataKeyUri);
    type = static_cast<ModelType>(static_cast<int32_t>(value[kModelDataKeyType].asInt(0)));
    imgPath = modelDataText(value, kModelDataKeyImgPath);
    modelId = static_cast<int32_t>(value[kModelDataKeyModelId].asInt(0));
    groupId = static_cast<int32_t>(value[kModelDataKeyGroupId].asInt(0));
    accountId = modelDataText(value, kModelDataKeyAccountId);
    dbVersion = modelDataText(value, kModelDataKeyDbVersion);
    userAccess = modelDataAccessOf(value[kModelDataKeyUserAccess].asString());
    isAdmin = value[kModelDataKeyIsAdmin].asBool(false);
    isSampleModel = value[kModelDataKeyIsSampleModel].asBool(false);
    LandweaveFlag = value[kModelDataKeyLandweaveFlag].asBool(false);
}

Dom ModelData::toJson() const
{
    Dom value = Dom::Object();
    value[kModelDataKeyId] = ToUtf8(id);
    value[kModelDataKeyGuid] = ToUtf8(guid);
    value[kModelDataKeyName] = ToUtf8(name);
    value[kModelDataKeyDisplayName] = ToUtf8(displayName);
    value[kModelDataKeyDescription] = ToUtf8(description);
    value[kModelDataKeyAccountName] = ToUtf8(accountname);
    value[kModelDataKeyGroupName] = ToUtf8(groupname);
    value[kModelDataKeyLastUpdate] = ToUtf8(lastUpdate);
    value[kModelDataKeyLastUpdateUserInfo] = lastUpdateUserInfo;
    // Sizes stay below 2^63 in practice; the Dom keeps them as integers.
    value[kModelDataKeySize] = static_cast<unsigned long long>(size);
    value[kModelDataKeyUri] = ToUtf8(uri);
    value[kModelDataKeyType] = static_cast<int>(type);
    value[kModelDataKeyImgPath] = ToUtf8(imgPath);
    value[kModelDataKeyModelId] = static_cast<int>(modelId);
    value[kModelDataKeyGroupId] = static_cast<int>(groupId);
    value[kModelDataKeyAccountId] = ToUtf8(accountId);
    value[kModelDataKeyDbVersion] = ToUtf8(dbVersion);
    value[kModelDataKeyUserAccess] = modelDataAccessText(userAccess);
    value[kModelDataKeyIsAdmin] = isAdmin;
    value[kModelDataKeyIsSampleModel] = isSampleModel;
    value[kModelDataKeyLandweaveFlag] = LandweaveFlag;
    return value;
}

bool ModelData::isFendra() const
{
    return false;
}

bool ModelData::isReadonly() const
{
    return (type & (Connected | Cloud)) != 0 && userAccess == Reader;
}

bool ModelData::isViewonly() const
{
    return false;
}

std::wstring ModelData::getModelName() const
{
    return displayName.empty() ? name : displayName;
}

std::wstring ModelData::getLockedUserId() const
{
    return modelDataLockText(lockedUserInfo, kModelDataKeyQuasilId);
}

std::wstring ModelData::getLockedUserName() const
{
    return modelDataLockText(lockedUserInfo, kModelDataKeyUserName);
}

void ModelData::setLockedUserId(const std::wstring& userId)
{
    lockedUserInfo.toObject();
    lockedUserInfo[kModelDataKeyQuasilId] = ToUtf8(userId);
}

void ModelData::setLockedUserName(const std::wstring& userName)
{
    lockedUserInfo.toObject();
    lockedUserInfo[kModelDataKeyUserName] = ToUtf8(userName);
}

// ---------------------------------------------------------------------------
// FendraModelData

FendraModelData::FendraModelData() = default;

FendraModelData::FendraModelData(int32_t group, int32_t model, ModelType modelType)
    : ModelData(group, model, modelType)
{
}

FendraModelData::FendraModelData(const FendraModelData& other)
    : ModelData()
{
    FendraModelData::operator=(other);
}

FendraModelData::~FendraModelData() = default;

FendraModelData& FendraModelData::operator=(const ModelData& other)
{
    ModelData::operator=(other);
    return *this;
}

FendraModelData& FendraModelData::operator=(const FendraModelData& other)
{
    if (this == &other)
        return *this;
    ModelData::operator=(other);
    hubId = other.hubId;
    hubName = other.hubName;
    projectId = other.projectId;
    projectName = other.projectName;
    folder = other.folder; // shared, not copied
    itemId = other.itemId;
    storageId = other.storageId;
    return *this;
}

bool FendraModelData::operator==(const FendraModelData& other) const
{
    return ModelData::operator==(other) && hubId == other.hubId && hubName == other.hubName
        && projectId == other.projectId && projectName == other.projectName && folder == other.folder
        && itemId == other.itemId && storageId == other.storageId;
}

bool FendraModelData::operator!=(const FendraModelData& other) const
{
    return !(*this == other);
}

void FendraModelData::fromJson(const Dom& value)
{
    ModelData::fromJson(value);
    hubId = modelDataText(value, kModelDataKeyHubId);
    hubName = modelDataText(value, kModelDataKeyHubName);
    projectId = modelDataText(value, kModelDataKeyProjectId);
    projectName = modelDataText(value, kModelDataKeyProjectName);
    itemId = modelDataText(value, kModelDataKeyItemId);
    storageId = modelDataText(value, kModelDataKeyStorageId);
    lockedTime = modelDataText(value, kModelDataKeyLockedTime);
    isLocked = value[kModelDataKeyIsLocked].asBool(false);
    lockedUserInfo = value[kModelDataKeyLockedUserInfo];
    const Dom& chain = value[kModelDataKeyFolder];
    if (!chain.isNull())
        folder = modelDataFolderOf(chain);
}

Dom FendraModelData::toJson() const
{
    Dom value = ModelData::toJson();
    value[kModelDataKeyHubId] = ToUtf8(hubId);
    value[kModelDataKeyHubName] = ToUtf8(hubName);
    value[kModelDataKeyProjectId] = ToUtf8(projectId);
    value[kModelDataKeyProjectName] = ToUtf8(projectName);
    value[kModelDataKeyItemId] = ToUtf8(itemId);
    value[kModelDataKeyStorageId] = ToUtf8(storageId);
    value[kModelDataKeyIsLocked] = isLocked;
    value[kModelDataKeyLockedTime] = ToUtf8(lockedTime);
    value[kModelDataKeyLockedUserInfo] = lockedUserInfo;
    if (folder)
        value[kModelDataKeyFolder] = modelDataFolderJson(*folder);
    return value;
}

bool FendraModelData::isFendra() const
{
    return (type & Local) == 0 && !itemId.empty();
}

bool FendraModelData::isReadonly() const
{
    return isSampleModel;
}

bool FendraModelData::isViewonly() const
{
    return (type & (Connected | Cloud)) != 0 && userAccess > Author;
}

} // namespace kvon
