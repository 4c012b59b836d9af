/*
 * Turns the pointer's offset from where the gesture began into a turn and a walk on every step, so
 * a still pointer keeps the camera moving. The pointer position may run past the viewport edges;
 * whole-viewport wrap offsets, refreshed on entering the dead zone, bring it back into range.
 * Begin must run first, since it resets those offsets. The pointer tests and Step subtract the
 * offsets, while the dead zone test folds the position instead.
 */
#include <GyrantUI/GyrantOriv/Core/FlyOperation.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/Quaternion.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Gyrant {

namespace {

bool flyFastFlag = false;

// Folds a position into [1, size]: remainder with the dividend's sign, plus
// size when below 1.
int flyFold(int value, int size)
{
    // With size 800, -30 becomes 770, 810 becomes 10 and 800 stays 800. size must not be zero.
    int folded = value % size;
    if (folded < 1)
        folded += size;
    return folded;
}

// Sine ease below 1, linear growth beyond.
double flyRamp(double t)
{
    if (t <= 0.0)
        return 0.0;
    if (t < 1.0)
        return (std::sin((t - 0.5) * Pi) + 1.0) / 2.0;
    return t;
}

} // namespace

int FlyOperation::DeadZone() const
{
    return operations ? operations->GetApplicationParameters().flyDeadZone : 0;
}

void FlyOperation::Begin(int x, int y, CameraOperations* operations_)
{
    Operation::Begin(x, y, operations_);
    if (operations_)
        startCamera = operations_->GetCurrentCamera();
    wrapOffsetX = wrapOffsetY = 0;
    inDeadZone = true;
}

bool FlyOperation::IsPointerAbove() const
{
    // Window y grows downwards here, so a smaller value is above the start.
    return currentY - wrapOffsetY < startY - DeadZone();
}

bool FlyOperation::IsPointerBelow() const
{
    return DeadZone() + startY < currentY - wrapOffsetY;
}

bool FlyOperation::IsPointerRight() const
{
    return DeadZone() + startX < currentX - wrapOffsetX;
}

bool FlyOperation::IsPointerLeft() const
{
    return currentX - wrapOffsetX < startX - DeadZone();
}

bool FlyOperation::IsFast() const
{
    return flyFastFlag;
}

void FlyOperation::SetFast(bool fast)
{
    flyFastFlag = fast;
}

bool FlyOperation::IsInDeadZone() const
{
    if (!operations)
        return true;
    const ApplicationParameters& p = operations->GetApplicationParameters();
    const int z = p.flyDeadZone;
    const int cx = flyFold(currentX, p.viewportWidth);
    const int cy = flyFold(currentY, p.viewportHeight);
    return std::abs(cy - startY) < z && std::abs(cx - startX) < z;
}

void FlyOperation::SetInDeadZone(bool in)
{
    // Staying inside must not recompute the offsets; they change only on the way in.
    if (inDeadZone && in)
        return;
    if (!inDeadZone && in && operations) {
        const ApplicationParameters& p = operations->GetApplicationParameters();
        const int width = p.viewportWidth, height = p.viewportHeight;
        const int z2 = 2 * p.flyDeadZone;
        const int bx = (currentX - startX) % width;
        const int by = (currentY - startY) % height;
        // Pushes the position outwards by two dead zones, because the division below truncates
        // towards zero. With width 800, dead zone 10, start 400 and current 1195, the difference
        // 795 alone would give offset 0; 815 gives 800, and the pointer then counts as 5 left of
        // the start.
        const int hx = bx < 0 ? currentX - z2 : currentX + z2;
        const int hy = by < 0 ? currentY - z2 : currentY + z2;
        wrapOffsetX = ((hx - startX) / width) * width;
        wrapOffsetY = ((hy - startY) / height) * height;
    }
    inDeadZone = in;
}

CursorID FlyOperation::CursorForState() const
{
    if (IsInDeadZone())
        return CursorID(6);
    const bool f = IsPointerAbove(), b = IsPointerBelow(), r = IsPointerRight(), l = IsPointerLeft();
    int cursor;
    if (f)
        cursor = r ? 19 : l ? 20 : 15;
    else if (b)
        cursor = r ? 21 : l ? 22 : 16;
    else
        cursor = r ? 17 : l ? 18 : 6;
    // The table holds the fast cursors, and each slow one lies 8 below. An offset of exactly the
    // dead zone passes neither kind of strict test and keeps 6.
    if (cursor != 6 && !flyFastFlag)
        cursor -= 8;
    return CursorID(cursor);
}

