/*
 * Swings the eye around the start camera's target by a yaw and then a pitch. Begin stores the
 * camera and up axis, and each Step computes the view afresh from them, so errors do not add up.
 */
#include <GyrantUI/GyrantOriv/Core/OrbitShot.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

void OrbitShot::Begin(CameraOperations* operations)
{
    if (!operations)
        return;
    start = operations->GetCurrentCamera();
    worldUp = operations->GetUpAxis();
}

bool OrbitShot::Step(double timeStep, CameraParameters& camera)
{
    double a;
    if (!AnchoredFraction(parameters.anchor, 0.0, a))
        return false;
    // With a share of 0.5 a yaw of 90 degrees runs from -45 to 45, passing the start view halfway.
    const double anchorShare = -a; // 0, 0.5 or 1
    const bool running = BeginStep(parameters.duration);
    const double w = progress;
    const double yaw = (w * parameters.yaw - anchorShare * parameters.yaw) * DegreesToRadians;
    const double pitch = (w * parameters.pitch - anchorShare * parameters.pitch) * DegreesToRadians;
    const Vector3 g = start.target - start.eye;
    // A view along the up axis has no usable right axis, so the camera's own up vector steps in.
    const Vector3 axis = g.Cross(worldUp).Length() < LengthTolerance ? start.up : worldUp;
    const Vector3 g1 = Turn(g, axis, yaw);
    const Vector3 p = Unit(g1.Cross(axis));
    const Vector3 g2 = Turn(g1, p, pitch);
    camera = start;
    camera.eye = start.target - g2;
    camera.up = Turn(axis, p, pitch);
    camera.pivot = camera.target;
    elapsedTime += timeStep;
    return running;
}

} // namespace Gyrant
