/*
 * Declares a shot that Begin prepares from the current camera and Step then moves by an anchored
 * share of its three distances.
 */
#pragma once

#include <GyrantUI/GyrantOriv/Core/Shot.h>

namespace Gyrant {

// Pans sideways and up while moving along the view.
class PanZoomShot : public Shot {
public:
    struct Parameters {
        int32_t anchor = AnchorStart;
        double duration = 0.0;
        double panRight = 0.0;
        double panUp = 0.0;
        double zoomDistance = 0.0;
    };

    explicit PanZoomShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations* operations) override;
    bool Step(double timeStep, CameraParameters& camera) override;

    Parameters parameters;
    // Not a plain copy: Begin pulls its target in by the zoom distance.
    CameraParameters start;

};

} // namespace Gyrant
