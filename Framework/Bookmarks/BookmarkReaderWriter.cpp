#include "BookmarkReaderWriter.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>

namespace kvon {

namespace {

Vec3d bookmarkReadPoint(const Dom& d)
{
    return Vec3d(d["x"].asDouble(), d["y"].asDouble(), d["z"].asDouble());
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

std::unique_ptr<Bookmark> BookmarkReaderWriter::FromJson(const std::wstring& path)
{
    Dom root;
    if (!DomReaderJson::FromFilename(path, root))
        return nullptr;
    const Dom& model = root["BookmarkModel"];
    if (!model.isObject())
        return nullptr;
    if (model.has("Bookmarks")) {
        KVON_LOG(Log::Error, "The bookmarks format isn't supported anymore.");
        return nullptr;
    }
    return FromJson(model);
}

std::unique_ptr<Bookmark> BookmarkReaderWriter::FromJson(const Dom& bookmarkModel)
{
    const std::string version = bookmarkModel["Version"].asString();
    const Dom& b = bookmarkModel["Bookmark"];
    if (b.isNull()) {
        KVON_LOG(Log::Warning, "Failed to deserialize BookmarkModel.");
        return nullptr;
    }
    const ViewPoint viewPoint(bookmarkReadPoint(b["CameraPosition"]), bookmarkReadPoint(b["CameraTarget"]),
                              bookmarkReadPoint(b["CameraUp"]));
    auto bookmark = std::make_unique<Bookmark>(b["Name"].asString(), viewPoint, b["ID"].asString(), version);
    bookmark->setThumbnail(b["PreviewImage"].asString());
    bookmark->setPanorama(b["Panorama"].asBool(true));
    bookmark->setCreationDate(b["CreationDate"].asString());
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
    return DomWriterJson::ToFilename(path, root);
}

} // namespace kvon
