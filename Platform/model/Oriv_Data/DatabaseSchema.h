#pragma once

// Model paths, schema version and validation (static helpers).

#include <Oriv_Data/ClassTypes.h>

#include <string>

namespace fdo {
class Database;
class DatabaseDef;
} // namespace fdo

namespace kvon {

class DatabaseSchema {
public:
    // Codes of ValidateModel.
    enum ValidityType : int {
        Valid = 0,
        Unreadable = 1,      // not a readable model database
        UnknownVersion = 2,  // no or unreadable schema version
        NewerVersion = 3,    // written by a newer version
        BadCoordinateSystem = 4,
        DamagedSupportFiles = 5, // the files folder is no folder
    };

    // "<dir>/<N>.files/" for "<dir>/<N>.sqlite" (any case of the extension).
    static std::wstring FilesPath(const std::wstring& dbPath);
    // filesPath + the unversioned folder name (trailing "/").
    static std::wstring UnverPath(const std::wstring& filesPath);
    // The model's own content library: filesPath + "unversioned/content/".
    static std::wstring ModelLibraryPath(const std::wstring& filesPath);
    static DbVersion CurrentVersion();
    // Reads the version without opening the model; false when it cannot.
    static bool GetDBSchemaVersion(const std::wstring& dbPath, DbVersion& out);
    // Why ValidateModel found a database Unreadable.
    enum UnreadableReason : int {
        CannotOpen = 0, // missing, or no access
        NotAModel = 1,  // not SQLite, or SQLite without the model's tables
        Damaged = 2,    // SQLite, but its pages are damaged
    };

    // 0 ok, 1 unreadable, 2 unknown version, 3 newer, 4 bad CS, 5 damaged
    // support files. `details` (may be null) gets a line for the log;
    // `reason` (may be null) says why an unreadable one is.
    static int ValidateModel(const std::wstring& dbPath, std::wstring* details, UnreadableReason* reason = nullptr);
    // The same on a read-only connection to `dbPath` the caller already has
    // open (each new connection parses the whole schema again).
    static int ValidateModel(const fdo::Database& connection, const std::wstring& dbPath, std::wstring* details,
                             UnreadableReason* reason = nullptr);
    // Readable, and its version is older than CurrentVersion() or it lacks
    // the GeoPackage tables (GeoPackage::UpgradeModel adds them).
    static bool NeedsUpgrade(const std::wstring& dbPath);
    // Gives every look-up column (ColumnDef::Lookup) of the tables of
    // `schema` an index on `connection`; existing ones stay. False when one
    // cannot be made.
    static bool CreateFeatureIndices(const fdo::Database& connection, const fdo::DatabaseDef& schema);
};

} // namespace kvon
