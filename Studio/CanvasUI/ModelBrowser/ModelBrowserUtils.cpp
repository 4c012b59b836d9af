/*
 * Builds the records that describe models and derives the folders, image addresses and version
 * numbers that go with them. A record starts from the path of a database and the files beside it;
 * connecting it with a cloud record then moves the local facts into the cloud one. An id of -1
 * marks a model without readable model info, and lookups by id stop early on it. Application and
 * service settings come from their singletons, and the path functions give an empty text or false
 * when there is no application.
 */
#include "ModelBrowserUtils.h"

#include <Framework/CityDirectory.h>
#include <Framework/KvonApplication.h>
#include <Framework/ModelData/UserModels.h>

#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_ServiceFoundation/Service.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <QDateTime>
#include <QString>

#include <vector>

namespace kvon {
namespace ModelBrowserUtils {

namespace {

// Text without an offset is read as local time and text ending in Z as UTC, so stamps from either
// source can be compared as moments in time.
QDateTime modelBrowserLocalTime(const std::wstring& isoText)
{
    return QDateTime::fromString(QString::fromStdWString(isoText), Qt::ISODate).toLocalTime();
}

ServiceEnvironmentType modelBrowserEnvironment()
{
    const ServiceFoundation* foundation = ServiceFoundation::Instance(true);
    return foundation ? foundation->GetConfiguration().GetServiceEnvironmentType() : ServiceEnvironmentProd;
}

} // namespace

std::shared_ptr<ModelData> CreateLocalModelData(const std::wstring& path)
{
    auto record = std::make_shared<ModelData>();
    record->type = Local;
    record->name = File::BaseName(path);
    record->uri = File::NormalizedPathString(path, false);
    const std::wstring folder = File::AbsoluteDir(path);
    record->imgPath = GetThumbnailUri(folder, record->name);
    // A missing file still gives a record, never null, with type, name, uri and picture address.
    // The providers use this to report a deleted model, which is matched by its uri.
    if (!File::Exists(path))
        return record;

    DbVersion version;
    // Major 1, minor 2 and patch 3 become "1.2.3", the form that ParseVersion splits again. If the
    // version cannot be read, dbVersion keeps its initial value.
    if (DatabaseSchema::GetDBSchemaVersion(record->uri, version))
        record->dbVersion = std::to_wstring(version.major) + L"." + std::to_wstring(version.minor) + L"."
            + std::to_wstring(version.patch);

    std::wstring text;
    ModelInfo info;
    if (Service::Instance()->modelManager().GetModelInfo(File::ConcatPaths(folder, record->name + L".files"),
                                                         text, info)) {
        record->modelId = info.modelId;
        record->groupId = info.groupId;
        record->guid = info.guid;
    } else {
        // The -1 has to be written out, since LocalModelProvider::isLocalModel, GetLocalModelPath
        // and FindModelDataById test for it.
        record->modelId = -1;
        record->groupId = -1;
        record->guid.clear();
    }

    const CityDirectory directory(QString::fromStdWString(folder));
    const QString name = QString::fromStdWString(record->name);
    record->lastUpdate = directory.modificationDate(name).toStdWString();
    record->size = directory.sizeOnDisk(name);
    return record;
}

void TouchModelData(const std::shared_ptr<ModelData>& record)
{
    if (!record)
        return;
    record->lastUpdate = QDateTime::currentDateTime().toLocalTime().toString(Qt::ISODate).toStdWString();
    const ServiceFoundation* foundation = ServiceFoundation::Instance(true);
    if (foundation && foundation->IsLoginValid()) {
        Dom info = Dom::Object();
        FillUserInfo(info, foundation->GetQuasilInfo());
        record->lastUpdateUserInfo = info;
    } else {
        // With no valid login the user is cleared, so the new time is not credited to whoever
        // changed the model before.
        record->lastUpdateUserInfo = Dom();
    }
}

void FillUserInfo(Dom& object, const QuasilInfo& identity)
{
    // Starts from what the object already holds and replaces it at the end with the completed
    // version.
    UserInfo user(object);
    user.userId = identity.id();
    user.userName = identity.userName();
    // The text "None" stands for a name that is not set. If either name has it, neither is taken
    // over.
    if (identity.firstName() != L"None" && identity.lastName() != L"None") {
        user.firstName = identity.firstName();
        user.lastName = identity.lastName();
    }
    object = user.toJson();
}

// Changes only the cloud record, which keeps its name and ids; the local one is just read. A
// caller that lists both has to drop the local one, as cloudModelsAdded does.
void ConnectModels(const std::shared_ptr<ModelData>& local, const std::shared_ptr<ModelData>& cloud)
{
    if (!local || !cloud)
        return;
    cloud->type = Connected;
    cloud->uri = local->uri;
    cloud->imgPath = local->imgPath;
    cloud->size = local->size;
    // Time and user move together, so the name shown belongs to the change shown. With local at
    // 12:00 and cloud at 10:00 both come from the local record; on equal times the cloud's stay.
    if (modelBrowserLocalTime(local->lastUpdate) > modelBrowserLocalTime(cloud->lastUpdate)) {
        cloud->lastUpdate = local->lastUpdate;
        cloud->lastUpdateUserInfo = local->lastUpdateUserInfo;
    }
}

std::wstring GetImageCacheFolder()
{
    const KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return {};
    // Cached pictures are named by ids alone, so each environment and each user gets a separate
    // folder. For the Dev environment and an identity "u1" the result is ModelData, Dev, u1 below
    // the application's data path. An environment not named here uses ModelData directly.
    std::wstring folder = File::ConcatPaths(app->GetAppDataPath().toStdWString(), L"ModelData");
    switch (modelBrowserEnvironment()) {
    case ServiceEnvironmentDev:
        folder = File::ConcatPaths(folder, L"Dev");
        break;
    case ServiceEnvironmentStaging:
        folder = File::ConcatPaths(folder, L"Staging");
        break;
    case ServiceEnvironmentProd:
        folder = File::ConcatPaths(folder, L"Prod");
        break;
    case ServiceEnvironmentDevProd:
        folder = File::ConcatPaths(folder, L"DevProd");
        break;
    default:
        break;
    }
    const ServiceFoundation* foundation = ServiceFoundation::Instance(true);
    const std::wstring identity = foundation ? foundation->GetQuasilId() : std::wstring();
    // Nobody is signed in offline: the folder of the environment serves.
    return identity.empty() ? folder : File::ConcatPaths(folder, identity);
}

std::wstring GetCachedImagePath(const std::shared_ptr<ModelData>& record)
{
    if (!record)
        return {};
    // Group 7 and model 42 give the file name 7_42.png.
    return File::ConcatPaths(GetImageCacheFolder(), std::to_wstring(record->groupId) + L"_"
                                                        + std::to_wstring(record->modelId) + L".png");
}

std::wstring GetImageUri(const std::wstring& path)
{
    return File::ConcatPaths(L"img://modelPreview", path);
}

std::wstring GetCloudImageUri(const std::shared_ptr<ModelData>& record)
{
    if (!record || record->isLocal())
        return {};
    return GetImageUri(GetCachedImagePath(record));
}

std::wstring GetThumbnailUri(const std::wstring& folder, const std::wstring& name)
{
    const CityDirectory directory(QString::fromStdWString(folder));
    const std::wstring unver = directory.unverFolder(QString::fromStdWString(name)).toStdWString();
    // The address is formed without checking that the picture exists, so having one does not mean
    // there is a thumbnail.
    return GetImageUri(File::ConcatPaths(unver, L"Thumbnail.png"));
}

std::wstring GetLocalImageUri(const std::shared_ptr<ModelData>& record)
{
    if (record && File::Exists(record->uri))
        return GetThumbnailUri(File::AbsoluteDir(record->uri), record->name);
    KVON_LOG(Log::Warning, "Local url for given model is empty.");
    return {};
}

// True means that a path could be formed, not that a file is there. On false the caller's path is
// left unchanged.
bool GetLocalModelPath(const std::shared_ptr<ModelData>& record, std::wstring& path)
{
    if (!record || record->modelId == -1)
        return false;
    // The environment cannot change while the process runs.
    static const ServiceEnvironmentType environment = modelBrowserEnvironment();
    const KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return false;
    const std::wstring folder =
        app->GetModelStoragePath(environment, std::to_wstring(record->modelId)).toStdWString();
    path = File::EnsureExtensionName(File::ConcatPaths(folder, record->name), L"sqlite", true);
    return true;
}

std::shared_ptr<ModelData> FindModelDataById(int modelId)
{
    // Models without readable info all share -1, so a search for it would return whichever
    // happened to come first.
    if (modelId == -1)
        return nullptr;
    const KvonApplication* app = KvonApplication::Instance();
    const UserModels* models = app ? app->GetUserModels() : nullptr;
    if (!models)
        return nullptr;
    for (const std::shared_ptr<ModelData>& record : models->data())
        if (record && record->modelId == modelId)
            return record;
    return nullptr;
}

void GetLastUpdateUserNames(std::string& firstName, std::string& lastName, std::string& userId,
                            const std::shared_ptr<ModelData>& record)
{
    // A null record is treated like one without user info, so the three outputs are overwritten in
    // either case.
    const UserInfo user(record ? record->lastUpdateUserInfo : Dom());
    firstName = ToUtf8(user.firstName);
    lastName = ToUtf8(user.lastName);
    userId = ToUtf8(user.userId);
}

// "3.1.4" gives 3, 1, 4 and "3.1" gives 3, 1, 0. A text with fewer than two parts, such as "3" or
// an empty one, gives 0, 0, 0, and parts after the third are ignored.
std::tuple<int, int, int> ParseVersion(const std::wstring& text)
{
    std::vector<std::string> parts;
    StringUtils::Split(ToUtf8(text), ".", parts);
    if (parts.size() < 2)
        return {0, 0, 0};
    auto number = [&parts](size_t index) {
        return index < parts.size() ? static_cast<int>(StringUtils::String2Int(parts[index], 0)) : 0;
    };
    return {number(0), number(1), number(2)};
}

// True means the versions differ, in either direction. newer is written only then, so read it only
// after a true result. A null record counts as 0.0.0 and thus as older than the program's version.
bool CompareDbVersion(const std::shared_ptr<ModelData>& record, bool* newer)
{
    const DbVersion current = DatabaseSchema::CurrentVersion();
    const std::tuple<int, int, int> own = ParseVersion(record ? record->dbVersion : std::wstring());
    const std::tuple<int, int, int> app{current.major, current.minor, current.patch};
    if (own == app)
        return false;
    // Tuples compare number by number from the left, so 2.10.0 is newer than 2.9.5, which a
    // comparison of the texts would get wrong.
    if (newer)
        *newer = own > app;
    return true;
}

} // namespace ModelBrowserUtils
} // namespace kvon
