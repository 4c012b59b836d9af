/*
 * Turns the view about the start eye by a yaw and then a pitch. Begin stores the camera and the
 * world axes; Step rebuilds the camera from that start each time, with both angles scaled by the
 * progress less a share that depends on the anchor.
 */
#include <GyrantUI/GyrantOriv/Core/LookShot.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/Operation.h>

#include <cmath>

namespace Gyrant {

void LookShot::Begin(CameraOperations* operations)
{
    if (!operations)
        return;
    start = operations->GetCurrentCamera();
    worldFront = operations->GetFrontAxis();
    worldUp = operations->GetUpAxis();
    worldRight = worldFront.Cross(worldUp);
}

bool LookShot::Step(double timeStep, CameraParameters& camera)
{
    double a;
    if (!AnchoredFraction(parameters.anchor, 0.0, a))
        return false;
    const double anchorShare = -a;
    const bool running = BeginStep(parameters.duration);
    const double w = progress;
    const Vector3 d = start.target - start.eye;
    const Vector3 u0 = start.up;
    const Vector3 r0 = d.Cross(u0);
    // With a share of 0.5, a yaw of 40 degrees runs from -20 to 20.
    double yaw = (w * parameters.yaw - anchorShare * parameters.yaw) * DegreesToRadians;
    const double c = u0.Dot(worldUp);
    if (c < -LengthTolerance || (std::fabs(c) < LengthTolerance && d.Dot(worldUp) > LengthTolerance))
        yaw = -yaw;
    worldUp.Normalize();
    const Vector3 d1 = Turn(d, worldUp, yaw);
    const Vector3 r1 = Unit(Turn(r0, worldUp, yaw));
    const Vector3 u1 = Turn(u0, worldUp, yaw);
    // Leaving out the part along the up axis keeps the pitch axis level even when the camera is
    // rolled.
    const Vector3 p = Unit(worldFront * r1.Dot(worldFront) + worldRight * r1.Dot(worldRight));
    const double pitch = (w * parameters.pitch - anchorShare * parameters.pitch) * DegreesToRadians;
    camera = start;
    camera.target = start.eye + Turn(d1, p, pitch);
    camera.up = Unit(Turn(u1, p, pitch));
    elapsedTime += timeStep;
    return running;
}

} // namespace Gyrant
