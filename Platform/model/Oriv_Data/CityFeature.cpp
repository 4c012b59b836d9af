#include "CityFeature.h"

namespace kvon {

const std::wstring& CityFeature::_ManualStyle()
{
    static const std::wstring name = L"ManualStyle";
    return name;
}

} // namespace kvon
