#include "BookmarkReaderWriter.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QFileInfo>

namespace kvon {

namespace {

Vec3d bookmarkReadPoint(const Dom& b, const char* key, const Vec3d& fallback, const std::wstring& file)
{
    const Dom& d = b[key];
    if (!d.isObject()) {
        if (b.has(key))
            SideFile::RefuseValue(file, key, "not an object");
        return fallback;
    }
    return Vec3d(SideFile::NumberValue(d, "x", fallback.x, file), SideFile::NumberValue(d, "y", fallback.y, file),
                 SideFile::NumberValue(d, "z", fallback.z, file));
}

Dom bookmarkWritePoint(const Vec3d& v)
{
    Dom d = Dom::Object();
    d["x"] = v.x;
    d["y"] = v.y;
    d["z"] = v.z;
    return d;
}

} // namespace

std::unique_ptr<Bookmark> BookmarkReaderWriter::FromJson(const std::wstring& path, std::string* error)
{
    Dom root;
    if (error)
        error->clear();
    // A file that does not read is set aside by the reader.
    if (SideFile::ReadJson(path, SideFile::RecordCap, root) != SideFile::Status::Ok)
        return nullptr;
    const Dom& model = root["BookmarkModel"];
    if (!model.isObject()) {
        if (error)
            *error = "no bookmark in it";
        return nullptr;
    }
    if (model.has("Bookmarks")) {
        KVON_LOG(Log::Error, "The bookmarks format isn't supported anymore.");
        if (error)
            *error = "a format that is not supported anymore";
        return nullptr;
    }
    auto bookmark = FromJson(model, path);
    if (!bookmark) {
        if (error)
            *error = "no bookmark in it";
        return nullptr;
    }
    // The file's name is the id that saving and deleting go by: an "ID" of
    // its own (a copied file, or one that names another path) is not used.
    const std::string fileId = QFileInfo(QString::fromStdWString(path)).completeBaseName().toStdString();
    if (bookmark->getId() != fileId) {
        KVON_LOG(Log::Warning, "The bookmark " << QString::fromStdWString(path).toStdString() << " has the id \""
                                                << bookmark->getId() << "\"; its file name is used");
        bookmark->setId(fileId);
    }
    return bookmark;
}

std::unique_ptr<Bookmark> BookmarkReaderWriter::FromJson(const Dom& bookmarkModel, const std::wstring& file)
{
    const Dom& b = bookmarkModel["Bookmark"];
    if (!b.isObject()) {
        KVON_LOG(Log::Warning, "Failed to deserialize BookmarkModel.");
        return nullptr;
    }
    const std::string version = SideFile::TextValue(bookmarkModel, "Version", std::string(), file);
    // A missing target or up vector gives a camera that still looks
    // somewhere (down the y axis, z up), not one that looks at its own eye.
    const ViewPoint viewPoint(bookmarkReadPoint(b, "CameraPosition", Vec3d(0, 0, 0), file),
                              bookmarkReadPoint(b, "CameraTarget", Vec3d(0, 1, 0), file),
                              bookmarkReadPoint(b, "CameraUp", Vec3d(0, 0, 1), file));
    // Without a usable id the file's own name is the id, as the upgrade gives.
    std::string id = SideFile::TextValue(b, "ID", std::string(), file);
    if (id.empty() && !file.empty())
        id = QFileInfo(QString::fromStdWString(file)).completeBaseName().toStdString();
    // A bookmark without a name is listed by its id: an empty row could not
    // be told apart, nor renamed back to empty.
    const std::string name = SideFile::TextValue(b, "Name", id, file);
    auto bookmark = std::make_unique<Bookmark>(name, viewPoint, id, version);
    bookmark->setThumbnail(SideFile::TextValue(b, "PreviewImage", std::string(), file));
    bookmark->setPanorama(SideFile::BoolValue(b, "Panorama", true, file));
    bookmark->setCreationDate(SideFile::TextValue(b, "CreationDate", std::string(), file));
    return bookmark;
}

bool BookmarkReaderWriter::ToJson(const Bookmark& bookmark, const std::wstring& path)
{
    Dom b = Dom::Object();
    b["Name"] = bookmark.getName();
    b["ID"] = bookmark.getId();
    b["CameraPosition"] = bookmarkWritePoint(bookmark.getViewPoint().eye);
    b["CameraTarget"] = bookmarkWritePoint(bookmark.getViewPoint().target);
    b["CameraUp"] = bookmarkWritePoint(bookmark.getViewPoint().up);
    b["PreviewImage"] = bookmark.getThumbnail().empty() ? Dom() : Dom(bookmark.getThumbnail());
    b["Panorama"] = bookmark.isPanorama();
    b["CreationDate"] = bookmark.getCreationDate();
    Dom root;
    root["BookmarkModel"]["Version"] = BookmarkModel::CurrentVersion();
    root["BookmarkModel"]["Bookmark"] = b;
    return SideFile::WriteJson(path, root);
}

} // namespace kvon
