/*
 * Each conversion writes ISO 8601 text on one side and parses it on the other, so the receiving
 * type's parser decides which dates count as valid.
 */
#include "DateConversion.h"

namespace kvon {

QDate fdo2qtDate(const DateTime& value)
{
    return QDate::fromString(QString::fromStdWString(value.ToISO8601(false)), Qt::ISODate);
}

QDateTime fdo2qtDateTime(const DateTime& value)
{
    return QDateTime::fromString(QString::fromStdWString(value.ToISO8601(false)), Qt::ISODate);
}

DateTime qt2fdoDate(const QDate& value)
{
    return DateTime(value.toString(Qt::ISODate).toStdWString());
}

DateTime qt2fdoDateTime(const QDateTime& value)
{
    return DateTime(value.toString(Qt::ISODate).toStdWString());
}

} // namespace kvon
