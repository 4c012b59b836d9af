#include "StructureDefinition.h"

#include "DatabaseTable.h"

namespace kvon {

const std::wstring& StructureDefinition::_RecordGuid()
{
    static const std::wstring name(L"RecordGuid");
    return name;
}

bool StructureDefinition::HasRecordGuid(const DatabaseTable& row)
{
    const fdo::TableDef* def = row.getTableDef();
    return row.getID() >= 0 && def && def->IndexOf(_RecordGuid()) >= 0;
}

StructureDefinition::StructureDefinition(const DatabaseTable& row)
{
    if (!row.isNull(_RecordGuid()))
        m_recordGuid = row.get(_RecordGuid()).AsString();
}

} // namespace kvon
