/*
 * Converts in both directions by the column's data type, not by what the value happens to hold.
 * Typed writes to a table row or a JSON object go through QVariant2ColumnValue, whose result has
 * three meanings: a value, SQL NULL, or an empty Value for input the type refuses; only JSON text
 * bypasses it. Reads answer a null of the column's Qt type when there is nothing to show, so a
 * column keeps one type whether filled or not. JSON reads by path share mapperWalk, while
 * SetValueInJsonObject does its own walk because it has to create null parents.
 */
#include "FdoQtMapper.h"

#include "DateConversion.h"

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/JsonBaseObject.h>

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace kvon {

namespace {

// Numbers from text in the C locale, as the editors' validators accept them.
bool mapperToInt64(const QVariant& value, qlonglong& out)
{
    bool ok = false;
    // QVariant::Type has no name for float, so the type is compared as a QMetaType number.
    switch (static_cast<int>(value.type())) {
    case QMetaType::Bool:
        out = value.toBool() ? 1 : 0;
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // A fraction is refused rather than rounded: 3.0 gives 3, 3.5 gives false.
        if (!std::isfinite(d) || std::trunc(d) != d)
            return false;
        out = static_cast<qlonglong>(d);
        return true;
    }
    case QMetaType::QString:
        // Whole decimal numbers only: " 42 " gives 42, while "42.0" and an empty text fail.
        out = value.toString().trimmed().toLongLong(&ok);
        return ok;
    default:
        out = value.toLongLong(&ok);
        return ok;
    }
}

bool mapperToDouble(const QVariant& value, double& out)
{
    bool ok = false;
    if (value.type() == QVariant::String)
        out = QLocale::c().toDouble(value.toString().trimmed(), &ok);
    else
        out = value.toDouble(&ok);
    // Text such as "inf" or "nan" can parse as a number, so the finite test is needed as well as
    // `ok`.
    return ok && std::isfinite(out);
}

QDateTime mapperToDateTime(const QVariant& value)
{
    // A bare date becomes midnight of that day.
    if (value.type() == QVariant::Date)
        return QDateTime(value.toDate(), QTime(0, 0));
    // Text is read by the store's DateTime first, so what is accepted depends on that parser and
    // not only on Qt's.
    if (value.type() == QVariant::String)
        return fdo2qtDateTime(DateTime(value.toString().trimmed().toStdWString()));
    return value.toDateTime();
}

std::vector<std::wstring> mapperPathSegments(const std::wstring& path)
{
    std::vector<std::wstring> segments;
    // Empty parts are kept, so the result has at least one segment: "a.b" gives two, an empty path
    // gives one empty segment. SetValueInJsonObject relies on this when it takes the last one.
    for (const QString& segment : QString::fromStdWString(path).split(QLatin1Char('.')))
        segments.push_back(segment.toStdWString());
    return segments;
}

// The object the walk stops at and the key read there; null at a null segment.
JsonBaseObject* mapperWalk(JsonBaseObject* object, const std::wstring& path, std::wstring& key)
{
    // `object` must not be null; the callers test it.
    JsonBaseObject* at = object;
    key.clear();
    for (const std::wstring& segment : mapperPathSegments(path)) {
        // Set before the tests below, so that after a stop it names the member to read. With
        // "address.city.name", where address is an object and city a plain text, the walk stops in
        // address with the key "city" and ignores "name".
        key = segment;
        if (at->isNull(segment))
            return nullptr;
        JsonBaseObject* next = at->getObjectValue(segment);
        if (!next)
            break;
        at = next;
    }
    // If the last segment is itself a sub-object, the result is that sub-object and the key is its
    // own name.
    return at;
}

// A value of `type` into `key` of the object (a list: its current element).
bool mapperWriteJson(JsonBaseObject& object, const std::wstring& key, fdo::DataType type, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return object.setNull(key);
    // Must come before QVariant2ColumnValue, which would turn an empty text into NULL.
    if (type == fdo::DataType_String)
        return object.setValue(key, value.toString().toStdWString()); // an empty text stays a text
    const fdo::Value stored = FdoQtMapper::QVariant2ColumnValue(value, type);
    // Null input and strings are dealt with above, so a null here means the type refused the
    // value, and the member keeps what it had.
    if (stored.IsNull())
        return false;
    switch (type) {
    case fdo::DataType_Boolean:
        return object.setValue(key, stored.AsBool());
    case fdo::DataType_Byte:
    case fdo::DataType_Int16:
    case fdo::DataType_Int32:
        // The cast loses nothing, because QVariant2ColumnValue has already held the number to the
        // range of its type, 32 bits at most.
        return object.setValue(key, static_cast<int32_t>(stored.AsInt64()));
    case fdo::DataType_Int64:
        return object.setValue(key, static_cast<int64_t>(stored.AsInt64()));
    case fdo::DataType_Decimal:
    case fdo::DataType_Double:
    case fdo::DataType_Single:
        return object.setValue(key, stored.AsReal());
    case fdo::DataType_DateTime:
        // Date-times come back from QVariant2ColumnValue as ISO text and are made a DateTime
        // again, so the member is not written as a plain string.
        return object.setValue(key, DateTime(stored.AsString()));
    default:
        return false;
    }
}

// A member of `at` read by the column's data type; a null of its Qt type when
// there is none.
QVariant mapperReadJson(JsonBaseObject* at, const std::wstring& key, const fdo::ColumnDef& column)
{
    // A QVariant made from a type alone is null but still reports that type.
    const QVariant typedNull(FdoQtMapper::DataType2QVariantType(column.Type));
    // `at` is null when the walk met a null segment or had no object to start from.
    if (!at || at->isNull(key))
        return typedNull;
    switch (column.Type) {
    case fdo::DataType_Boolean:
        return QVariant(at->getBooleanValue(key));
    case fdo::DataType_DateTime: {
        const QDateTime when = fdo2qtDateTime(DateTime(at->getDateTimeValue(key)));
        // Text that is no date reads as a null, not as an invalid QDateTime.
        return when.isValid() ? QVariant(when) : typedNull;
    }
    case fdo::DataType_Decimal:
    case fdo::DataType_Double:
    case fdo::DataType_Single:
        return QVariant(at->getDoubleValue(key));
    case fdo::DataType_Int64:
        return QVariant(static_cast<qlonglong>(at->getInt64Value(key)));
    case fdo::DataType_String:
        return QVariant(QString::fromStdWString(at->getStringValue(key)));
    case fdo::DataType_Byte:
    case fdo::DataType_Int16:
    case fdo::DataType_Int32:
        return QVariant(static_cast<int>(at->getInt32Value(key)));
    default:
        return typedNull;
    }
}

} // namespace

