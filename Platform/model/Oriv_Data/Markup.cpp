/*
 * Wraps the markup table with typed access to its own columns. The static functions give the
 * column names, which Columns, the getters and the setters share, so schema and access cannot
 * drift apart. The getters check the kind of the stored value and fall back to a fixed result when
 * it does not fit, so callers need no null check of their own.
 */
#include "Markup.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <cmath>
#include <limits>

namespace kvon {

Markup::Markup(const Database* db)
    : SpatialObject(db, DbTableName())
{
}

const std::wstring& Markup::DbTableName()
{
    static const std::wstring name = L"Markup";
    return name;
}

ClassID Markup::DbClassID(const Database* db)
{
    return db ? db->GetClassID(DbTableName()) : ClassID(-1);
}

const std::wstring& Markup::_AssetClassID()
{
    static const std::wstring name = L"AssetClassID";
    return name;
}

const std::wstring& Markup::_StyleName()
{
    static const std::wstring name = L"StyleName";
    return name;
}

const std::wstring& Markup::_SmoothType()
{
    static const std::wstring name = L"SmoothType";
    return name;
}

const std::wstring& Markup::_SmoothParam()
{
    static const std::wstring name = L"SmoothParam";
    return name;
}

std::vector<fdo::ColumnDef> Markup::Columns()
{
    // Spacing uses CityFeature's column name instead of one of its own, so getSpacing and
    // setSpacing must go through the same name.
    return {{_AssetClassID(), fdo::DataType_Int32},
            {_StyleName(), fdo::DataType_String},
            {CityFeature::_Spacing(), fdo::DataType_Double},
            {_SmoothType(), fdo::DataType_Int32},
            {_SmoothParam(), fdo::DataType_Double}};
}

// Integers and reals are both accepted and compared as a double before the cast: 12 and 12.0 give
// class 12, while 2.5, -3 and NaN give -1.
ClassID Markup::getAssetClassID() const
{
    const fdo::Value value = get(_AssetClassID());
    double number = 0.0;
    if (value.GetKind() == fdo::Value::Kind_Int64)
        number = double(value.AsInt64());
    else if (value.GetKind() == fdo::Value::Kind_Double)
        number = value.AsReal();
    else
        return -1;
    // A stored number that no class can have (negative, fractional or past
    // 16 bits) must not be cut down to some other class's number.
    if (!(number >= 0.0) || number > std::numeric_limits<ClassID>::max() || std::floor(number) != number)
        return -1;
    return ClassID(number);
}

double Markup::getSpacing() const
{
    const fdo::Value value = get(CityFeature::_Spacing());
    // An infinite or NaN spacing reads as 0, the same as no spacing.
    if (value.GetKind() == fdo::Value::Kind_Double)
        return std::isfinite(value.AsReal()) ? value.AsReal() : 0.0;
    if (value.GetKind() == fdo::Value::Kind_Int64)
        return double(value.AsInt64());
    return 0.0;
}

void Markup::setSpacing(double spacing)
{
    set(CityFeature::_Spacing(), fdo::Value(spacing));
}

bool Markup::hasSpacing() const
{
    return getTableDef() && getTableDef()->IndexOf(CityFeature::_Spacing()) > 0;
}

int Markup::getSmoothType() const
{
    // Only an integer value counts; a type stored as a real reads as 0.
    const fdo::Value value = get(_SmoothType());
    return value.GetKind() == fdo::Value::Kind_Int64 ? int(value.AsInt64()) : 0;
}

double Markup::getSmoothParam() const
{
    const fdo::Value value = get(_SmoothParam());
    if (value.GetKind() == fdo::Value::Kind_Double)
        return std::isfinite(value.AsReal()) ? value.AsReal() : 0.0;
    if (value.GetKind() == fdo::Value::Kind_Int64)
        return double(value.AsInt64());
    return 0.0;
}

// Both columns are checked before either is written, so a class with just one of them never ends
// up with a type lacking its parameter.
bool Markup::setSmoothing(int type, double parameter)
{
    const fdo::TableDef* def = getTableDef();
    if (!def || def->IndexOf(_SmoothType()) <= 0 || def->IndexOf(_SmoothParam()) <= 0)
        return false;
    set(_SmoothType(), fdo::Value(static_cast<long long>(type)));
    set(_SmoothParam(), fdo::Value(parameter));
    return true;
}

} // namespace kvon
