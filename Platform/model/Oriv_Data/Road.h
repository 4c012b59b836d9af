#pragma once

// A road feature: its lanes in both directions (TransportationBase) and its
// roadside grading, each a zone property along the road.

#include <Oriv_Data/TransportationBase.h>

namespace kvon {

class CityObject;

class Road : public TransportationBase {
public:
    using TransportationBase::TransportationBase;

    static const std::wstring& _GradingData();
    // Option names of a new road: its function and its design speed.
    static const std::wstring& _Function();
    static const std::wstring& _MaxSpeed();
    // The road's cross-section assembly, a style identifier.
    static const std::wstring& _AssemblyStyle();
    // Whether the road runs against its drawn direction.
    static const std::wstring& _ReverseDirection();
    // A new road row's function and design speed, where its class keeps
    // those columns (an empty function or a speed not above 0 is left out).
    static void SetClassValues(CityObject& row, const std::wstring& function, double speed);
    // The name of the standard road class.
    static const std::wstring& BaseClassName();
};

} // namespace kvon
