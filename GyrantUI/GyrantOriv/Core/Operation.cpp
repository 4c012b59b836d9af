/*
 * Holds the input state shared by the camera gestures and turns it into deltas for Step. Begin
 * puts all pointer positions on one point, SetPointer moves the current one, and EndStep makes it
 * the base of the next step; calling EndStep before Step has read the delta would lose that
 * movement. The free functions at the end do the rotation arithmetic.
 */
#include <GyrantUI/GyrantOriv/Core/Operation.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/Quaternion.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

void Operation::Begin(int x, int y, CameraOperations* operations_)
{
    startX = lastX = currentX = x;
    startY = lastY = currentY = y;
    operations = operations_;
}

void Operation::Move3D(const Vector3& t, const Vector3& r)
{
    // Saving the old totals first makes the deltas equal the latest t and r. A second call before
    // a step replaces the first delta, and EndStep does not clear it.
    previousTranslation = translation;
    previousRotation = rotation;
    translation = translation + t;
    rotation = rotation + r;
}

void Operation::SetControllerDriven(bool driven)
{
    controllerDriven = driven;
}

Vector3 Operation::GetUpDirection()
{
    if (!operations)
        return Vector3(0.0, 1.0, 0.0);
    Vector3 up = operations->GetApplicationParameters().useWorldUp ? operations->GetUpAxis()
                                                                   : operations->GetCurrentCamera().up;
    up.Normalize();
    return up;
}

void Operation::SetPointer(int x, int y)
{
    currentX = x;
    currentY = y;
}

void Operation::SetKey(int key, bool down)
{
    if (key == 3)
        raiseKeyDown = down;
    else if (key == 4)
        lowerKeyDown = down;
}

void Operation::EndStep()
{
    lastX = currentX;
    lastY = currentY;
}

void Operation::ToViewportFraction(int dx, int dy, double& fx, double& fy) const
{
    if (!operations) {
        fx = fy = 0.0;
        return;
    }
    const ApplicationParameters& p = operations->GetApplicationParameters();
    // The casts avoid integer division: 40 pixels of 800 give 0.05, not 0.
    fx = double(dx) / double(p.viewportWidth);
    fy = double(dy) / double(p.viewportHeight);
}

void Operation::StepDelta(double& fx, double& fy) const
{
    ToViewportFraction(currentX - lastX, currentY - lastY, fx, fy);
}

void Operation::TotalDelta(double& fx, double& fy) const
{
    ToViewportFraction(currentX - startX, currentY - startY, fx, fy);
}

Vector3 Turn(const Vector3& v, const Vector3& axis, double angle)
{
    const double s = std::sin(angle / 2.0);
    return Rotate(Quaternion(std::cos(angle / 2.0), axis.x * s, axis.y * s, axis.z * s), v);
}

double SignedAngle(Vector3& a, Vector3& b, Vector3& axis)
{
    a.Normalize();
    b.Normalize();
    // Rounding can push the dot product of unit vectors just past 1, where acos returns NaN.
    const double c = std::max(-1.0, std::min(1.0, a.Dot(b)));
    const Vector3 n = Unit(a.Cross(b));
    if (n.Dot(n) == 0.0)
        return c > 0.0 ? 0.0 : Pi;
    // The normal is flipped to the side of the caller's axis, so the sign of the result refers to
    // that side.
    axis = n.Dot(axis) > 0.0 ? n : n.Negated();
    const double theta = std::acos(c) / DegreesToRadians;
    // A quarter turn of b tells the two directions apart: if it leans towards a, the angle is
    // negative.
    const Vector3 bTurned = Unit(Turn(b, axis, Pi / 2.0));
    return (bTurned.Dot(a) > 0.0 ? -theta : theta) * DegreesToRadians;
}

} // namespace Gyrant
