#pragma once

// Values as SQLite stores them, read back as the column's declared type
// (INTEGER 0/1 as bool for Boolean columns, numbers as int64 or double,
// text as wide strings). Internal to Oriv_Data.

#include <Oriv_FeatureStore/DataType.h>
#include <Oriv_FeatureStore/Value.h>

namespace kvon {

inline fdo::Value StoredValueAs(const fdo::Value& stored, fdo::DataType type)
{
    if (stored.IsNull())
        return fdo::Value::Null();
    switch (type) {
    case fdo::DataType_Boolean:
        return fdo::Value(stored.AsBool());
    case fdo::DataType_Byte:
    case fdo::DataType_Int16:
    case fdo::DataType_Int32:
    case fdo::DataType_Int64:
        return stored.GetKind() == fdo::Value::Kind_Int64 ? stored
                                                          : fdo::Value(static_cast<long long>(stored.AsInt64()));
    case fdo::DataType_Decimal:
    case fdo::DataType_Double:
    case fdo::DataType_Single:
        return stored.GetKind() == fdo::Value::Kind_Double ? stored : fdo::Value(stored.AsReal());
    case fdo::DataType_BLOB:
        return stored.GetKind() == fdo::Value::Kind_Blob ? stored : fdo::Value(stored.AsBlob());
    case fdo::DataType_DateTime:
    case fdo::DataType_String:
    case fdo::DataType_CLOB:
        return stored.GetKind() == fdo::Value::Kind_String ? stored : fdo::Value(stored.AsString());
    default:
        return stored;
    }
}

} // namespace kvon
