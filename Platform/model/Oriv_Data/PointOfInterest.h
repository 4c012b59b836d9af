#pragma once

// A point-of-interest feature: a place whose tooltip the viewer shows when
// the camera comes within its proximity distance.

#include <Oriv_Data/CityFeature.h>

namespace kvon {

class PointOfInterest : public CityFeature {
public:
    using CityFeature::CityFeature;

    // Metres; a class without the column shows its tooltip at any distance.
    static const std::wstring& _ProximityDistance();
};

} // namespace kvon
