#include <Oriv_Data/Building.h>

#include <cmath>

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

double Building::RoofTop(double roofHeight, bool roofAbove, double height, const std::function<double()>& ground)
{
    if (std::isfinite(roofHeight) && roofAbove)
        return roofHeight > 0.0 ? ground() + roofHeight : NAN;
    if (std::isfinite(roofHeight))
        return roofHeight;
    if (std::isfinite(height) && height > 0.0)
        return ground() + height;
    return NAN;
}

} // namespace kvon
