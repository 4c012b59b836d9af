#pragma once

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

namespace Gyrant {

// Follows the interactive operations of one camera operations object.
class OperationObserver {
public:
    virtual ~OperationObserver() = default;
    virtual void OnOperationBegun(int kind, const CameraParameters& camera) = 0;
    virtual void OnOperationStep(int kind, double step, const CameraParameters& camera) = 0;
    virtual void OnOperationEnded(int kind) = 0;
};

} // namespace Gyrant
