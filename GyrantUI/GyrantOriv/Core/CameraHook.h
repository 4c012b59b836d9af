#pragma once

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

namespace Gyrant {

// Lets the application rewrite the view extents a caller computed for a
// camera (for example for the viewport's aspect). One process-wide hook,
// not owned; the library registers none.
class CameraHook {
public:
    virtual ~CameraHook() = default;
    virtual int AdjustExtents(const CameraParameters& camera, int viewportWidth, int viewportHeight,
                              double& horizontal, double& vertical) = 0;
};

// Replaces the hook; null unregisters.
void SetCameraHook(CameraHook* hook);
// The hook's answer, or 0 with the extents untouched when none is set.
int InvokeCameraHook(const CameraParameters& camera, int viewportWidth, int viewportHeight,
                     double* horizontal, double* vertical);

} // namespace Gyrant
