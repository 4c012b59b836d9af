#include <Oriv_Data/TerrainBase.h>

namespace kvon {

const std::wstring& TerrainBase::_OffsetX()
{
    static const std::wstring name = L"OffsetX";
    return name;
}

const std::wstring& TerrainBase::_OffsetY()
{
    static const std::wstring name = L"OffsetY";
    return name;
}

} // namespace kvon
