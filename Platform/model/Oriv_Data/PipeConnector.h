#pragma once

// A drainage structure (ClassType_PipeConnector): an inlet or a manhole.

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/DrainageConnectorColumns.h>

namespace kvon {

class PipeConnector : public CityFeature {
public:
    using CityFeature::CityFeature;

    static constexpr ClassType ClassTypeNumber = ClassType_PipeConnector;

    // The utility the feature belongs to: 1 drainage, any other value another utility.
    static const std::wstring& _UtilityType() { return DrainageConnectorColumns::_UtilityType(); }
};

} // namespace kvon
