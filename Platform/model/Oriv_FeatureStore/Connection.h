#pragma once

// A connection to one SQLite database file, and statements on it. This is
// the only place that prepares SQL; values are always bound, never spliced.
// A connection is used by one thread at a time (the pool sees to that).

#include <Oriv_FeatureStore/DatabaseDef.h>
#include <Oriv_FeatureStore/Value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace fdo {

class Database;

class Statement {
public:
    Statement() = default;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool isValid() const { return m_stmt != nullptr; }

    // 1-based parameter index, as SQLite numbers them.
    bool bind(int index, const Value& value);
    bool bindAll(const std::vector<Value>& values, int firstIndex = 1);

    // true: a row is available; false: done or error (see failed()).
    bool step();
    bool failed() const { return m_failed; }
    // Runs to the end; true unless an error occurred.
    bool exec();
    void reset();

    int columnCount() const;
    std::string columnName(int i) const;
    Value value(int i) const; // int64, double, wide string, blob or null
    int64_t int64(int i) const;
    std::wstring text(int i) const;
    bool isNull(int i) const;

    sqlite3_stmt* handle() const { return m_stmt; }

private:
    friend class Database;
    Statement(sqlite3_stmt* stmt, const Database* db, bool borrowed = false)
        : m_stmt(stmt), m_db(db), m_borrowed(borrowed)
    {
    }
    void release();
    sqlite3_stmt* m_stmt = nullptr;
    const Database* m_db = nullptr;
    bool m_failed = false;
    bool m_borrowed = false; // the connection's cached statement: not finalized here
    std::string m_keptAs;    // non-empty: given back to the connection's cache under this SQL when released
};

// A feature database connection (one SQLite connection).
class Database {
public:
    enum OpenFlags : int {
        Open_ReadWrite = 0,
        Open_ReadOnly = 1,
        Open_Create = 2, // create the file when missing (read-write)
        // With Open_ReadOnly: creates no side files (-wal, -shm) beside a
        // WAL database that no connection has open. Such a file is read as
        // it is on disk, without locks (SQLite's "immutable").
        Open_NoSideFiles = 4,
        // Refuses the file when any name on its (absolute) path is a link
        // (SQLite's SQLITE_OPEN_NOFOLLOW): for files below a folder that
        // outside input fills, opened by the link-free path of that folder.
        Open_NoFollow = 8,
    };

    // Null on failure, with `error` (may be null) set.
    static std::unique_ptr<Database> Open(const std::wstring& path, int flags, std::wstring* error);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::wstring& Path() const { return m_path; }
    int64_t ConnId() const { return m_connId; }
    // Opened read-only, or the file could not be opened for writing (SQLite
    // then falls back to reading): writes through it fail.
    bool IsReadOnly() const { return m_readOnly; }

    // Prepared statement; invalid on failure (logged, LastError set).
    Statement Prepare(const std::string& sql) const;
    // The same, from and back to the connection's kept statements: for a
    // query run again and again with other values bound (a table read tile
    // by tile). The statement must go before the connection does.
    Statement PrepareKept(const std::string& sql) const;
    // Runs SQL without parameters (schema statements, PRAGMAs, transactions).
    bool Exec(const std::string& sql) const;
    // Prepare + bind + run to the end. The prepared statement is kept for
    // the next call with the same SQL (parsing an insert into a table with
    // triggers costs more than running it).
    bool Exec(const std::string& sql, const std::vector<Value>& binds) const;
    // The same for a query: `row` is called for each row; the statement is
    // only lent to it.
    bool Query(const std::string& sql, const std::vector<Value>& binds,
               const std::function<void(Statement&)>& row) const;
    std::wstring LastError() const;
    int64_t LastInsertRowId() const;
    int Changes() const;

    bool HasTable(const std::wstring& table) const;
    // Creates the tables of `schema` that the file lacks, columns in order,
    // the identity column as an auto-incremented primary key. All or none:
    // false, with nothing created, when one cannot be made.
    bool SetSchema(const DatabaseDef& schema) const;

    // One transaction at a time; false when one is open already or SQLite
    // refuses. InTransaction is true between Begin and Commit or Rollback.
    bool BeginTransaction() const;
    bool CommitTransaction() const;
    bool RollbackTransaction() const;
    bool InTransaction() const;
    // Names of the tables of the file, in creation order (internal ones left out).
    bool ListDataStores(std::vector<std::wstring>& names) const;

    sqlite3* Handle() const { return m_db; }

private:
    friend class Statement;
    Database() = default;
    sqlite3_stmt* takeCached(const std::string& sql) const;
    void giveBack(const std::string& sql, sqlite3_stmt* stmt) const;
    bool runCached(const std::string& sql, const std::vector<Value>& binds,
                   const std::function<void(Statement&)>* row) const;
    sqlite3* m_db = nullptr;
    // Statements not in use, by their SQL; one taken out is not in the map,
    // so a nested call with the same SQL prepares its own.
    mutable std::unordered_map<std::string, sqlite3_stmt*> m_cached;
    std::wstring m_path;
    int64_t m_connId = 0;
    bool m_readOnly = false;
};

} // namespace fdo
