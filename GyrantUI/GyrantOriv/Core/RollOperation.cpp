/*
 * Rolls the camera by an angle taken from the horizontal drag or the controller's z rotation,
 * about an axis through the pivot along the view direction, starting from the camera saved in
 * Begin unless the operation is incremental.
 */
#include <GyrantUI/GyrantOriv/Core/RollOperation.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

namespace Gyrant {

void RollOperation::Begin(int x, int y, CameraOperations* operations_)
{
    Operation::Begin(x, y, operations_);
    if (operations_)
        startCamera = operations_->GetCurrentCamera();
}

double RollOperation::Angle() const
{
    if (!operations)
        return 0.0;
    const ApplicationParameters& p = operations->GetApplicationParameters();
    if (controllerDriven)
        return p.orbitFactor * rotation.z;
    // Dragging across a quarter of the viewport width gives a quarter of orbitFactor.
    return p.orbitFactor * double(currentX - startX) / double(p.viewportWidth);
}

void RollOperation::Step(double, CameraParameters& camera)
{
    if (!operations)
        return;
    rollAngle = Angle();
    // A copy, so the new eye and target are computed from values that writing to camera cannot
    // disturb.
    const CameraParameters s = incremental ? camera : startCamera;
    const Vector3 f = Unit(s.target - s.eye);
    camera.up = Turn(s.up, f, rollAngle);
    // In these controller modes just the up vector rolls; eye and target keep their places.
    if (controllerDriven && operations->GetApplicationParameters().controllerMode != 0)
        return;
    camera.target = s.pivot + Turn(s.target - s.pivot, f, rollAngle);
    camera.eye = s.pivot + Turn(s.eye - s.pivot, f, rollAngle);
}

} // namespace Gyrant
