#pragma once

#include <QtPlugin>

namespace kvon {

// Input of a 3-D mouse (six degrees of freedom).
class I3DEventHandler {
public:
    // One report: movements along three axes, then three rotations.
    struct SpaceMouseEvent {
        double values[6] = {0, 0, 0, 0, 0, 0};
    };

    virtual ~I3DEventHandler() = default;
    virtual bool OnMove3D(const SpaceMouseEvent& event) = 0;
};

} // namespace kvon

Q_DECLARE_INTERFACE(kvon::I3DEventHandler, "I3DEventHandler")
