#pragma once

#include <GyrantUI/GyrantOriv/Core/Shot.h>

namespace Gyrant {

// Moves the eye towards or away from the pivot.
class ZoomShot : public Shot {
public:
    struct Parameters {
        int32_t direction = ZoomIn;
        int32_t anchor = AnchorStart;
        double duration = 0.0;
        double factor = 0.0; // share of the eye-to-pivot distance
    };

    explicit ZoomShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations* operations) override;
    bool Step(double timeStep, CameraParameters& camera) override;

    Parameters parameters;
    CameraParameters start;

};

} // namespace Gyrant
