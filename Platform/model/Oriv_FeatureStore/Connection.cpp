#include <Oriv_FeatureStore/Connection.h>

#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureStore/GeometryFunctions.h>

#include <Oriv_Platform/Log.h>

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#include <sqlite3.h>

#include <atomic>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fdo {

// ---------------------------------------------------------------------------
// Statement

Statement::Statement(Statement&& other) noexcept
    : m_stmt(other.m_stmt),
      m_db(other.m_db),
      m_failed(other.m_failed),
      m_borrowed(other.m_borrowed),
      m_keptAs(std::move(other.m_keptAs))
{
    other.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        release();
        m_stmt = other.m_stmt;
        m_db = other.m_db;
        m_failed = other.m_failed;
        m_borrowed = other.m_borrowed;
        m_keptAs = std::move(other.m_keptAs);
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

void Statement::release()
{
    if (m_stmt && !m_keptAs.empty() && m_db)
        m_db->giveBack(m_keptAs, m_stmt);
    else if (m_stmt && !m_borrowed)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_keptAs.clear();
}

bool Statement::bind(int index, const Value& value)
{
    if (!m_stmt)
        return false;
    int rc = SQLITE_OK;
    switch (value.GetKind()) {
    case Value::Kind_Empty:
    case Value::Kind_Null:
        rc = sqlite3_bind_null(m_stmt, index);
        break;
    case Value::Kind_Bool:
    case Value::Kind_Int64:
        rc = sqlite3_bind_int64(m_stmt, index, value.AsInt64());
        break;
    case Value::Kind_Double:
        rc = sqlite3_bind_double(m_stmt, index, value.AsReal());
        break;
    case Value::Kind_String:
    case Value::Kind_Utf8: {
        const std::string s = value.AsUtf8();
        rc = sqlite3_bind_text64(m_stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    case Value::Kind_Blob: {
        const QByteArray b = value.AsBlob();
        rc = sqlite3_bind_blob64(m_stmt, index, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                 SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK) {
        m_failed = true;
        return false;
    }
    return true;
}

bool Statement::bindAll(const std::vector<Value>& values, int firstIndex)
{
    for (size_t i = 0; i < values.size(); ++i)
        if (!bind(firstIndex + static_cast<int>(i), values[i]))
            return false;
    return true;
}

bool Statement::step()
{
    if (!m_stmt || m_failed)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        m_failed = true;
        KVON_LOG(kvon::Log::Warning, "SQLite step failed: " << sqlite3_errmsg(sqlite3_db_handle(m_stmt)) << " ("
                                           << sqlite3_sql(m_stmt) << ")");
    }
    return false;
}

bool Statement::exec()
{
    while (step()) {
    }
    return !m_failed;
}

void Statement::reset()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    m_failed = false;
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

std::string Statement::columnName(int i) const
{
    const char* name = m_stmt ? sqlite3_column_name(m_stmt, i) : nullptr;
    return name ? std::string(name) : std::string();
}

Value Statement::value(int i) const
{
    if (!m_stmt)
        return Value();
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return Value(static_cast<long long>(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT:
        return Value(text(i));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(m_stmt, i);
        const int size = sqlite3_column_bytes(m_stmt, i);
        return Value(QByteArray(static_cast<const char*>(data), size));
    }
    default:
        return Value::Null();
    }
}

int64_t Statement::int64(int i) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, i) : 0;
}

std::wstring Statement::text(int i) const
{
    if (!m_stmt)
        return {};
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    const int size = sqlite3_column_bytes(m_stmt, i);
    return data ? QString::fromUtf8(data, size).toStdWString() : std::wstring();
}

bool Statement::isNull(int i) const
{
    return !m_stmt || sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

// ---------------------------------------------------------------------------
// Database

namespace {
std::atomic<int64_t> g_fdoNextConnId{1};

// SQLite's memory statistics take one process-wide mutex on every
// allocation: with a reader per thread (the tile workers, the updater, the
// main thread) they wait on each other more than they read. Nothing here
// reads the statistics. Only possible before SQLite initialises, so it runs
// when this library loads and again before the first open.
// A statement inside a transaction keeps the pages it changes in a statement
// journal; past SQLite's 64 KiB that journal becomes a file, and it stays one
// for the rest of the transaction: each insert of a large import (its index
// triggers touch several pages) then costs a dozen writes to it. Kept in
// memory up to a bound that only a statement changing about 30 pages
// passes. SQLite takes the bound as the size of the journal's first block,
// allocated and freed by every such statement: a larger one makes each
// insert of a batch pay for mapping and clearing it. It must stay below
// 128 KiB: past the bound SQLite writes that block to the file in one call,
// its unix layer writes at most 0x1ffff bytes a call and takes the short
// write for a full disk, so a larger bound fails every statement that
// spills (the commit or undo of a step of 20,000 rows) with "database or
// disk is full".
constexpr int kFdoStatementJournalBound = 124 * 1024;
bool fdoConfigureSqlite()
{
    static const bool configured =
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK
        && sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kFdoStatementJournalBound) == SQLITE_OK;
    return configured;
}
[[maybe_unused]] const bool g_fdoSqliteConfigured = fdoConfigureSqlite();

// A WAL database without its log: no connection has it open.
// The log is looked for first: closing any descriptor of the file drops
// every lock this process holds on it, also those of its open connections,
// and another process could then take their log away.
// Opened without waiting: a FIFO or device in the file's place is no WAL
// database, and a blocking open of one would never return.
bool fdoWalWithoutLog(const QString& path, bool noFollow)
{
    if (QFileInfo::exists(path + QLatin1String("-wal")))
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (noFollow ? O_NOFOLLOW : 0));
    if (fd < 0)
        return false;
    struct stat st {};
    char header[100];
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::pread(fd, header, sizeof header, 0) == 100;
    ::close(fd);
    // Bytes 18 and 19 of the header: the write and read versions, 2 in WAL mode.
    return read && std::memcmp(header, "SQLite format 3", 16) == 0 && header[18] == 2 && header[19] == 2;
}

// The path as an SQLite URI: every character that a URI gives a meaning
// (?, #, %) is escaped, so no path turns into open options.
QByteArray fdoUri(const QString& path, bool immutable)
{
    QByteArray uri = path.startsWith(QLatin1Char('/')) ? QByteArray("file://") : QByteArray("file:");
    uri += QUrl::toPercentEncoding(path, "/");
    if (immutable)
        uri += "?immutable=1";
    return uri;
}
} // namespace

std::unique_ptr<Database> Database::Open(const std::wstring& path, int flags, std::wstring* error)
{
    fdoConfigureSqlite();
    std::unique_ptr<Database> db(new Database);
    db->m_path = path;
    db->m_readOnly = (flags & Open_ReadOnly) != 0;
    const QString file = QString::fromStdWString(path);
    int sqliteFlags = SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_URI;
    if (db->m_readOnly)
        sqliteFlags |= SQLITE_OPEN_READONLY;
    else
        sqliteFlags |= SQLITE_OPEN_READWRITE | ((flags & Open_Create) ? SQLITE_OPEN_CREATE : 0);
    if (flags & Open_NoFollow)
        sqliteFlags |= SQLITE_OPEN_NOFOLLOW;
    const bool immutable =
        db->m_readOnly && (flags & Open_NoSideFiles) && fdoWalWithoutLog(file, (flags & Open_NoFollow) != 0);
    const int rc = sqlite3_open_v2(fdoUri(file, immutable).constData(), &db->m_db, sqliteFlags, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = db->m_db ? QString::fromUtf8(sqlite3_errmsg(db->m_db)).toStdWString()
                              : QString::fromUtf8(sqlite3_errstr(rc)).toStdWString();
        return nullptr;
    }
    // A file that cannot be written opens for reading only.
    if (sqlite3_db_readonly(db->m_db, "main") == 1)
        db->m_readOnly = true;
    sqlite3_extended_result_codes(db->m_db, 1);
    // Writers wait for each other instead of failing at once (several
    // connections of this process and other processes share the file).
    sqlite3_busy_timeout(db->m_db, 10000);
    // The spatial index triggers of the feature tables call these.
    RegisterGeometryFunctions(db->m_db);
    db->m_connId = g_fdoNextConnId++;
    return db;
}

Database::~Database()
{
    for (auto& cached : m_cached)
        sqlite3_finalize(cached.second);
    m_cached.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
}

sqlite3_stmt* Database::takeCached(const std::string& sql) const
{
    const auto it = m_cached.find(sql);
    if (it != m_cached.end()) {
        sqlite3_stmt* stmt = it->second;
        m_cached.erase(it);
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt, &tail);
    if (rc != SQLITE_OK) {
        KVON_LOG(kvon::Log::Warning, "SQLite prepare failed: " << sqlite3_errmsg(m_db) << " (" << sql << ")");
        if (stmt)
            sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

void Database::giveBack(const std::string& sql, sqlite3_stmt* stmt) const
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // A few dozen kinds of statement run often; more are one-offs.
    constexpr size_t kMostCached = 64;
    if (m_cached.count(sql) || m_cached.size() >= kMostCached) {
        sqlite3_finalize(stmt);
        return;
    }
    m_cached.emplace(sql, stmt);
}

bool Database::runCached(const std::string& sql, const std::vector<Value>& binds,
                         const std::function<void(Statement&)>* row) const
{
    sqlite3_stmt* stmt = takeCached(sql);
    if (!stmt)
        return false;
    bool ok = false;
    {
        Statement st(stmt, this, true);
        ok = st.bindAll(binds);
        while (ok && st.step())
            if (row)
                (*row)(st);
        ok = ok && !st.failed();
    }
    giveBack(sql, stmt);
    return ok;
}

Statement Database::PrepareKept(const std::string& sql) const
{
    sqlite3_stmt* stmt = takeCached(sql);
    if (!stmt)
        return Statement();
    Statement st(stmt, this);
    st.m_keptAs = sql;
    return st;
}

Statement Database::Prepare(const std::string& sql) const
{
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        KVON_LOG(kvon::Log::Warning, "SQLite prepare failed: " << sqlite3_errmsg(m_db) << " (" << sql << ")");
        if (stmt)
            sqlite3_finalize(stmt);
        return Statement();
    }
    return Statement(stmt, this);
}

bool Database::Exec(const std::string& sql) const
{
    char* msg = nullptr;
    const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        KVON_LOG(kvon::Log::Warning, "SQLite exec failed: " << (msg ? msg : "") << " (" << sql << ")");
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool Database::Exec(const std::string& sql, const std::vector<Value>& binds) const
{
    return runCached(sql, binds, nullptr);
}

bool Database::Query(const std::string& sql, const std::vector<Value>& binds,
                     const std::function<void(Statement&)>& row) const
{
    return runCached(sql, binds, &row);
}

std::wstring Database::LastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db)).toStdWString();
}

