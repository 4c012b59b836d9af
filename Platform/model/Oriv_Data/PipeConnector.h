#pragma once

// A drainage structure (ClassType_PipeConnector): an inlet or a manhole.

#include <Oriv_Data/CityFeature.h>

namespace kvon {

class PipeConnector : public CityFeature {
public:
    using CityFeature::CityFeature;

    static constexpr ClassType ClassTypeNumber = ClassType_PipeConnector;
};

} // namespace kvon
