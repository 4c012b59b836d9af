/*
 * Sets the defaults that need code, an isometric home camera and two speed tweens at 1, and passes
 * fly speed calls to the flySpeed tween.
 */
#include <GyrantUI/GyrantOriv/Core/ApplicationParameters.h>

namespace Gyrant {

ApplicationParameters::ApplicationParameters()
{
    // An isometric view of the origin, its up orthogonal to the view.
    homeCamera.eye = Vector3(1.0, 1.0, 1.0);
    // Its dot product with (1, 1, 1) is -1 + 2 - 1 = 0.
    homeCamera.up = Vector3(-1.0, 2.0, -1.0);
    homeCamera.leftAngle = homeCamera.rightAngle = homeCamera.topAngle = homeCamera.bottomAngle = 45.0;
    homeCamera.orthoWidth = homeCamera.orthoHeight = 1.0;
    flySpeed.SetValue(1.0);
    walkSpeed.SetValue(1.0);
}

void ApplicationParameters::StartFlySpeed(double start, double target, double duration)
{
    flySpeed.Start(start, target, duration, 0);
}

double ApplicationParameters::FlySpeed()
{
    return flySpeed.Value();
}

void ApplicationParameters::SetFlySpeed(double value)
{
    flySpeed.SetValue(value);
}

} // namespace Gyrant
