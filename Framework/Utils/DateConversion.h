#pragma once

// Dates between Qt and the feature store's DateTime, through ISO 8601 text.

#include <Oriv_Platform/DateTime.h>

#include <QDate>
#include <QDateTime>

namespace kvon {

// The date part of a text with a time of day too; an unreadable text gives
// an invalid date.
QDate fdo2qtDate(const DateTime& value);
QDateTime fdo2qtDateTime(const DateTime& value);
// An invalid date gives an invalid DateTime.
DateTime qt2fdoDate(const QDate& value);
DateTime qt2fdoDateTime(const QDateTime& value);

} // namespace kvon
