#pragma once

#include <GyrantUI/GyrantOriv/Core/Shot.h>
#include <GyrantUI/GyrantOriv/Core/Quaternion.h>

namespace Gyrant {

// Turns the camera to look along a face, edge or corner direction of the
// scene frame (or a weighted direction), optionally fitting the target.
class ViewAlignShot : public Shot {
public:
    struct Parameters {
        bool plusFront = false;
        bool minusFront = false;
        bool plusUp = false;
        bool minusUp = false;
        bool plusRight = false;
        bool minusRight = false;
        double duration = 0.0;
        double roll = 0.0; // degrees
        double yaw = 0.0;  // degrees
        bool fit = false;
        bool keepFrame = false;
        double frontWeight = 0.0;
        double upWeight = 0.0;
        double rightWeight = 0.0;
        Vector3 customUp;
        Vector3 customFront;
        bool customDirection = false;
    };

    explicit ViewAlignShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations* operations) override;
    bool Step(double timeStep, CameraParameters& camera) override;

    Parameters parameters;
    CameraParameters start;
    CameraParameters end;
    Quaternion startOrientation;
    Quaternion endOrientation;
    double startDistance = 0.0;
    double endDistance = 0.0;
};

} // namespace Gyrant
