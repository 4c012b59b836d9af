#pragma once

#include <GyrantUI/GyrantOriv/Core/Shot.h>

namespace Gyrant {

// Never ends by itself: every step pulls the camera towards the nearest of
// the 26 standard view directions, strongly when already close.
class ClosestViewAlignShot : public Shot {
public:
    struct Parameters {
        bool alignUp = false;
        bool smooth = false;
        double tolerance = 0.0;
    };

    explicit ClosestViewAlignShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations* operations) override;
    bool Step(double timeStep, CameraParameters& camera) override;

    Parameters parameters;
    Vector3 directions[26];
    Vector3 axisA, axisB, axisC;

    // The negated entry closest to x, normalised.
    Vector3 NearestDirection(const Vector3& x, bool facesOnly) const;
};

} // namespace Gyrant
