#include "ConstrainedDefinition.h"

#include <Oriv_Data/Database.h>

namespace kvon {

ConstrainedDefinition::ConstrainedDefinition(const Database* db)
    : CityObject(db, DbTableName())
{
}

const std::wstring& ConstrainedDefinition::DbTableName()
{
    static const std::wstring name = L"ConstrainedDefinition";
    return name;
}

ClassID ConstrainedDefinition::DbClassID(const Database* db)
{
    return db ? db->GetClassID(DbTableName()) : ClassID(-1);
}

const std::wstring& ConstrainedDefinition::_AssetType()
{
    static const std::wstring name = L"AssetType";
    return name;
}

const std::wstring& ConstrainedDefinition::_DesignStandards()
{
    static const std::wstring name = L"DesignStandards";
    return name;
}

const std::wstring& ConstrainedDefinition::_DefaultAssetGuid()
{
    static const std::wstring name = L"DefaultAssetGuid";
    return name;
}

std::wstring ConstrainedDefinition::getAssetType() const
{
    const fdo::Value value = get(_AssetType());
    return value.IsNull() || value.IsEmpty() ? std::wstring() : value.AsString();
}

} // namespace kvon
