#include <Oriv_Data/Pipeline.h>

namespace kvon {

const std::wstring& Pipeline::_ElevationOffsetFrom()
{
    static const std::wstring name = L"ElevationOffsetFrom";
    return name;
}

const std::wstring& Pipeline::_ElevationOffsetTo()
{
    static const std::wstring name = L"ElevationOffsetTo";
    return name;
}

} // namespace kvon
