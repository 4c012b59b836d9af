#pragma once

// A tunnel feature (class type 243) and the class of its parts (244).

#include <Oriv_Data/CityFeature.h>

namespace kvon {

class Tunnel : public CityFeature {
public:
    using CityFeature::CityFeature;

    static constexpr ClassType ClassTypeNumber = 243;
    static constexpr ClassType ComponentClassTypeNumber = 244;

    // True for the tunnel part class type and, unless `partsOnly`, for
    // tunnels themselves.
    static bool IsComponentClassType(ClassType type, bool partsOnly);
};

} // namespace kvon
