#pragma once

// A road feature: its lanes in both directions (TransportationBase) and its
// roadside grading, each a zone property along the road.

#include <Oriv_Data/TransportationBase.h>

namespace kvon {

class Road : public TransportationBase {
public:
    using TransportationBase::TransportationBase;

    static const std::wstring& _GradingData();
    // Option names of a new road: its function and its design speed.
    static const std::wstring& _Function();
    static const std::wstring& _MaxSpeed();
    // The name of the standard road class.
    static const std::wstring& BaseClassName();
};

} // namespace kvon
