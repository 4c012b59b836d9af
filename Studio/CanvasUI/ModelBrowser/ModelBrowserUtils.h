#pragma once

// Functions shared by the home screen's model list, its providers and its
// widgets: records from model files, the update stamp, connecting a cloud
// record to its local copy, the folders and URIs of preview images.

#include <Framework/ModelData/ModelData.h>

#include <memory>
#include <string>
#include <tuple>

namespace kvon {

struct QuasilInfo;

namespace ModelBrowserUtils {

// A local record (type exactly Local) for a model database: name, normalised
// path and thumbnail; when the file exists also its schema version, cloud
// link (model and group id -1 without one), modification date and size.
std::shared_ptr<ModelData> CreateLocalModelData(const std::wstring& path);
// lastUpdate now; lastUpdateUserInfo the signed-in user, null without one.
void TouchModelData(const std::shared_ptr<ModelData>& record);
// Writes the identity's id and user name (and its names, unless either is
// "None") into the user record `object`.
void FillUserInfo(Dom& object, const QuasilInfo& identity);
// The cloud record becomes exactly Connected and takes the local copy's
// path, image and size, and its update stamp when that is newer.
void ConnectModels(const std::shared_ptr<ModelData>& local, const std::shared_ptr<ModelData>& cloud);

// <app data>/ModelData/<environment>/<signed-in id>: cached previews and the
// providers' caches. Empty without an application object.
std::wstring GetImageCacheFolder();
// The cached preview of a cloud record: "<groupId>_<modelId>.png" there.
std::wstring GetCachedImagePath(const std::shared_ptr<ModelData>& record);
// "img://modelPreview/" joined with the path.
std::wstring GetImageUri(const std::wstring& path);
// Empty for a local record, else the URI of its cached preview.
std::wstring GetCloudImageUri(const std::shared_ptr<ModelData>& record);
// The URI of the thumbnail of model `name` in `folder`.
std::wstring GetThumbnailUri(const std::wstring& folder, const std::wstring& name);
// The thumbnail URI when the record's file exists, else empty (logged).
std::wstring GetLocalImageUri(const std::shared_ptr<ModelData>& record);
// Where the local copy of a cloud model lives; false for a record without
// model id (path untouched) or without an application object.
bool GetLocalModelPath(const std::shared_ptr<ModelData>& record, std::wstring& path);
// The first record of the application's list with this model id.
std::shared_ptr<ModelData> FindModelDataById(int modelId);
// Names and id of the last updater, UTF-8; empty when none.
void GetLastUpdateUserNames(std::string& firstName, std::string& lastName, std::string& userId,
                            const std::shared_ptr<ModelData>& record);
// "a.b[.c...]" as (a, b, c); fewer than two parts give (0, 0, 0).
std::tuple<int, int, int> ParseVersion(const std::wstring& text);
// False when the record's schema version is the application's. Otherwise
// true, and `newer` (when given) tells whether the record's is the higher.
bool CompareDbVersion(const std::shared_ptr<ModelData>& record, bool* newer);

} // namespace ModelBrowserUtils
} // namespace kvon
