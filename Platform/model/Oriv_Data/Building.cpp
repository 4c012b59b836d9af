#include <Oriv_Data/Building.h>

namespace kvon {

const std::wstring& Building::_RoofHeight()
{
    static const std::wstring name = L"RoofHeight";
    return name;
}

const std::wstring& Building::_RoofHeightAbsolute()
{
    static const std::wstring name = L"RoofHeightAbsolute";
    return name;
}

const std::wstring& Building::_BaseColor()
{
    static const std::wstring name = L"BaseColor";
    return name;
}

const std::wstring& Building::_RoofMaterial()
{
    static const std::wstring name = L"RoofMaterial";
    return name;
}

} // namespace kvon
