#pragma once

#include <GyrantUI/GyrantOriv/Core/Shot.h>

#include <vector>

namespace Gyrant {

// Plays a list of cameras piecewise linearly.
class KeyframeShot : public Shot {
public:
    struct Parameters {
        std::vector<CameraParameters> keyframes;
        std::vector<double> keyTimes; // empty, or one per keyframe in [0, 1]
        double duration = 0.0;
    };

    explicit KeyframeShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations* operations) override;
    bool Step(double timeStep, CameraParameters& camera) override;

    Parameters parameters;
    CameraParameters start;

};

} // namespace Gyrant
