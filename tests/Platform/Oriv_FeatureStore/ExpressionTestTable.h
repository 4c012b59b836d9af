#pragma once

// The table the filter tests parse against and run on: a quoted name among
// the columns, so that identifiers are quoted everywhere.

#include <Oriv_FeatureStore/TableDef.h>

namespace oriv::test {

inline fdo::TableDef expressionTestTable()
{
    fdo::TableDef def(L"Item");
    def.AddColumn({L"ID", fdo::DataType_Int64});
    def.AddColumn({L"Name", fdo::DataType_String});
    def.AddColumn({L"Width", fdo::DataType_Double});
    def.AddColumn({L"Odd \"col\"", fdo::DataType_Int32});
    return def;
}

} // namespace oriv::test
