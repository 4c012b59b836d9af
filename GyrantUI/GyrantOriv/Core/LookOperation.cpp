/*
 * Turns the view about the eye, pitching about the right axis and then yawing. Each Step continues
 * from the direction and up vector in workingCamera, which holds the result of the step before,
 * and puts the new target in front of the eye of the camera passed in.
 */
#include <GyrantUI/GyrantOriv/Core/LookOperation.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

#include <cmath>

namespace Gyrant {

void LookOperation::Begin(int x, int y, CameraOperations* operations_)
{
    Operation::Begin(x, y, operations_);
    if (!operations_)
        return;
    startCamera = operations_->GetCurrentCamera();
    const ApplicationParameters& p = operations_->GetApplicationParameters();
    if (p.keepUpright && p.levelLook)
        MakeUpright(startCamera);
    workingCamera = startCamera;
}

void LookOperation::MakeUpright(CameraParameters& c)
{
    const Vector3 a = Unit(operations->GetUpAxis());
    c.up.Normalize();
    const Vector3 f = Unit(c.target - c.eye);
    const double m = c.up.Dot(a);
    const double l = std::fabs(f.Dot(a));
    // A camera rolled onto its side with a level view gets the axis itself as its up vector.
    if (std::fabs(m) < LengthTolerance && l < LengthTolerance) {
        c.up = a;
    } else if (1.0 - std::fabs(m) > LengthTolerance && 1.0 - l > LengthTolerance) {
        // This is the part of the axis at right angles to the view. An upside-down camera stays
        // upside down.
        c.up = f.Cross(a).Cross(f);
        if (m < 0.0)
            c.up = c.up.Negated();
    }
}

void LookOperation::Step(double, CameraParameters& camera)
{
    if (!operations)
        return;
    const ApplicationParameters& p = operations->GetApplicationParameters();
    double dx, dy;
    if (controllerDriven) {
        const Vector3 r = RotationDelta();
        dx = r.y;
        dy = r.x;
    } else {
        StepDelta(dx, dy);
    }
    const double k = p.lookFactor;
    if (p.invertLookY)
        dy = -dy;
    Vector3 w = workingCamera.target - workingCamera.eye;
    Vector3 u = workingCamera.up;
    const Vector3 r = Unit(w.Cross(u));
    w = Turn(w, r, k * dy);
    u = Unit(Turn(u, r, k * dy));

    const bool upright = p.keepUpright && p.levelLook;
    double a = k * dx;
    const Vector3 upAxis = operations->GetUpAxis();
    // The yaw is reversed once the up vector leans far enough below the horizon. With uprightLimit
    // at 10 the bound is cos(100 degrees), about -0.17.
    if (upright && u.Dot(upAxis) < std::cos((p.uprightLimit + 90.0) * DegreesToRadians))
        a = -a;
    const Vector3 axis = upright ? Unit(upAxis) : u;
    w = Turn(w, axis, a);
    u = Turn(u, axis, a);
    camera.target = camera.eye + w;
    camera.up = u;
    workingCamera = camera;
}

} // namespace Gyrant
