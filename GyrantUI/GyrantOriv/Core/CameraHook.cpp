#include <GyrantUI/GyrantOriv/Core/CameraHook.h>

namespace Gyrant {

namespace {
CameraHook* registeredCameraHook = nullptr;
}

void SetCameraHook(CameraHook* hook)
{
    registeredCameraHook = hook;
}

int InvokeCameraHook(const CameraParameters& camera, int viewportWidth, int viewportHeight,
                     double* horizontal, double* vertical)
{
    if (!registeredCameraHook || !horizontal || !vertical)
        return 0;
    return registeredCameraHook->AdjustExtents(camera, viewportWidth, viewportHeight, *horizontal,
                                               *vertical);
}

} // namespace Gyrant
