#include "ClassColumnUpgrade.h"

#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/Expression.h>

#include <memory>

namespace kvon::ClassColumnUpgrade {

namespace {

const char* upgradeAffinity(fdo::DataType type)
{
    switch (type) {
    case fdo::DataType_Boolean:
    case fdo::DataType_Int16:
    case fdo::DataType_Int32:
    case fdo::DataType_Int64: return "INTEGER";
    case fdo::DataType_Single:
    case fdo::DataType_Double: return "REAL";
    default: return "TEXT";
    }
}

} // namespace

std::set<std::wstring> ColumnNames(const fdo::Database& db, int64_t classId)
{
    std::set<std::wstring> names;
    db.Query("SELECT name FROM kvon_column WHERE class_id = ?", {fdo::Value(static_cast<long long>(classId))},
             [&names](fdo::Statement& row) { names.insert(row.text(0)); });
    return names;
}

bool NeedsUpgrade(const std::wstring& dbPath, const Finder& find)
{
    const std::unique_ptr<fdo::Database> db =
        fdo::Database::Open(dbPath, fdo::Database::Open_ReadOnly | fdo::Database::Open_NoSideFiles, nullptr);
    return db && !find(*db).empty();
}

bool AddMissing(const std::wstring& dbPath, const Finder& find, const QString& failText, QString* error)
{
    std::wstring why;
    const std::unique_ptr<fdo::Database> db = fdo::Database::Open(dbPath, fdo::Database::Open_ReadWrite, &why);
    const auto fail = [&](const std::wstring& reason) {
        if (error)
            *error = failText.arg(QString::fromStdWString(reason));
        return false;
    };
    if (!db)
        return fail(why);
    const std::vector<MissingColumns> missing = find(*db);
    if (missing.empty())
        return true;
    bool ok = db->Exec("BEGIN IMMEDIATE");
    for (const MissingColumns& entry : missing)
        for (const fdo::ColumnDef& column : entry.columns)
            ok = ok
                 && db->Exec("ALTER TABLE " + fdo::Expression::QuoteIdentifier(entry.table) + " ADD COLUMN "
                             + fdo::Expression::QuoteIdentifier(column.Name) + ' ' + upgradeAffinity(column.Type))
                 && db->Exec("INSERT INTO kvon_column(class_id, ordinal, name, data_type) SELECT ?, "
                             "COALESCE(MAX(ordinal), -1) + 1, ?, ? FROM kvon_column WHERE class_id = ?",
                             {fdo::Value(static_cast<long long>(entry.classId)), fdo::Value(column.Name),
                              fdo::Value(static_cast<int>(column.Type)),
                              fdo::Value(static_cast<long long>(entry.classId))});
    if (ok && db->Exec("COMMIT"))
        return true;
    const std::wstring reason = db->LastError();
    db->Exec("ROLLBACK");
    return fail(reason);
}

} // namespace kvon::ClassColumnUpgrade
