#include <Oriv_FeatureStore/DbPool.h>

#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include <sys/stat.h>

namespace fdo {

namespace {

// Idle connections kept per file and mode; more are closed when given back.
constexpr size_t kDbPoolMaxFreePerFile = 8;

struct DbPoolKey {
    std::wstring path;
    int flags = Database::Open_ReadWrite; // Database::OpenFlags
    bool operator<(const DbPoolKey& o) const
    {
        return path != o.path ? path < o.path : flags < o.flags;
    }
};

struct DbPoolState {
    std::mutex mutex;
    std::map<DbPoolKey, std::vector<std::unique_ptr<Database>>> free;
    std::map<Database*, std::pair<DbPoolKey, std::unique_ptr<Database>>> inUse;
};

DbPoolState& dbPoolState()
{
    // Never destroyed: handles may be given back during static destruction.
    static DbPoolState* state = new DbPoolState;
    return *state;
}

std::wstring dbPoolClean(const std::wstring& path)
{
    return QDir::cleanPath(QFileInfo(QString::fromStdWString(path)).absoluteFilePath()).toStdWString();
}

// Every fetch of a connection asks for its file's canonical path, which
// resolves each folder on the way. It is kept with the file it found (its
// device and inode, through the links): a link changed since, or the file
// replaced, is resolved anew.
struct DbPoolCanonical {
    dev_t device = 0;
    ino_t inode = 0;
    std::wstring path;
};
constexpr size_t kDbPoolMaxCanonical = 256;

std::wstring dbPoolNormalise(const std::wstring& path)
{
    static std::mutex mutex;
    static auto* kept = new std::map<std::wstring, DbPoolCanonical>; // never destroyed, as the pool
    const QString given = QString::fromStdWString(path);
    struct stat st {};
    const bool exists = ::stat(QFile::encodeName(given).constData(), &st) == 0;
    if (exists) {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = kept->find(path);
        if (it != kept->end() && it->second.device == st.st_dev && it->second.inode == st.st_ino)
            return it->second.path;
    }
    const QString canonical = QFileInfo(given).canonicalFilePath();
    if (canonical.isEmpty())
        return dbPoolClean(path);
    if (exists) {
        std::lock_guard<std::mutex> lock(mutex);
        if (kept->size() >= kDbPoolMaxCanonical)
            kept->clear();
        (*kept)[path] = DbPoolCanonical{st.st_dev, st.st_ino, canonical.toStdWString()};
    }
    return canonical.toStdWString();
}

// A file opened without following links is opened by its path as given:
// resolving the links here would hand SQLite a path without them.
std::wstring dbPoolKeyPath(const std::wstring& path, int flags)
{
    return (flags & Database::Open_NoFollow) ? dbPoolClean(path) : dbPoolNormalise(path);
}

// Whether a key is of the file at `path` (null: of any file).
struct DbPoolFileOf {
    explicit DbPoolFileOf(const wchar_t* path)
        : any(!path), canonical(path ? dbPoolNormalise(path) : std::wstring()),
          clean(path ? dbPoolClean(path) : std::wstring())
    {
    }
    bool operator()(const DbPoolKey& key) const
    {
        return any || key.path == (key.flags & Database::Open_NoFollow ? clean : canonical);
    }
    bool any;
    std::wstring canonical;
    std::wstring clean;
};

Database* dbPoolGet(const std::wstring& path, int flags)
{
    if (path.empty())
        return nullptr;
    DbPoolState& s = dbPoolState();
    // Once the file exists, a creating connection is like any other.
    const DbPoolKey key{dbPoolKeyPath(path, flags), flags & ~Database::Open_Create};
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = s.free.find(key);
        if (it != s.free.end() && !it->second.empty()) {
            std::unique_ptr<Database> db = std::move(it->second.back());
            it->second.pop_back();
            Database* raw = db.get();
            s.inUse.emplace(raw, std::make_pair(key, std::move(db)));
            return raw;
        }
    }
    // Opened outside the lock: opening may wait for the file.
    std::wstring error;
    std::unique_ptr<Database> db = Database::Open(key.path, flags, &error);
    if (!db) {
        KVON_LOG(kvon::Log::Warning, "Cannot open database " << QString::fromStdWString(key.path) << ": "
                                            << QString::fromStdWString(error));
        return nullptr;
    }
    Database* raw = db.get();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.inUse.emplace(raw, std::make_pair(key, std::move(db)));
    return raw;
}

} // namespace

void DbHandle::reset(Database* pooled)
{
    if (pooled)
        m_db = std::shared_ptr<Database>(pooled, [](Database* db) { DbPool::Release(db); });
    else
        m_db.reset();
}

Database* DbPool::GetConnection(const std::wstring& path, const wchar_t*, const wchar_t*, bool readWrite)
{
    // Only existing files: a typo must not leave an empty database behind.
    return GetConnection(path, readWrite ? Database::Open_ReadWrite : Database::Open_ReadOnly);
}

Database* DbPool::GetConnection(const std::wstring& path, int openFlags)
{
    // Only existing files: a typo must not leave an empty database behind.
    const QFileInfo info(QString::fromStdWString(path));
    if (!info.isFile() || ((openFlags & Database::Open_NoFollow) && info.isSymLink()))
        return nullptr;
    return dbPoolGet(path, openFlags & ~Database::Open_Create);
}

Database* DbPool::CreateConnection(const std::wstring& path, const wchar_t*, const wchar_t*, bool readWrite)
{
    return dbPoolGet(path, readWrite ? Database::Open_ReadWrite | Database::Open_Create : Database::Open_ReadOnly);
}

void DbPool::Release(Database* db)
{
    if (!db)
        return;
    DbPoolState& s = dbPoolState();
    std::unique_ptr<Database> closeMe; // closed outside the lock
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = s.inUse.find(db);
        if (it == s.inUse.end())
            return;
        auto& list = s.free[it->second.first];
        if (list.size() < kDbPoolMaxFreePerFile)
            list.push_back(std::move(it->second.second));
        else
            closeMe = std::move(it->second.second);
        s.inUse.erase(it);
    }
}

void DbPool::CloseAllFreeConnections(const wchar_t* path)
{
    DbPoolState& s = dbPoolState();
    std::vector<std::unique_ptr<Database>> closeMe;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        const DbPoolFileOf fileOf(path);
        for (auto it = s.free.begin(); it != s.free.end();) {
            if (fileOf(it->first)) {
                for (auto& db : it->second)
                    closeMe.push_back(std::move(db));
                it = s.free.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void DbPool::CloseAllFreeConnections(int64_t connId)
{
    DbPoolState& s = dbPoolState();
    std::wstring path;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (const auto& entry : s.free)
            for (const auto& db : entry.second)
                if (db->ConnId() == connId)
                    path = entry.first.path;
        for (const auto& entry : s.inUse)
            if (entry.first->ConnId() == connId)
                path = entry.second.first.path;
    }
    if (!path.empty())
        CloseAllFreeConnections(path.c_str());
}

int DbPool::FreeConnectionCount(const wchar_t* path)
{
    DbPoolState& s = dbPoolState();
    std::lock_guard<std::mutex> lock(s.mutex);
    const DbPoolFileOf fileOf(path);
    size_t n = 0;
    for (const auto& entry : s.free)
        if (fileOf(entry.first))
            n += entry.second.size();
    return static_cast<int>(n);
}

} // namespace fdo
