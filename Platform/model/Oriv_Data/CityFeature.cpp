#include "CityFeature.h"

namespace kvon {

const std::wstring& CityFeature::_ExtendedAttributes()
{
    static const std::wstring name = L"ExtendedAttributes";
    return name;
}

const std::wstring& CityFeature::_ManualStyle()
{
    static const std::wstring name = L"ManualStyle";
    return name;
}

const std::wstring& CityFeature::_RuleStyle()
{
    static const std::wstring name = L"RuleStyle";
    return name;
}

std::wstring CityFeature::CurrentStyleOf(const DatabaseTable& row)
{
    // A null or missing column reads as the empty text.
    std::wstring style = row.get(_ManualStyle()).AsString();
    return style.empty() ? row.get(_RuleStyle()).AsString() : style;
}

const std::wstring& CityFeature::_Spacing()
{
    static const std::wstring name = L"Spacing";
    return name;
}

const std::wstring& CityFeature::_ElevationOffset()
{
    static const std::wstring name = L"ElevationOffset";
    return name;
}

} // namespace kvon
