/*
 * Names the columns of a component road's design record and reads them from the row the CityObject
 * base stands on. A null or empty value counts as no data, and the reference point is taken out of
 * the JSON geometry only when its whole form is right.
 */
#include "ConstrainedDefinition.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Json/Dom.h>

#include <cmath>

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
    // Without a database the answer is -1, the same as for a model that lacks the class.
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

const std::wstring& ConstrainedDefinition::_DesignGeometry()
{
    static const std::wstring name = L"DesignGeometry";
    return name;
}

std::wstring ConstrainedDefinition::getAssetType() const
{
    const fdo::Value value = get(_AssetType());
    return value.IsNull() || value.IsEmpty() ? std::wstring() : value.AsString();
}

bool ConstrainedDefinition::getReferencePoint(Vec3d& point) const
{
    const fdo::Value value = get(_DesignGeometry());
    if (value.IsNull() || value.IsEmpty())
        return false;
    bool ok = false;
    const Dom geometry = Dom::FromJson(value.AsUtf8(), &ok);
    if (!ok || !geometry.isObject() || !geometry.has("ReferencePoint"))
        return false;
    const Dom& ref = geometry["ReferencePoint"];
    if (!ref.isArray() || ref.size() != 3)
        return false;
    // NAN is the fallback for an entry that is no number, so the finite test refuses it: [1, 2,
    // null] gives false, and the caller's point keeps its old value.
    const Vec3d read(ref[0].asDouble(NAN), ref[1].asDouble(NAN), ref[2].asDouble(NAN));
    if (!std::isfinite(read.x) || !std::isfinite(read.y) || !std::isfinite(read.z))
        return false;
    point = read;
    return true;
}

} // namespace kvon
