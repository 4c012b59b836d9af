#include "CityFeature.h"

namespace kvon {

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

} // namespace kvon
