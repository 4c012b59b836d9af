#pragma once

// Values between the feature store (data types, fdo::Value) and QVariant,
// and one column of a feature read or written as a QVariant. Date-times
// cross as QDateTime, so a stored time of day survives an edit.

#include <Oriv_FeatureStore/ColumnDef.h>
#include <Oriv_FeatureStore/DataType.h>
#include <Oriv_FeatureStore/Value.h>

#include <QVariant>

#include <string>

namespace kvon {

class DatabaseTable;
class JsonBaseObject;

class FdoQtMapper {
public:
    // Invalid for CLOB and unknown types.
    static QVariant::Type DataType2QVariantType(fdo::DataType type);
    // Empty and null values give an invalid QVariant.
    static QVariant ValueToQVariant(const fdo::Value& value);
    // Untyped: integers as 64-bit integers, anything unknown (an invalid
    // variant too) as its text.
    static fdo::Value QVariant2FdoDataValue(const QVariant& value);
    // The value as `type` stores it; a null or invalid variant gives SQL
    // NULL, text that is no number of a numeric type gives an empty Value
    // (never a silent 0). An empty text of a String column is NULL.
    static fdo::Value QVariant2ColumnValue(const QVariant& value, fdo::DataType type);

    // Of the current row; a null of the column's Qt type when the row holds
    // none or the type has no mapping.
    static QVariant GetValueFromObject(const DatabaseTable& object, const fdo::ColumnDef& column);
    // Into the pending row; false, with nothing set, for a value the column
    // cannot hold or a type without a mapping (BLOB, CLOB).
    static bool SetValueInObject(DatabaseTable& object, const fdo::ColumnDef& column, const QVariant& value);

    // A feature's JSON data read at a dotted path: the walk goes into the
    // named sub-objects while there are some and reads the last segment
    // walked as a member of the object reached. A null on the way gives a
    // null of the column's Qt type.
    static QVariant GetValueFromJsonObject(JsonBaseObject* object, const fdo::ColumnDef& column,
                                           const std::wstring& path);
    // The object's own member named as the column, whatever its name holds
    // (a dot too), read by the column's data type.
    static QVariant GetMemberValue(JsonBaseObject* object, const fdo::ColumnDef& column);
    // The sub-object reached by the same walk; null when a segment is null.
    static JsonBaseObject* GetValueFromJsonObject(JsonBaseObject* object, const std::wstring& path);
    // Writes the value at the path, creating null sub-objects on the way;
    // with an index, into that element of the list reached. False, with
    // nothing written, for an empty path, a missing element, a value the
    // type cannot hold or a key a record does not define.
    static bool SetValueInJsonObject(JsonBaseObject* object, const fdo::ColumnDef& column, const QVariant& value,
                                     const std::wstring& path, int index);

    FdoQtMapper() = delete;
};

} // namespace kvon
