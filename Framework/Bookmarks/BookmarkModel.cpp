#include "BookmarkModel.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkReaderWriter.h>
#include <Framework/KvonDocument.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Platform/Log.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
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
    const QDir dir(QString::fromStdWString(folder));
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::CaseSensitive, QDir::Name))
        paths.push_back(dir.filePath(name).toStdWString());
    return paths;
}

bool BookmarkModel::load()
{
    m_bookmarks.clear();
    for (const std::wstring& path : listBookmarkFiles()) {
        std::unique_ptr<Bookmark> bookmark = BookmarkReaderWriter::FromJson(path);
        if (bookmark) {
            m_bookmarks.push_back(std::move(bookmark));
            continue;
        }
        KVON_LOG(Log::Error, "Corrupted bookmark found. It will be deleted.");
        QFile::remove(QString::fromStdWString(path));
    }
    return true;
}

bool BookmarkModel::upgrade()
{
    const std::vector<std::wstring> paths = listBookmarkFiles();
    if (paths.empty())
        return true;
    const std::unique_ptr<Bookmark> first = BookmarkReaderWriter::FromJson(paths.front());
    if (!first) {
        KVON_LOG(Log::Error, "Upgrade of bookmarks has failed.");
        return false;
    }
    if (first->getVersion() == CurrentVersion())
        return true;

    bool ok = true;
    for (const std::wstring& path : paths) {
        std::unique_ptr<Bookmark> bookmark = BookmarkReaderWriter::FromJson(path);
        if (!bookmark) {
            ok = false;
            continue;
        }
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
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        KVON_LOG(Log::Error, "Failed to create the bookmark directory: " << folder.toStdString());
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
