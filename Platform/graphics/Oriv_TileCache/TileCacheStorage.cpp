#include "TileCacheStorage.h"

#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace kvon {

namespace {

const char* const kTileCacheTransactionFile = "transaction";
const char* const kTileCacheTileSuffix = ".tile";

QString tileCacheFileName(const TileCoords& t)
{
    return QStringLiteral("%1_%2_%3%4").arg(t.level).arg(t.x).arg(t.y).arg(QLatin1String(kTileCacheTileSuffix));
}

bool tileCacheParseFileName(const QString& name, TileCoords& t)
{
    if (!name.endsWith(QLatin1String(kTileCacheTileSuffix)))
        return false;
    const QStringList parts = name.left(name.size() - int(qstrlen(kTileCacheTileSuffix))).split(QLatin1Char('_'));
    if (parts.size() != 3)
        return false;
    bool ok[3] = {false, false, false};
    t = TileCoords(parts[0].toInt(&ok[0]), parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2]));
    return ok[0] && ok[1] && ok[2] && t.isValid();
}

// Tiles and the transaction id are written and read through the side-file
// layer: the cache lives in the model's folder and never leaves it. Not
// synced file by file: the cache is made again from the model, and an edit
// writes many tiles on its way to the screen.
bool tileCacheWriteFile(const QString& path, const QByteArray& data)
{
    return SideFile::WriteUnsynced(path.toStdWString(), data.toStdString());
}

// A cache entry that is no regular file (a link, a FIFO) or too large is
// removed: the cache makes it anew.
bool tileCacheReadFile(const QString& path, int64_t cap, QByteArray& data)
{
    std::string bytes;
    std::string error;
    const SideFile::Status status = SideFile::Read(path.toStdWString(), cap, bytes, &error);
    if (status == SideFile::Status::Refused) {
        KVON_LOG(Log::Warning, error);
        SideFile::Remove(path.toStdWString());
    }
    if (status != SideFile::Status::Ok)
        return false;
    data = QByteArray::fromStdString(bytes);
    return true;
}

// One layer's cache under one proposal, kept in its folder. Everything is
// read from disk on request, so two objects over the same folder (the
// storage hands out a new one per open) always agree.
class FolderTileCache : public ITileCache {
public:
    FolderTileCache(QString folder, std::wstring id, std::wstring proposal)
        : m_folder(std::move(folder)), m_id(std::move(id)), m_proposal(std::move(proposal))
    {
    }

    std::wstring id() const override { return m_id; }
    std::wstring proposal() const override { return m_proposal; }

    std::wstring transactionId() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QByteArray data;
        if (!tileCacheReadFile(path(QLatin1String(kTileCacheTransactionFile)), 4096, data))
            return {};
        return QString::fromUtf8(data).toStdWString();
    }

    void setTransactionId(const std::wstring& id) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Every commit and generation stamps every layer's cache: a stamp
        // that is already there costs a read instead of a synced write.
        const QString file = path(QLatin1String(kTileCacheTransactionFile));
        const QByteArray wanted = QString::fromStdWString(id).toUtf8();
        QByteArray stored;
        if (SideFile::IsFile(file.toStdWString()) && tileCacheReadFile(file, 4096, stored) && stored == wanted)
            return;
        if (!ensureFolder()
            || !tileCacheWriteFile(file, wanted))
            KVON_LOG(Log::Error, L"Failed to store the transaction id of tile cache " << m_id << L" in " << m_folder);
    }

    bool hasTile(const TileCoords& tile) const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return SideFile::IsFile(path(tileCacheFileName(tile)).toStdWString());
    }

    bool readTile(const TileCoords& tile, QByteArray& data) const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return tileCacheReadFile(path(tileCacheFileName(tile)), SideFile::DataCap, data);
    }

    bool writeTile(const TileCoords& tile, const QByteArray& data) override
    {
        if (!tile.isValid())
            return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        // An edit's update writes every tile of its region again, most of
        // them as they were: a tile that holds these bytes already costs a
        // read instead of a new file and a rename.
        const QString file = path(tileCacheFileName(tile));
        const QFileInfo info(file);
        QByteArray stored;
        if (info.isFile() && !info.isSymLink() && info.size() == data.size()
            && tileCacheReadFile(file, SideFile::DataCap, stored) && stored == data)
            return true;
        return ensureFolder() && tileCacheWriteFile(file, data);
    }

    void removeTile(const TileCoords& tile) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        SideFile::Remove(path(tileCacheFileName(tile)).toStdWString());
    }

    std::vector<TileCoords> tiles() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return tilesLocked();
    }

    void clear() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        SideFile::RemoveFolder(m_folder.toStdWString());
    }

    void takeOver(const ITileCache& source, const DiffRegionTest& test) override
    {
        if (&source == this)
            return;
        const std::wstring sourceId = source.transactionId();
        for (const TileCoords& tile : source.tiles()) {
            if (test && test(tile) != DiffRegion_Outside) {
                removeTile(tile);
                continue;
            }
            QByteArray data;
            if (source.readTile(tile, data))
                writeTile(tile, data);
        }
        setTransactionId(sourceId);
    }

private:
    QString path(const QString& name) const { return m_folder + QLatin1Char('/') + name; }
    bool ensureFolder() const { return SideFile::MakeFolder(m_folder.toStdWString()); }

    std::vector<TileCoords> tilesLocked() const
    {
        std::vector<TileCoords> result;
        const std::wstring pattern = L"*" + QString::fromLatin1(kTileCacheTileSuffix).toStdWString();
        for (const std::wstring& name : SideFile::ListFiles(m_folder.toStdWString(), pattern)) {
            TileCoords t;
            if (tileCacheParseFileName(QString::fromStdWString(name), t))
                result.push_back(t);
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    QString m_folder;
    std::wstring m_id;
    std::wstring m_proposal;
    mutable std::mutex m_mutex;
};

} // namespace

TileCacheStorage::TileCacheStorage(const QString& folder) : m_folder(QDir::cleanPath(folder)) {}

TileCacheStorage::~TileCacheStorage() = default;

QString TileCacheStorage::EncodeName(const std::wstring& name)
{
    // '~' stands for the empty name, so it is always escaped otherwise; '.'
    // is escaped so that "." and ".." stay names.
    if (name.empty())
        return QStringLiteral("~");
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdWString(name), QByteArray(), "~."));
}

std::unique_ptr<ITileCache> TileCacheStorage::openTileCache(const std::wstring& id, const std::wstring& proposal)
{
    if (m_folder.isEmpty())
        return nullptr;
    const QString folder = m_folder + QLatin1Char('/') + EncodeName(proposal) + QLatin1Char('/') + EncodeName(id);
    return std::make_unique<FolderTileCache>(folder, id, proposal);
}

void TileCacheStorage::clear(const wchar_t* proposal)
{
    if (m_folder.isEmpty())
        return;
    const QString folder = proposal ? m_folder + QLatin1Char('/') + EncodeName(proposal) : m_folder;
    if (!SideFile::RemoveFolder(folder.toStdWString()))
        throw std::runtime_error("Cannot remove the tile caches in " + folder.toStdString());
}

void TileCacheStorage::removeProposal(const std::wstring& proposal)
{
    try {
        clear(proposal.c_str());
    } catch (const std::exception& e) {
        KVON_LOG(Log::Warning, e.what());
    }
}

} // namespace kvon
