/*
 * Moves eye and target together by a growing share of a sideways, upward and forward offset,
 * computed from the camera Begin stored.
 */
#include <GyrantUI/GyrantOriv/Core/PanZoomShot.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

namespace Gyrant {

void PanZoomShot::Begin(CameraOperations* operations)
{
    if (!operations)
        return;
    start = operations->GetCurrentCamera();
    const double d = (start.target - start.eye).Length();
    const Vector3 n = Unit(start.target - start.eye);
    // Shortens the target distance by the zoom: from 10 with a zoom of 4 it becomes 6, so moving
    // both points by the full 4 brings the target back to 10. A zoom beyond the target leaves a
    // distance of 1.
    double s = double(float(d - parameters.zoomDistance));
    if (s < 0.0)
        s = 1.0;
    start.target = start.eye + n * s;
}

bool PanZoomShot::Step(double timeStep, CameraParameters& camera)
{
    const Vector3 dir = start.target - start.eye;
    const double length = dir.Length();
    if (length < LengthTolerance)
        return false;
    double f;
    if (!AnchoredFraction(parameters.anchor, 0.0, f))
        return false;
    const bool running = BeginStep(parameters.duration);
    AnchoredFraction(parameters.anchor, progress, f);
    double v = f * parameters.zoomDistance;
    // In orthographic projection the forward move stops just short of the eye-to-target distance.
    if (camera.projection == 1 && length <= v)
        v = length - LengthTolerance;
    const Vector3 offset = Unit(dir.Cross(start.up)) * (parameters.panRight * f)
        + Unit(start.up) * (parameters.panUp * f) + Unit(dir) * v;
    camera = start;
    camera.eye = start.eye + offset;
    camera.target = start.target + offset;
    FollowDistance(camera, start);
    elapsedTime += timeStep;
    return running;
}

} // namespace Gyrant
