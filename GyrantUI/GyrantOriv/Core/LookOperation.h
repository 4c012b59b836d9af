#pragma once

#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

// Turns the view direction about the eye, step by step.
class LookOperation : public Operation {
public:
    void Begin(int x, int y, CameraOperations* operations) override;
    void Step(double timeStep, CameraParameters& camera) override;
    void MakeUpright(CameraParameters& camera);
    CameraParameters startCamera;
    CameraParameters workingCamera;
};

} // namespace Gyrant
