/*
 * Declares a shot that moves the camera by offsets measured along the starting view's right, up
 * and forward directions.
 */
#pragma once

#include <GyrantUI/GyrantOriv/Core/Shot.h>

namespace Gyrant {

// Flies to frame a rectangle the caller turned into offsets.
class ZoomRectShot : public Shot {
public:
    struct Parameters {
        int32_t reserved = 0;
        double duration = 0.0;
        double offsetRight = 0.0;
        double offsetUp = 0.0;
        double offsetForward = 0.0;
    };

    explicit ZoomRectShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations* operations) override;
    bool Step(double timeStep, CameraParameters& camera) override;
    virtual double GetZoomScale() const { return zoomScale; }

    Parameters parameters;
    CameraParameters start;
    // While false, Step advances time but does not touch the camera.
    bool active = false;
    // Starting pivot depth divided by the current one.
    double zoomScale = 1.0;
    Vector3 offset;
};

} // namespace Gyrant
