#pragma once

#include <GyrantUI/GyrantOriv/Core/Shot.h>

namespace Gyrant {

// Carries the eye along a quarter ellipse, like a camera crane.
class CraneShot : public Shot {
public:
    struct Parameters {
        int32_t direction = 0; // 0 down and forward, 1 up and back
        int32_t anchor = AnchorStart;
        double duration = 0.0;
        double radius = 0.0;
        double sideDistance = 0.0;
        double forwardRatio = 1.0;
        bool keepTarget = false;
    };

    explicit CraneShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations* operations) override;
    bool Step(double timeStep, CameraParameters& camera) override;

    Parameters parameters;
    CameraParameters start;

};

} // namespace Gyrant
