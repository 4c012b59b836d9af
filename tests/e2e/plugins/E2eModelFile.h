// One value of the model file, read by the end-to-end plug-ins on a
// connection of their own while the program holds the file open, so a check
// sees what was really stored. Inline, as E2eFlow.h.

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <optional>

namespace oriv::e2e {

// The first column of the first row of `sql`, with `id` bound to its one
// parameter when given; nothing when the file, the statement or the value
// is not there.
inline std::optional<double> modelFileValue(const QString& model, const QByteArray& sql,
                                            std::optional<int64_t> id = std::nullopt)
{
    sqlite3* db = nullptr;
    std::optional<double> value;
    if (sqlite3_open_v2(QFile::encodeName(model).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK
            && (!id || sqlite3_bind_int64(stmt, 1, *id) == SQLITE_OK) && sqlite3_step(stmt) == SQLITE_ROW
            && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
            value = sqlite3_column_double(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

} // namespace oriv::e2e
