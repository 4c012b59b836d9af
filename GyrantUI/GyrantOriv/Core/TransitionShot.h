#pragma once

#include <GyrantUI/GyrantOriv/Core/Shot.h>
#include <GyrantUI/GyrantOriv/Core/Quaternion.h>

namespace Gyrant {

// Moves smoothly to a given camera: the eye travels on an arc around the
// moving target while the viewing distance changes linearly.
class TransitionShot : public Shot {
public:
    struct Parameters {
        CameraParameters goal;
        double easeFraction = 1.0;
        double duration = 0.0;
    };

    explicit TransitionShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations* operations) override;
    bool Step(double timeStep, CameraParameters& camera) override;

    Parameters parameters;
    CameraParameters start;
    Quaternion startOrientation;
    Quaternion goalOrientation;
};

} // namespace Gyrant
