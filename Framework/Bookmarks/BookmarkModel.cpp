#include "BookmarkModel.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkReaderWriter.h>
#include <Framework/KvonDocument.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QDateTime>
#include <QFileInfo>

namespace kvon {

BookmarkModel::BookmarkModel(KvonDocument* document) : m_document(document) {}

BookmarkModel::~BookmarkModel() = default;

const char* BookmarkModel::CurrentVersion()
{
    return "2.2";
}

std::wstring BookmarkModel::getBookmarkDir() const
{
    const std::wstring unver = m_document ? m_document->GetUnverPath() : std::wstring();
    return unver.empty() ? std::wstring() : unver + L"Bookmarks/";
}

std::wstring BookmarkModel::getFileUri(const Bookmark& bookmark) const
{
    return getBookmarkDir() + QString::fromStdString(bookmark.getId()).toStdWString() + L".json";
}

std::vector<std::wstring> BookmarkModel::listBookmarkFiles() const
{
    std::vector<std::wstring> paths;
    const std::wstring folder = getBookmarkDir();
    if (folder.empty())
        return paths;
    for (const std::wstring& name : SideFile::ListFiles(folder, L"*.json"))
        paths.push_back(File::ConcatPaths(folder, name));
    return paths;
}

// A damaged bookmark is the user's: it is set aside, never deleted.
std::unique_ptr<Bookmark> BookmarkModel::readOrSetAside(const std::wstring& path) const
{
    std::string error;
    std::unique_ptr<Bookmark> bookmark = BookmarkReaderWriter::FromJson(path, &error);
    if (!bookmark && !error.empty())
        SideFile::SetAside(path, error);
    return bookmark;
}

bool BookmarkModel::load()
{
    m_bookmarks.clear();
    for (const std::wstring& path : listBookmarkFiles())
        if (std::unique_ptr<Bookmark> bookmark = readOrSetAside(path))
            m_bookmarks.push_back(std::move(bookmark));
    return true;
}

bool BookmarkModel::upgrade()
{
    // The first bookmark that reads tells the version of them all.
    std::vector<std::pair<std::wstring, std::unique_ptr<Bookmark>>> read;
    for (const std::wstring& path : listBookmarkFiles())
        if (std::unique_ptr<Bookmark> bookmark = readOrSetAside(path))
            read.emplace_back(path, std::move(bookmark));
    if (read.empty() || read.front().second->getVersion() == CurrentVersion())
        return true;

    bool ok = true;
    for (auto& entry : read) {
        const std::wstring& path = entry.first;
        std::unique_ptr<Bookmark>& bookmark = entry.second;
        const QFileInfo info(QString::fromStdWString(path));
        QDateTime created = info.birthTime();
        if (!created.isValid())
            created = info.lastModified();
        bookmark->setThumbnail(std::string());
        bookmark->setId(info.completeBaseName().toStdString());
        bookmark->setCreationDate(created.toUTC().toString(Qt::ISODate).toStdString());
        ok = save(*bookmark) && ok;
    }
    createUndoCheckPoint("Upgrade bookmark");
    if (m_document)
        m_document->FlushUndoStack();
    return ok;
}

bool BookmarkModel::save(const Bookmark& bookmark)
{
    const QString folder = QString::fromStdWString(getBookmarkDir());
    if (folder.isEmpty()) {
        KVON_LOG(Log::Error, "Failed to create the bookmark directory: " << folder.toStdString());
        return false;
    }
    // The id names the file: one that would leave the folder is not written.
    if (!SideFile::IsSafeName(QString::fromStdString(bookmark.getId()).toStdWString())) {
        KVON_LOG(Log::Error, "A bookmark with the id \"" << bookmark.getId() << "\" is not written");
        return false;
    }
    return BookmarkReaderWriter::ToJson(bookmark, getFileUri(bookmark));
}

void BookmarkModel::createUndoCheckPoint(const char* text)
{
    if (m_document)
        m_document->UndoCheckpoint(QString::fromUtf8(text), UndoType_NoTileCache);
}

const std::vector<std::shared_ptr<Bookmark>>& BookmarkModel::bookmarks() const
{
    return m_bookmarks;
}

size_t BookmarkModel::count() const
{
    return m_bookmarks.size();
}

Bookmark* BookmarkModel::getBookmark(const std::string& id) const
{
    for (const auto& bookmark : m_bookmarks)
        if (bookmark->getId() == id)
            return bookmark.get();
    return nullptr;
}

Bookmark* BookmarkModel::getBookmarkByName(const std::string& name) const
{
    for (const auto& bookmark : m_bookmarks)
        if (bookmark->getName() == name)
            return bookmark.get();
    return nullptr;
}

} // namespace kvon
