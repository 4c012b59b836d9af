/*
 * Turns the start camera's view direction about the up axis or the horizontal axis while the eye
 * stays put. Step works from the camera saved in Begin, not from the previous frame, so rounding
 * does not build up. An unknown axis or anchor returns false with the camera untouched.
 */
#include <GyrantUI/GyrantOriv/Core/SpinShot.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

void SpinShot::Begin(CameraOperations* operations)
{
    if (!operations)
        return;
    start = operations->GetCurrentCamera();
    worldUp = operations->GetUpAxis();
}

bool SpinShot::Step(double timeStep, CameraParameters& camera)
{
    double a;
    if (!AnchoredFraction(parameters.anchor, 0.0, a) || (parameters.axis != 0 && parameters.axis != 1))
        return false;
    // Angle to subtract so that the move sits around its anchor. For 90 degrees, centre gives 45
    // and the turn runs from -45 to 45; end gives 90 and it runs from -90 to 0.
    const double offset = -a * parameters.angle;
    const bool running = BeginStep(parameters.duration);
    const Vector3 f = Unit(start.target - start.eye);
    const Vector3 axis = parameters.axis == 0 ? worldUp : Unit(f.Cross(worldUp));
    const Vector3 turned = Turn(f, axis, (parameters.angle * progress - offset) * DegreesToRadians);
    camera = start;
    camera.target = start.eye + turned;
    camera.up = worldUp;
    camera.pivot = camera.target;
    elapsedTime += timeStep;
    return running;
}

} // namespace Gyrant
