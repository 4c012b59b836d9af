#pragma once

// A road feature: its lanes in both directions and its roadside grading,
// each a zone property along the road.

#include <Oriv_Data/CityFeature.h>

namespace kvon {

class Road : public CityFeature {
public:
    using CityFeature::CityFeature;

    static const std::wstring& _LanesForward();
    static const std::wstring& _LanesBackward();
    static const std::wstring& _GradingData();
    // Option names of a new road: its function and its design speed.
    static const std::wstring& _Function();
    static const std::wstring& _MaxSpeed();
    // The name of the standard road class.
    static const std::wstring& BaseClassName();
};

} // namespace kvon