int64_t Database::LastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Database::Changes() const
{
    return sqlite3_changes(m_db);
}

bool Database::HasTable(const std::wstring& table) const
{
    Statement st = Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    return st.bind(1, Value(table)) && st.step();
}

bool Database::SetSchema(const DatabaseDef& schema) const
{
    if (!Exec("SAVEPOINT fdo_set_schema"))
        return false;
    bool ok = true;
    for (int t = 0; ok && t < schema.Count(); ++t) {
        const TableDef& def = schema[t];
        if (def.Name().empty() || def.ColumnCount() == 0) {
            ok = false;
            break;
        }
        std::string ddl = "CREATE TABLE IF NOT EXISTS " + Expression::QuoteIdentifier(def.Name()) + '(';
        for (int c = 0; c < def.ColumnCount(); ++c) {
            const ColumnDef& column = def[c];
            if (c)
                ddl += ", ";
            ddl += Expression::QuoteIdentifier(column.Name) + ' ';
            ddl += column.Name == def.IdentityColumn() ? "INTEGER PRIMARY KEY AUTOINCREMENT"
                                                       : SqlAffinity(column.Type);
        }
        ddl += ')';
        ok = Exec(ddl);
    }
    if (!ok)
        Exec("ROLLBACK TO fdo_set_schema");
    Exec("RELEASE fdo_set_schema");
    return ok;
}

bool Database::BeginTransaction() const
{
    return !InTransaction() && Exec("BEGIN IMMEDIATE");
}

bool Database::CommitTransaction() const
{
    return InTransaction() && Exec("COMMIT");
}

bool Database::RollbackTransaction() const
{
    return InTransaction() && Exec("ROLLBACK");
}

bool Database::InTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

bool Database::ListDataStores(std::vector<std::wstring>& names) const
{
    // The bookkeeping of a model file (its own tables, the GeoPackage
    // metadata and the spatial index with its shadow tables) holds no features.
    Statement st = Prepare("SELECT name FROM sqlite_master WHERE type = 'table' "
                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name NOT LIKE 'kvon\\_%' ESCAPE '\\' "
                           "AND name NOT LIKE 'gpkg\\_%' ESCAPE '\\' AND name NOT LIKE 'rtree\\_%' ESCAPE '\\' "
                           "ORDER BY rowid");
    if (!st.isValid())
        return false;
    while (st.step())
        names.push_back(st.text(0));
    return !st.failed();
}

} // namespace fdo
