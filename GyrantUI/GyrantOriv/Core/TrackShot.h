#pragma once

#include <GyrantUI/GyrantOriv/Core/Shot.h>

namespace Gyrant {

// Slides the camera along one of its own axes.
class TrackShot : public Shot {
public:
    struct Parameters {
        int32_t direction = TrackRight;
        int32_t anchor = AnchorStart;
        double duration = 0.0;
        double distance = 0.0;
        bool keepTarget = false;
    };

    explicit TrackShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations* operations) override;
    bool Step(double timeStep, CameraParameters& camera) override;

    Parameters parameters;
    CameraParameters start;

};

} // namespace Gyrant
