/*
 * Moves eye, target and pivot by one common offset per step, so the view direction and distance
 * stay the same. The pointer's offset acts as a velocity scaled by the time step, so the camera
 * keeps moving while the pointer rests away from its start.
 */
#include <GyrantUI/GyrantOriv/Core/SlideOperation.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

namespace Gyrant {

void SlideOperation::Begin(int x, int y, CameraOperations* operations_)
{
    Operation::Begin(x, y, operations_);
    if (operations_)
        startCamera = operations_->GetCurrentCamera();
}

void SlideOperation::Step(double timeStep, CameraParameters& camera)
{
    if (!operations)
        return;
    double fx, fy;
    TotalDelta(fx, fy);
    // Negative because it scales the left vector: a positive fx moves the camera right.
    const double a = -fx * timeStep;
    const double b = fy * timeStep;
    const Vector3 v = camera.target - camera.eye;
    const Vector3 left = Unit(camera.up.Cross(v));
    const Vector3 m = (left * a + Unit(v) * b) * operations->GetApplicationParameters().slideFactor;
    camera.eye = camera.eye + m;
    camera.target = camera.target + m;
    camera.pivot = camera.pivot + m;
}

} // namespace Gyrant
