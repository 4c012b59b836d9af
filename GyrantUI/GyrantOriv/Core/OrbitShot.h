#pragma once

#include <GyrantUI/GyrantOriv/Core/Shot.h>

namespace Gyrant {

// Swings the eye around the target: yaw about the up axis, then pitch.
class OrbitShot : public Shot {
public:
    struct Parameters {
        int32_t anchor = AnchorStart;
        double duration = 0.0;
        double yaw = 0.0; // degrees
        double pitch = 0.0;
    };

    explicit OrbitShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations* operations) override;
    bool Step(double timeStep, CameraParameters& camera) override;

    Parameters parameters;
    CameraParameters start;
    Vector3 worldUp;
};

} // namespace Gyrant