// GetValueFromObject and mapperReadJson return filled values in these same Qt types. A change here
// must be made there too, or null and filled cells of one column would differ in type.
QVariant::Type FdoQtMapper::DataType2QVariantType(fdo::DataType type)
{
    switch (type) {
    case fdo::DataType_Boolean:
        return QVariant::Bool;
    case fdo::DataType_Byte:
    case fdo::DataType_Int16:
    case fdo::DataType_Int32:
        return QVariant::Int;
    case fdo::DataType_DateTime:
        return QVariant::DateTime;
    case fdo::DataType_Decimal:
    case fdo::DataType_Double:
    case fdo::DataType_Single:
        return QVariant::Double;
    case fdo::DataType_Int64:
        return QVariant::LongLong;
    case fdo::DataType_String:
        return QVariant::String;
    case fdo::DataType_BLOB:
        return QVariant::ByteArray;
    default:
        return QVariant::Invalid;
    }
}

QVariant FdoQtMapper::ValueToQVariant(const fdo::Value& value)
{
    // Only the kind of the value is known here, not its column: a date-time held as text stays a
    // string, and a small integer comes back as a 64-bit one.
    switch (value.GetKind()) {
    case fdo::Value::Kind_Bool:
        return QVariant(value.AsBool());
    case fdo::Value::Kind_Int64:
        return QVariant(static_cast<qlonglong>(value.AsInt64()));
    case fdo::Value::Kind_Double:
        return QVariant(value.AsReal());
    case fdo::Value::Kind_String:
    case fdo::Value::Kind_Utf8:
        return QVariant(QString::fromStdWString(value.AsString()));
    case fdo::Value::Kind_Blob:
        return QVariant(value.AsBlob());
    default:
        return QVariant();
    }
}

