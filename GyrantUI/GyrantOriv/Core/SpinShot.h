#pragma once

#include <GyrantUI/GyrantOriv/Core/Shot.h>

namespace Gyrant {

// Turns the view direction about an axis through the eye.
class SpinShot : public Shot {
public:
    struct Parameters {
        int32_t axis = 0; // 0 the up axis, 1 the horizontal axis
        int32_t anchor = AnchorStart;
        double duration = 0.0;
        double angle = 0.0; // degrees
    };

    explicit SpinShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations* operations) override;
    bool Step(double timeStep, CameraParameters& camera) override;

    Parameters parameters;
    CameraParameters start;
    Vector3 worldUp;
};

} // namespace Gyrant
