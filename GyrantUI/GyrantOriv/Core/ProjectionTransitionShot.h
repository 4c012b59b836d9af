/*
 * Declares a shot whose Begin picks the two blend values that Step moves between.
 */
#pragma once

#include <GyrantUI/GyrantOriv/Core/Shot.h>

namespace Gyrant {

// Blends between perspective and orthographic projection.
class ProjectionTransitionShot : public Shot {
public:
    struct Parameters {
        double easeFraction = 1.0;
        double duration = 0.0;
        int32_t targetProjection = 0;
    };

    explicit ProjectionTransitionShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations* operations) override;
    bool Step(double timeStep, CameraParameters& camera) override;

    Parameters parameters;
    CameraParameters start;
    CameraParameters end;
    // Set by Begin only when there are camera operations and projection animation is on; otherwise
    // Step ends at once, camera untouched.
    bool prepared = false;
};

} // namespace Gyrant
