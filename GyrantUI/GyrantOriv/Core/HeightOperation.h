#pragma once

#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

// Raises or lowers the eye along the up direction between limits.
class HeightOperation : public Operation {
public:
    void Begin(int x, int y, CameraOperations* operations) override;
    void Step(double timeStep, CameraParameters& camera) override;
    double HeightStep(int pixels) const;
    double LimitStep(double x, int pixels);
    void ApplyOffset(CameraParameters& camera);
    // Where the eye stands between the limits, 0 to 1.
    double HeightFraction();
    CameraParameters startCamera;
    double minHeight = 0.0;
    double maxHeight = 0.0;
    double heightOffset = 0.0;
    bool stoppedAtTop = false;
    bool stoppedAtBottom = false;
};

} // namespace Gyrant
