#include <Oriv_Data/SqliteValue.h>

#include <sqlite3.h>

#include <QByteArray>
#include <QString>

namespace kvon {

fdo::Value SqliteValue::Read(sqlite3_value* value)
{
    if (!value)
        return fdo::Value();
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return fdo::Value(static_cast<long long>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return fdo::Value(sqlite3_value_double(value));
    case SQLITE_TEXT:
        return fdo::Value(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                            sqlite3_value_bytes(value))
                              .toStdWString());
    case SQLITE_BLOB:
        return fdo::Value(
            QByteArray(static_cast<const char*>(sqlite3_value_blob(value)), sqlite3_value_bytes(value)));
    default:
        return fdo::Value::Null();
    }
}

} // namespace kvon
