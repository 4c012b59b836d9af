#pragma once

#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

// Turns the up vector about the view direction.
class RollOperation : public Operation {
public:
    void Begin(int x, int y, CameraOperations* operations) override;
    void Step(double timeStep, CameraParameters& camera) override;
    double Angle() const;
    Vector3 GetStartUp() const { return startCamera.up; }
    CameraParameters startCamera;
    double rollAngle = 0.0;
};

} // namespace Gyrant
