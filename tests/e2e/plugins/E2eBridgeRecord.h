// What the bridge extension database beside the model keeps, read by the
// end-to-end plug-ins on a connection of their own. Inline, as E2eFlow.h.

#pragma once

#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <cmath>

namespace oriv::e2e {

// What the bridge extension database keeps for a slice under a record: its
// dimensions' JSON and its offset; empty without a row.
inline QString storedSlice(const QString& guid, const QString& record, double& offset)
{
    offset = NAN;
    const auto core = kvon::DynamicServiceManager::getService<kvon::ModelCore::IModelCoreServices>();
    if (!core)
        return QString();
    const QString path = QDir::cleanPath(QString::fromStdWString(core->resourceCacheFolder())
                                         + QStringLiteral("/../Bridge/ExtendedDb.sqlite"));
    QString dimensions;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db,
                              "SELECT \"DIMENSIONS_DEFINITION\", \"SLICE_OFFSET\" FROM \"EXTENSIONSLICEDEFINITIONS\" "
                              "WHERE \"COMP_GUID\" = ? AND \"Guid\" = ?",
                              -1, &stmt, nullptr)
               == SQLITE_OK) {
        const QByteArray g = guid.toUtf8(), r = record.toUtf8();
        sqlite3_bind_text(stmt, 1, g.constData(), g.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, r.constData(), r.size(), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            dimensions = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            if (sqlite3_column_type(stmt, 1) != SQLITE_NULL)
                offset = sqlite3_column_double(stmt, 1);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return dimensions;
}

} // namespace oriv::e2e
