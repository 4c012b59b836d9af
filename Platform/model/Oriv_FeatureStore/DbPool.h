#pragma once

// Pool of SQLite connections per file. A connection is handed out to one
// holder at a time and kept open when given back, for the next caller.

#include <Oriv_FeatureStore/DbHandle.h>

#include <string>

namespace fdo {

class DbPool {
public:
    // A free connection to the file or a new one; null when the file cannot
    // be opened. `user` and `password` are not used by SQLite files (pass
    // null); `readWrite` false opens read-only. Give the result to a DbHandle.
    static Database* GetConnection(const std::wstring& path, const wchar_t* user,
                                   const wchar_t* password, bool readWrite);
    // As GetConnection, opened with Database::OpenFlags (not Open_Create);
    // connections opened with other flags are not handed out for them.
    static Database* GetConnection(const std::wstring& path, int openFlags);
    // As GetConnection, but creates the file when it is missing.
    static Database* CreateConnection(const std::wstring& path, const wchar_t* user,
                                      const wchar_t* password, bool readWrite);
    // Gives a connection back (DbHandle does this).
    static void Release(Database* db);
    // Closes the idle connections to that file (null: to all files).
    static void CloseAllFreeConnections(const wchar_t* path);
    static void CloseAllFreeConnections(int64_t connId);
    // Number of idle connections held (for tests and diagnostics).
    static int FreeConnectionCount(const wchar_t* path);
};

} // namespace fdo
