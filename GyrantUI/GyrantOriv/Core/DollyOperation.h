#pragma once

#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

// Moves eye and target along the view direction.
class DollyOperation : public Operation {
public:
    void Step(double timeStep, CameraParameters& camera) override;
    double StepAmount(const CameraParameters& camera) const;

};

} // namespace Gyrant
