/*
 * Computes each pose afresh from the camera captured in Begin, so rounding does not build up. Step
 * places a quarter ellipse relative to that eye, using the anchor, and then reads a point on it
 * from the progress.
 */
#include <GyrantUI/GyrantOriv/Core/CraneShot.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

#include <cmath>

namespace Gyrant {

void CraneShot::Begin(CameraOperations* operations)
{
    if (operations)
        start = operations->GetCurrentCamera();
}

bool CraneShot::Step(double timeStep, CameraParameters& camera)
{
    double anchored;
    // Bad parameters end the shot with the camera untouched.
    if (!AnchoredFraction(parameters.anchor, 0.0, anchored)
        || (parameters.direction != 0 && parameters.direction != 1))
        return false;
    const double a = -anchored;
    const bool running = BeginStep(parameters.duration);
    const double w = progress;
    const Vector3 f = Unit(start.target - start.eye);
    const Vector3 r = Unit(f.Cross(start.up));
    const Vector3 u = start.up;
    const double m = parameters.direction == 0 ? a : 1.0 - a;
    const double l = parameters.direction == 0 ? 1.0 - a : a;
    const double R = std::fabs(parameters.radius);
    const double k = parameters.forwardRatio;
    const double s = parameters.sideDistance;
    // Chosen so that a = 0 starts the path at start.eye and a = 1 ends it there.
    const Vector3 base = start.eye - f * (m * R * k) - u * (l * R) - r * (s * a);
    const double phi = (parameters.direction == 0 ? w * 90.0 : 90.0 - w * 90.0) * DegreesToRadians;
    camera = start;
    // With direction 0, radius 10, forwardRatio 1, a = 0 and no side distance, half way (45
    // degrees) is 2.93 forward and 7.07 down. The drop comes first and the forward motion last.
    camera.eye = base + f * ((1.0 - std::cos(phi)) * std::fabs(R * k)) + u * ((1.0 - std::sin(phi)) * R) + r * (w * s);
    // Moving the target along f keeps the view direction; with keepTarget the camera turns towards
    // the fixed target instead.
    if (!parameters.keepTarget) {
        camera.target = camera.eye + f * (start.target - camera.eye).Length();
        camera.pivot = camera.target;
    }
    FollowDistance(camera, start);
    elapsedTime += timeStep;
    return running;
}

} // namespace Gyrant
