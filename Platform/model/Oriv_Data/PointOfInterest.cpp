#include "PointOfInterest.h"

namespace kvon {

const std::wstring& PointOfInterest::_ProximityDistance()
{
    static const std::wstring name = L"ProximityDistance";
    return name;
}

} // namespace kvon
