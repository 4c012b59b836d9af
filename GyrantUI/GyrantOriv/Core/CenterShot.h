#pragma once

#include <GyrantUI/GyrantOriv/Core/Shot.h>

namespace Gyrant {

// Glides eye, target and pivot until the point lies on the view axis.
class CenterShot : public Shot {
public:
    struct Parameters {
        Vector3 centre;
        double easeFraction = 1.0;
        double duration = 0.0;
    };

    explicit CenterShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations* operations) override;
    bool Step(double timeStep, CameraParameters& camera) override;

    Parameters parameters;
    CameraParameters start;
    CameraParameters end;
};

} // namespace Gyrant
