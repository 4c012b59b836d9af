#pragma once

#include <Oriv_FeatureStore/DataType.h>

#include <string>

namespace fdo {

struct ColumnDef {
    std::wstring Name;
    DataType Type = DataType_None;

    ColumnDef() = default;
    ColumnDef(std::wstring name, DataType type) : Name(std::move(name)), Type(type) {}
};

} // namespace fdo
