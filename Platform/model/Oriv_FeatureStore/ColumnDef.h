#pragma once

#include <Oriv_FeatureStore/DataType.h>

#include <string>

namespace fdo {

struct ColumnDef {
    std::wstring Name;
    DataType Type = DataType_None;
    // Columns of JSON object definitions: 0 a plain value, -1 a marker,
    // any other number the JSON class the value holds.
    int JsonClassType = 0;
    // Rows are looked up by this column's value: the store keeps an index
    // on it (DatabaseSchema::CreateFeatureIndices).
    bool Lookup = false;

    ColumnDef() = default;
    ColumnDef(std::wstring name, DataType type, int jsonClassType = 0)
        : Name(std::move(name)), Type(type), JsonClassType(jsonClassType)
    {
    }
};

} // namespace fdo
