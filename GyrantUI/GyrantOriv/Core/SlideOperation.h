#pragma once

#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

// Moves sideways and forwards at a speed set by the pointer's offset.
class SlideOperation : public Operation {
public:
    void Begin(int x, int y, CameraOperations* operations) override;
    void Step(double timeStep, CameraParameters& camera) override;
    CameraParameters startCamera;
};

} // namespace Gyrant
