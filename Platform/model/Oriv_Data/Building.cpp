#include <Oriv_Data/Building.h>

namespace kvon {

const std::wstring& Building::_RoofHeight()
{
    static const std::wstring name = L"RoofHeight";
    return name;
}

} // namespace kvon
