#pragma once

#include <GyrantUI/GyrantOriv/Core/Shot.h>

namespace Gyrant {

// Looks around from the eye: yaw about the up axis, then pitch.
class LookShot : public Shot {
public:
    struct Parameters {
        int32_t anchor = AnchorStart;
        double duration = 0.0;
        double yaw = 0.0; // degrees
        double pitch = 0.0;
    };

    explicit LookShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations* operations) override;
    bool Step(double timeStep, CameraParameters& camera) override;

    Parameters parameters;
    CameraParameters start;
    Vector3 worldFront;
    Vector3 worldUp;
    Vector3 worldRight;
};

} // namespace Gyrant
