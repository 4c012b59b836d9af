#pragma once

// An end structure at an open pipe end (ClassType_DrainageEndStructure):
// a headwall, a headwall with wingwalls or a flared end section.

#include <Oriv_Data/CityFeature.h>

namespace kvon {

class DrainageEndStructure : public CityFeature {
public:
    using CityFeature::CityFeature;

    static constexpr ClassType ClassTypeNumber = ClassType_DrainageEndStructure;
};

} // namespace kvon
