#pragma once

#include <cstdint>

namespace fdo {

// Column data types, numbered as the feature store numbers them. Codes 0..9
// are plain values; BLOB and CLOB are large objects.
enum DataType : int32_t {
    DataType_None = -1,
    DataType_Boolean = 0,
    DataType_Byte,
    DataType_DateTime,
    DataType_Decimal,
    DataType_Double,
    DataType_Int16,
    DataType_Int32,
    DataType_Int64,
    DataType_Single,
    DataType_String,
    DataType_BLOB,
    DataType_CLOB,
};

inline bool IsPlainValueType(DataType t) { return t >= DataType_Boolean && t <= DataType_String; }

// The SQLite column affinity a value of the type is stored with.
inline const char* SqlAffinity(DataType t)
{
    switch (t) {
    case DataType_Boolean:
    case DataType_Byte:
    case DataType_Int16:
    case DataType_Int32:
    case DataType_Int64:
        return "INTEGER";
    case DataType_Decimal:
    case DataType_Double:
    case DataType_Single:
        return "REAL";
    case DataType_BLOB:
        return "BLOB";
    default:
        return "TEXT";
    }
}

} // namespace fdo
