/*
 * Hands out column and class names as strings built on the first call and returned by reference,
 * and fills two of those columns in a row.
 */
#include "Road.h"

#include "CityObject.h"

namespace kvon {

const std::wstring& Road::_GradingData()
{
    static const std::wstring name = L"GradingData";
    return name;
}

const std::wstring& Road::_AssemblyStyle()
{
    static const std::wstring name = L"AssemblyStyle";
    return name;
}

const std::wstring& Road::_ReverseDirection()
{
    static const std::wstring name = L"ReverseDirection";
    return name;
}

const std::wstring& Road::_Function()
{
    static const std::wstring name = L"Function";
    return name;
}

const std::wstring& Road::_MaxSpeed()
{
    static const std::wstring name = L"MaxSpeed";
    return name;
}

void Road::SetClassValues(CityObject& row, const std::wstring& function, double speed)
{
    // Without a table definition no column can be looked up, so the row stays as it is.
    const auto* def = row.getTableDef();
    if (def && !function.empty() && def->IndexOf(_Function()) > 0)
        row.set(_Function(), fdo::Value(function));
    // A NaN speed fails this comparison as well and is not written.
    if (def && speed > 0.0 && def->IndexOf(_MaxSpeed()) > 0)
        row.set(_MaxSpeed(), fdo::Value(speed));
}

const std::wstring& Road::BaseClassName()
{
    static const std::wstring name = L"Road";
    return name;
}

} // namespace kvon
