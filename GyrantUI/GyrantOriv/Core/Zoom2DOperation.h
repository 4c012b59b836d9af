#pragma once

#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

// Scales the orthographic view size along the axis the drag chose first.
class Zoom2DOperation : public Operation {
public:
    void Begin(int x, int y, CameraOperations* operations) override;
    void Step(double timeStep, CameraParameters& camera) override;
    double startOrthoWidth = 0.0;
    double startOrthoHeight = 0.0;
    int32_t zoomAxis = 0; // 0 undecided, 1 horizontal, 2 vertical
    int32_t zoomReference = 0;
};

} // namespace Gyrant