void FlyOperation::Step(double timeStep, CameraParameters& camera)
{
    if (!operations)
        return;
    ApplicationParameters& p = operations->GetApplicationParameters();
    if (IsInDeadZone())
        SetInDeadZone(true);
    else
        inDeadZone = false;

    double ox, oy, zx, zy;
    ToViewportFraction(currentX - wrapOffsetX - startX, currentY - wrapOffsetY - startY, ox, oy);
    ToViewportFraction(p.flyDeadZone, p.flyDeadZone, zx, zy);
    // Only the part beyond the dead zone counts, so motion starts from zero at its edge. An offset
    // of 0.12 with a zone of 0.02 and a ramp width of 0.2 gives t = 0.5.
    const double rx = flyRamp(std::max(0.0, std::fabs(ox) - zx) / p.flyRampWidth);
    const double ry = flyRamp(std::max(0.0, std::fabs(oy) - zy) / p.flyRampWidth);
    double a = rx * timeStep > 0.0 ? rx * timeStep : 0.0;
    if (ox > 0.0)
        a = -a;
    // Pointer above the start walks forward, below it backward.
    double w = ry * timeStep > 0.0 ? ry * timeStep : 0.0;
    if (oy > 0.0)
        w = -w;

    const Vector3 v = camera.target - camera.eye;
    const double dist = v.Length();
    Vector3 f = Unit(v);
    const Vector3 L = operations->GetFrontAxis();
    const Vector3 M = operations->GetUpAxis();
    const Vector3 S = L.Cross(M);
    // Drops the part of the view along the up axis, leaving a level heading. Looking straight
    // along that axis leaves almost nothing to normalise, so the camera's up stands in.
    Vector3 h = S * S.Dot(f) + L * L.Dot(f);
    h = h.Length() > LengthTolerance ? Unit(h) : camera.up;
    // The wheel's walk-speed factor scales the walk too.
    double s = p.FlySpeed() * p.walkSpeed.Value() * p.speedFactor * w;

    // Taken before the turn below, so this step still walks along the old heading.
    Vector3 m = p.useWorldUp ? h : f;
    const double B = M.Dot(camera.up);
    const double C = M.Dot(f);
    if (p.useWorldUp
        && ((B < -LengthTolerance && C < -0.7960837985490558) || (B > LengthTolerance && C > 0.7960837985490558)))
        m = m.Negated();

    a *= p.flyTurnFactor;
    double E = -a;
    const Vector3 axis = p.useWorldUp ? M : camera.up;
    // An upside-down camera sees a turn about the world axis reversed, so the angle's sign is
    // switched to match the pointer.
    if (p.useWorldUp && (B < -LengthTolerance || (std::fabs(B) < LengthTolerance && C > LengthTolerance)))
        E = a;
    Quaternion q(std::cos(E / 2.0), std::sin(E / 2.0) * axis.x, std::sin(E / 2.0) * axis.y, std::sin(E / 2.0) * axis.z);
    Normalize(q);
    f = Unit(Rotate(q, f));
    camera.up = Unit(Rotate(q, camera.up));

    camera.eye = camera.eye + m * s;
    // Rebuilding the target from the turned direction keeps the viewing distance.
    camera.target = camera.eye + f * dist;

    const Vector3 U = p.useWorldUp ? Unit(M) : Unit(camera.up);
    // The raise and lower keys reuse the walking step as their speed; the minimum lets them work
    // while the walk is stopped.
    if (s == 0.0)
        s = p.flyMinimumSpeed;
    // Walking backward makes s negative, which would otherwise swap the two keys. Holding both
    // cancels out, as k is then 0.
    s = std::fabs(s);
    const double k = (raiseKeyDown ? 1.0 : 0.0) - (lowerKeyDown ? 1.0 : 0.0);
    camera.eye = camera.eye + U * (s * k);
    camera.target = camera.target + U * (s * k);
}

} // namespace Gyrant
