#pragma once

#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

// Zooms towards or away from the pivot by a power of the pointer travel,
// keeping the view direction of Begin; stops at a closest fraction, may
// push on through the pivot, and limits how far it backs away.
class ZoomOperation : public Operation {
public:
    void Begin(int x, int y, CameraOperations* operations) override;
    void Step(double timeStep, CameraParameters& camera) override;
    // 0 at the start, towards 1 approaching, 1 + push beyond, negative
    // (down to -1) backing away.
    virtual double GetProgress() const { return progress; }

    CameraParameters startCamera;
    double progress = 0.0;
    double pivotOffset = 0.0;
};

} // namespace Gyrant
