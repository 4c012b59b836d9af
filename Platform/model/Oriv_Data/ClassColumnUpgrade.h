#pragma once

// Columns added to feature classes of a closed model file, where the undo
// journal's triggers and session see the tables whole afterwards. Each
// column is appended after the class's last one, as the table has it.

#include <Oriv_FeatureStore/ColumnDef.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fdo {
class Database;
}

namespace kvon::ClassColumnUpgrade {

struct MissingColumns {
    int64_t classId;
    std::wstring table;
    std::vector<fdo::ColumnDef> columns;
};

// Lists what a model lacks, read from its catalogue.
using Finder = std::function<std::vector<MissingColumns>(const fdo::Database& db)>;

// The names of a class's own columns in the catalogue.
std::set<std::wstring> ColumnNames(const fdo::Database& db, int64_t classId);

// Whether the finder lists anything in the file (only reads).
bool NeedsUpgrade(const std::wstring& dbPath, const Finder& find);
// Adds what the finder lists, all or nothing; false, with `failText` and the
// reason in `error`, when the file cannot be changed.
bool AddMissing(const std::wstring& dbPath, const Finder& find, const QString& failText, QString* error);

} // namespace kvon::ClassColumnUpgrade
