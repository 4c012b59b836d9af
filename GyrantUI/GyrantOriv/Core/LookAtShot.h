#pragma once

#include <GyrantUI/GyrantOriv/Core/Shot.h>

namespace Gyrant {

// Flies to view a point from a direction at a distance, turning smoothly.
class LookAtShot : public Shot {
public:
    struct Parameters {
        int32_t reserved = 0;
        double duration = 0.0;
        Vector3 point;
        Vector3 viewFrom; // from the point towards the final eye
        double distance = 0.0;
    };

    explicit LookAtShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations* operations) override;
    bool Step(double timeStep, CameraParameters& camera) override;

    Parameters parameters;
    CameraParameters start;
    Vector3 worldUp;
    Vector3 eyeDisplacement;
    double yaw = 0.0; // radians
    double pitch = 0.0;
    bool flip = false; // the start view was vertical
    double endOrthoWidth = 0.0;
    double endOrthoHeight = 0.0;
    double startDistance = 0.0;
};

} // namespace Gyrant
