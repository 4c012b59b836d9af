/*
 * Flies the eye in a straight line to a set distance from a point while the view turns towards it.
 * Begin works out the whole move as an eye displacement, a yaw about the up axis and a pitch; Step
 * applies the current fraction of each to the start camera, so rounding errors do not build up
 * from step to step.
 */
#include <GyrantUI/GyrantOriv/Core/LookAtShot.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/Operation.h>

#include <cmath>

namespace Gyrant {

namespace {

// Whether a unit vector runs along the (unit) axis, either way.
bool lookAtAlongAxis(const Vector3& v, const Vector3& axis)
{
    // For unit vectors the length of the cross product is the sine of the angle between them, so
    // it is near 0 for parallel and opposite vectors alike.
    return v.Cross(axis).Length() < LengthTolerance;
}

} // namespace

void LookAtShot::Begin(CameraOperations* operations)
{
    if (!operations)
        return;
    flip = false;
    start = operations->GetCurrentCamera();
    start.up.Normalize();
    worldUp = Unit(operations->GetUpAxis());
    parameters.viewFrom.Normalize();
    const Vector3& P = parameters.point;
    const Vector3& Dv = parameters.viewFrom;
    const double L = parameters.distance;
    eyeDisplacement = (P + Dv * L) - start.eye;

    const Vector3 f0 = Unit(start.target - start.eye);
    const Vector3 f1 = Dv.Negated();
    Vector3 r1 = Unit(f1.Cross(worldUp));
    const Vector3 h0 = f0 - worldUp * f0.Dot(worldUp);
    const Vector3 h1 = f1 - worldUp * f1.Dot(worldUp);
    yaw = 0.0;
    Vector3 f0Turned = f0;
    if (!lookAtAlongAxis(f1, worldUp)) {
        Vector3 axis = worldUp;
        if (!lookAtAlongAxis(f0, worldUp)) {
            Vector3 a = h0, b = h1;
            yaw = SignedAngle(a, b, axis);
            f0Turned = Unit(Turn(f0, worldUp, yaw));
        } else {
            // A vertical view has no heading, so the up vector stands in for it. When looking
            // straight up that vector points backwards, hence the negated heading.
            Vector3 a = start.up;
            Vector3 b = f0.Dot(worldUp) >= 0.0 ? h1.Negated() : h1;
            yaw = SignedAngle(a, b, axis);
            flip = true;
        }
    } else {
        // The final view is vertical: it needs no yaw, and the right axis comes from the start
        // view because the final one cannot give it.
        r1 = Unit(f0.Cross(worldUp));
    }
    Vector3 a = f0Turned, b = f1;
    pitch = SignedAngle(a, b, r1);

    // The size of the view at distance L: 45 degrees to each side at distance 10 gives a width of
    // 20.
    endOrthoWidth = (std::tan(start.rightAngle * DegreesToRadians) + std::tan(start.leftAngle * DegreesToRadians)) * L;
    endOrthoHeight = (std::tan(start.bottomAngle * DegreesToRadians) + std::tan(start.topAngle * DegreesToRadians)) * L;
    startDistance = (start.target - start.eye).Length();
    // With nothing to move or turn, the shot starts at its end.
    if (eyeDisplacement.Length() < LengthTolerance && std::fabs(yaw) < LengthTolerance
        && std::fabs(pitch) < LengthTolerance)
        elapsedTime = parameters.duration;
}

bool LookAtShot::Step(double timeStep, CameraParameters& camera)
{
    const bool running = BeginStep(parameters.duration);
    const double w = progress;
    const Vector3 g0 = start.target - start.eye;
    camera.eye = start.eye + eyeDisplacement * w;
    const double d = startDistance + (parameters.distance - startDistance) * w;
    Vector3 g;
    if (!flip) {
        const Vector3 g1 = Turn(g0, worldUp, w * yaw);
        const Vector3 n = Unit(g1.Cross(worldUp));
        g = Unit(Turn(g1, n, w * pitch));
        camera.up = Turn(Turn(start.up, worldUp, w * yaw), n, w * pitch);
    } else {
        const Vector3 u1 = Turn(start.up, worldUp, w * yaw);
        const Vector3 n = Unit(g0.Cross(u1));
        camera.up = Unit(Turn(u1, n, w * pitch));
        g = Unit(Turn(Turn(g0, worldUp, w * yaw), n, w * pitch));
    }
    camera.target = camera.eye + g * d;
    if ((camera.target - camera.eye).Length() < LengthTolerance)
        camera.target = camera.eye - parameters.viewFrom;
    if (w == 1.0)
        camera.target = parameters.point;
    camera.orthoWidth = Lerp(start.orthoWidth, endOrthoWidth, w);
    camera.orthoHeight = Lerp(start.orthoHeight, endOrthoHeight, w);
    camera.pivot = parameters.point;
    elapsedTime += timeStep;
    return running;
}

} // namespace Gyrant
