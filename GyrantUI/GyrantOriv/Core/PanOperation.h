#pragma once

#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

// Moves eye and target across the view so the pivot depth follows the pointer.
class PanOperation : public Operation {
public:
    void Step(double timeStep, CameraParameters& camera) override;

};

} // namespace Gyrant
