/*
 * Shifts eye and target by the same offset, which keeps the view direction, and scales it so that
 * a pointer fraction of the viewport covers the same fraction of the visible size at the pivot.
 */
#include <GyrantUI/GyrantOriv/Core/PanOperation.h>

#include <GyrantUI/GyrantOriv/Core/CameraHook.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

#include <cmath>

namespace Gyrant {

void PanOperation::Step(double, CameraParameters& camera)
{
    if (!operations)
        return;
    const ApplicationParameters& p = operations->GetApplicationParameters();
    double dx, dy;
    if (controllerDriven) {
        const Vector3 t = TranslationDelta();
        dx = 0.5 * t.x;
        dy = -0.5 * t.y;
    } else {
        StepDelta(dx, dy);
    }
    // The hook receives pointers to both deltas, so it runs before they are used.
    InvokeCameraHook(camera, p.viewportWidth, p.viewportHeight, &dx, &dy);
    const Vector3 v = camera.target - camera.eye;
    const Vector3 left = Unit(camera.up.Cross(v));
    const Vector3 up = Unit(v.Cross(left));
    double width, height;
    if (camera.projection == 1) {
        width = camera.orthoWidth;
        height = camera.orthoHeight;
    } else {
        // Depth of the pivot along the view. At depth 10 with left and right angles of 45 degrees
        // the width is 20, so dx = 0.1 moves 2 units before panFactor.
        const double d = (camera.pivot - camera.eye).Dot(Unit(v));
        width = (std::tan(camera.rightAngle * DegreesToRadians) + std::tan(camera.leftAngle * DegreesToRadians)) * d;
        height = (std::tan(camera.bottomAngle * DegreesToRadians) + std::tan(camera.topAngle * DegreesToRadians)) * d;
    }
    const Vector3 m = (left * (std::fabs(width) * dx) + up * (std::fabs(height) * dy)) * p.panFactor;
    camera.eye = camera.eye + m;
    camera.target = camera.target + m;
}

} // namespace Gyrant
