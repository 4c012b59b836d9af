// One value of the model file, read by the end-to-end plug-ins on a
// connection of their own while the program holds the file open, so a check
// sees what was really stored. Inline, as E2eFlow.h.

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>

#include <sqlite3.h>

#include <cstdint>
#include <optional>

namespace oriv::e2e {

// Runs `sql` with `id` bound to its one parameter when given and hands the
// first row's statement to `read`; false when the file, the statement or
// the row is not there.
template <class Read>
inline bool modelFileRow(const QString& model, const QByteArray& sql, std::optional<int64_t> id, Read read)
{
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(QFile::encodeName(model).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK
            && (!id || sqlite3_bind_int64(stmt, 1, *id) == SQLITE_OK) && sqlite3_step(stmt) == SQLITE_ROW) {
            read(stmt);
            found = true;
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return found;
}

// The first column of the first row of `sql`, with `id` bound to its one
// parameter when given; nothing when the file, the statement or the value
// is not there.
inline std::optional<double> modelFileValue(const QString& model, const QByteArray& sql,
                                            std::optional<int64_t> id = std::nullopt)
{
    std::optional<double> value;
    modelFileRow(model, sql, id, [&value](sqlite3_stmt* stmt) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_NULL)
            value = sqlite3_column_double(stmt, 0);
    });
    return value;
}

// The same as text.
inline std::optional<QString> modelFileText(const QString& model, const QByteArray& sql,
                                            std::optional<int64_t> id = std::nullopt)
{
    std::optional<QString> value;
    modelFileRow(model, sql, id, [&value](sqlite3_stmt* stmt) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_NULL)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    });
    return value;
}

// The rows of the table; -1 when the file or the table is not there.
inline qint64 modelFileCount(const QString& model, const QString& table)
{
    // A name is no parameter: it goes in as a quoted identifier.
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const QByteArray sql = (QStringLiteral("SELECT count(*) FROM \"") + quoted + QLatin1Char('"')).toUtf8();
    return qint64(modelFileValue(model, sql).value_or(-1));
}

// The rows of the table; 0 also before the model has made it.
inline qint64 modelFileRows(const QString& model, const QString& table)
{
    return std::max<qint64>(0, modelFileCount(model, table));
}

} // namespace oriv::e2e