fdo::Value FdoQtMapper::QVariant2FdoDataValue(const QVariant& value)
{
    switch (static_cast<int>(value.type())) {
    case QMetaType::Bool:
        return fdo::Value(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // toLongLong keeps an unsigned value above 2^31 as it is.
        return fdo::Value(static_cast<long long>(value.toLongLong()));
    case QMetaType::Double:
        return fdo::Value(value.toDouble());
    case QMetaType::QString:
        return fdo::Value(value.toString().toStdWString());
    case QMetaType::QByteArray:
        return fdo::Value(value.toByteArray());
    default:
        return fdo::Value(value.toString().toStdWString());
    }
}

fdo::Value FdoQtMapper::QVariant2ColumnValue(const QVariant& value, fdo::DataType type)
{
    if (!value.isValid() || value.isNull())
        return fdo::Value::Null();
    switch (type) {
    case fdo::DataType_Boolean:
        if (value.type() == QVariant::String) {
            // Spaces and case don't matter: " TRUE " is true. Other words, such as "yes", are
            // refused.
            const QString text = value.toString().trimmed().toLower();
            if (text == QLatin1String("true") || text == QLatin1String("1"))
                return fdo::Value(true);
            if (text == QLatin1String("false") || text == QLatin1String("0"))
                return fdo::Value(false);
            return {};
        }
        // Numbers follow Qt's rule: zero is false, anything else true.
        return fdo::Value(value.toBool());
    case fdo::DataType_Byte:
    case fdo::DataType_Int16:
    case fdo::DataType_Int32:
    case fdo::DataType_Int64: {
        qlonglong n = 0;
        if (!mapperToInt64(value, n))
            return {};
        // The number was parsed as 64 bits, so the narrower types need their own limits. Byte is
        // signed: 127 fits, 128 is refused. For Int64 the limits are those of the parsed type and
        // refuse nothing.
        const qlonglong low = type == fdo::DataType_Byte ? -128 : type == fdo::DataType_Int16 ? -32768
                              : type == fdo::DataType_Int32 ? -2147483648LL : LLONG_MIN;
        const qlonglong high = type == fdo::DataType_Byte ? 127 : type == fdo::DataType_Int16 ? 32767
                               : type == fdo::DataType_Int32 ? 2147483647LL : LLONG_MAX;
        if (n < low || n > high)
            return {};
        return fdo::Value(static_cast<long long>(n));
    }
    case fdo::DataType_Decimal:
    case fdo::DataType_Double:
    case fdo::DataType_Single: {
        double d = 0.0;
        if (!mapperToDouble(value, d))
            return {};
        return fdo::Value(d);
    }
    case fdo::DataType_DateTime: {
        const QDateTime when = mapperToDateTime(value);
        if (!when.isValid())
            return {};
        // The pass through DateTime gives the text the store's own ISO form, whichever kind of
        // variant came in.
        return fdo::Value(qt2fdoDateTime(when).ToISO8601(false));
    }
    case fdo::DataType_String: {
        // Other variants are stored as their text: the integer 5 becomes "5".
        const QString text = value.toString();
        return text.isEmpty() ? fdo::Value::Null() : fdo::Value(text.toStdWString());
    }
    default:
        return {};
    }
}

QVariant FdoQtMapper::GetValueFromObject(const DatabaseTable& object, const fdo::ColumnDef& column)
{
    const QVariant typedNull(DataType2QVariantType(column.Type));
    const fdo::Value value = object.get(column.Name);
    if (value.IsNull())
        return typedNull;
    switch (column.Type) {
    case fdo::DataType_Boolean:
        return QVariant(value.AsBool());
    case fdo::DataType_DateTime: {
        // The row holds date-times as text; text that doesn't parse shows as a null.
        const QDateTime when = fdo2qtDateTime(DateTime(value.AsString()));
        return when.isValid() ? QVariant(when) : typedNull;
    }
    case fdo::DataType_Decimal:
    case fdo::DataType_Double:
    case fdo::DataType_Single:
        return QVariant(value.AsReal());
    case fdo::DataType_Int64:
        return QVariant(static_cast<qlonglong>(value.AsInt64()));
    case fdo::DataType_String:
        return QVariant(QString::fromStdWString(value.AsString()));
    case fdo::DataType_BLOB:
        return QVariant(value.AsBlob());
    case fdo::DataType_Byte:
    case fdo::DataType_Int16:
    case fdo::DataType_Int32:
        return QVariant(static_cast<int>(value.AsInt64()));
    default:
        return typedNull;
    }
}

bool FdoQtMapper::SetValueInObject(DatabaseTable& object, const fdo::ColumnDef& column, const QVariant& value)
{
    const fdo::Value stored = QVariant2ColumnValue(value, column.Type);
    // An empty Value is a refusal, while NULL is a legitimate value to store. Clearing an Int32
    // cell sets NULL and answers true; typing "abc" answers false and leaves the pending row
    // alone.
    if (stored.IsEmpty())
        return false;
    object.set(column.Name, stored);
    return true;
}

QVariant FdoQtMapper::GetValueFromJsonObject(JsonBaseObject* object, const fdo::ColumnDef& column,
                                             const std::wstring& path)
{
    std::wstring key;
    JsonBaseObject* at = object ? mapperWalk(object, path, key) : nullptr;
    return mapperReadJson(at, key, column);
}

QVariant FdoQtMapper::GetMemberValue(JsonBaseObject* object, const fdo::ColumnDef& column)
{
    // The name is used whole and not split at dots, unlike a path.
    return mapperReadJson(object, column.Name, column);
}

JsonBaseObject* FdoQtMapper::GetValueFromJsonObject(JsonBaseObject* object, const std::wstring& path)
{
    std::wstring key;
    // The same walk as the overload that reads a value, but the key is dropped. If the last
    // segment is a plain member, the result is the object that holds it.
    return object ? mapperWalk(object, path, key) : nullptr;
}

bool FdoQtMapper::SetValueInJsonObject(JsonBaseObject* object, const fdo::ColumnDef& column, const QVariant& value,
                                       const std::wstring& path, int index)
{
    // An empty path would otherwise split into one empty segment and be used as a member name.
    if (!object || path.empty())
        return false;
    std::vector<std::wstring> segments = mapperPathSegments(path);
    // The last segment is the member to write and the others are its parents: "a.b.c" walks a and
    // b, then writes c.
    const std::wstring key = segments.back();
    segments.pop_back();
    JsonBaseObject* at = object;
    for (const std::wstring& segment : segments) {
        // A null parent is created. One that exists but is no object ends the walk, so a plain
        // value is not replaced by an object.
        at = at->isNull(segment) ? at->createObject(segment) : at->getObjectValue(segment);
        if (!at)
            return false;
    }
    if (index != -1 && at->getIsCollection()) {
        at->rewind();
        // After the rewind the cursor stands before the first element, so it takes index + 1
        // steps: one for index 0, three for index 2. It stays on that element, which is where
        // mapperWriteJson then writes.
        for (int i = 0; i <= index; ++i)
            if (!at->moveNext())
                return false;
        return mapperWriteJson(*at, key, column.Type, value);
    }
    // An index of -1 means no list element was asked for; a collection that is a record then takes
    // the value through its own definition.
    if (index == -1 && at->getIsCollection() && at->isRecord()) {
        if (JsonBaseObject* record = at->getValueRecord()) {
            const fdo::TableDef& def = record->getExtendedDef();
            const int defined = def.IndexOf(key);
            if (defined < 0)
                return false;
            // The type comes from the record's definition of the key, not from the column, which
            // describes the JSON data as a whole.
            return mapperWriteJson(*record, key, def[defined].Type, value);
        }
    }
    // Plain objects end here, as does a record collection without a current record. An index given
    // for something that is no collection is ignored.
    return mapperWriteJson(*at, key, column.Type, value);
}

} // namespace kvon
