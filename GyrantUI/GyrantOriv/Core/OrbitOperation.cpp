/*
 * Turns a camera about its pivot from pointer or controller deltas. Begin has to run first: it
 * copies the current camera, clears the detents and lays out the 26 snap directions in the
 * application's frame. Step then hands the deltas to StepUpright or StepFree. Both ask SnapOffsets
 * how far the working camera is from the nearest snap view and, while snapping, let SnapStep turn
 * that offset into the angle to apply. The result is stored back as the working camera, from which
 * the next step measures.
 */
#include <GyrantUI/GyrantOriv/Core/OrbitOperation.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

#include <cmath>
#include <limits>

namespace Gyrant {

namespace {

// Faces, edges, then corners of a cube, before the snap frame is applied.
void orbitFillStandardDirections(Vector3 (&d)[26])
{
    // The six faces have to stay in front, because NearestSnapDirection searches just the first
    // six entries when asked for faces only.
    const Vector3 list[18] = {Vector3(-1, 0, 0),  Vector3(1, 0, 0),   Vector3(0, -1, 0),  Vector3(0, 1, 0),
                              Vector3(0, 0, -1),  Vector3(0, 0, 1),   Vector3(-1, -1, 0), Vector3(-1, 1, 0),
                              Vector3(1, -1, 0),  Vector3(1, 1, 0),   Vector3(0, -1, -1), Vector3(0, -1, 1),
                              Vector3(0, 1, -1),  Vector3(0, 1, 1),   Vector3(-1, 0, -1), Vector3(1, 0, -1),
                              Vector3(-1, 0, 1),  Vector3(1, 0, 1)};
    for (int i = 0; i < 18; ++i)
        d[i] = list[i];
    int i = 18;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            for (int z = -1; z <= 1; z += 2)
                d[i++] = Vector3(x, y, z);
}

bool orbitVectorsDiffer(const Vector3& a, const Vector3& b)
{
    // Exact comparison is enough here: the same stored direction passes through the same
    // arithmetic on each step and yields the same numbers.
    return a.x != b.x || a.y != b.y || a.z != b.z;
}

} // namespace

OrbitOperation::OrbitOperation()
{
    orbitFillStandardDirections(snapDirections);
}

void OrbitOperation::Begin(int x, int y, CameraOperations* operations_)
{
    Operation::Begin(x, y, operations_);
    if (!operations_)
        return;
    const ApplicationParameters& p = operations_->GetApplicationParameters();
    startCamera = operations_->GetCurrentCamera();
    snapping = p.orbitSnapping;
    const Vector3 axis0 = p.useOrbitAxes ? p.orbitUpAxis : operations_->GetUpAxis();
    // Levels a rolled camera: its up vector becomes the part of the axis square to the view,
    // negated if the camera hung upside down. With the view along the axis that part would vanish,
    // and with the up vector square to the axis the sign would be undecided, so such cameras keep
    // their up vector.
    if (p.keepUpright && p.levelLook) {
        const Vector3 a = Unit(axis0);
        startCamera.up.Normalize();
        const double o = startCamera.up.Dot(a);
        const Vector3 f = Unit(startCamera.target - startCamera.eye);
        const double w = std::fabs(f.Dot(a));
        if (1.0 - std::fabs(o) > LengthTolerance && std::fabs(o) > LengthTolerance && 1.0 - w > LengthTolerance
            && w > LengthTolerance) {
            startCamera.up = f.Cross(a).Cross(f);
            if (o < 0.0)
                startCamera.up = startCamera.up.Negated();
        }
    }
    workingCamera = startCamera;

    // The snap frame pairs opposite to GetUpAxis and GetFrontAxis.
    orbitFillStandardDirections(snapDirections);
    const Vector3 F = Unit(p.sceneReference ? p.cubeFront : p.worldFront);
    const Vector3 U = Unit(p.sceneReference ? p.cubeUp : p.worldUp);
    const Vector3 S = Unit(F.Cross(U));
    // Overwrites the directions in place, which is why they are refilled from the plain cube
    // first; otherwise a second Begin would apply the frame on top of the previous one.
    for (Vector3& d : snapDirections)
        d = F * d.x + U * d.y + S * d.z;

    horizontalDetent = horizontalAngle = verticalDetent = verticalAngle = 0.0;
    horizontalSnapped = verticalSnapped = false;
    lastSnapDirection = Vector3();
}

// Compares by dot product, so v need not have unit length, but the stored directions must be
// normalised because edges and corners are longer than faces. On a tie the earlier entry wins, so
// a face beats an edge and an edge beats a corner.
Vector3 OrbitOperation::NearestSnapDirection(const Vector3& v, bool facesOnly) const
{
    const int count = facesOnly ? 6 : 26;
    int best = 0;
    double bestDot = -std::numeric_limits<double>::max();
    for (int i = 0; i < count; ++i) {
        const double d = v.Dot(Unit(snapDirections[i].Negated()));
        if (d > bestDot) {
            bestDot = d;
            best = i;
        }
    }
    return snapDirections[best];
}

// Measures from the working camera, not the start camera. The vertical angle is taken after the
// view and right axis have been turned by the horizontal one, so the two angles applied in that
// order reach the snap view.
void OrbitOperation::SnapOffsets(const Vector3& a, double& h, double& v)
{
    h = v = 0.0;
    if (!snapping || !operations)
        return;
    CameraParameters& W = workingCamera;
    if (operations->GetApplicationParameters().keepUpright) {
        Vector3 f = Unit(W.target - W.eye);
        const Vector3 s = Unit(NearestSnapDirection(f, false)).Negated();
        const double d = a.Dot(f);
        if (std::fabs(std::fabs(d) - 1.0) >= LengthTolerance) {
            // Both vectors lose their part along the axis, which leaves pure headings to compare.
            Vector3 from = f - a * d;
            Vector3 to = s - a * a.Dot(s);
            Vector3 axis = a;
            h = SignedAngle(from, to, axis);
            Vector3 fTurned = Turn(f, a, h);
            Vector3 sCopy = s;
            Vector3 rTurned = Turn(f.Cross(W.up), a, h);
            v = SignedAngle(fTurned, sCopy, rTurned);
        } else {
            v = 0.0;
            W.up.Normalize();
            // Looking straight along the axis leaves no heading to measure, so the up vector is
            // matched against the six faces instead.
            Vector3 t = Unit(NearestSnapDirection(W.up, true)).Negated();
            Vector3 axis = a;
            Vector3 up = W.up;
            h = SignedAngle(up, t, axis);
        }
        if (orbitVectorsDiffer(s, lastSnapDirection)) {
            // The vertical detent lets go only when the new direction has another height along the
            // axis. Going from one face to its neighbour at the same height leaves it holding.
            if (std::fabs(a.Dot(s) - a.Dot(lastSnapDirection)) > LengthTolerance)
                verticalSnapped = false;
            lastSnapDirection = s;
        }
    } else {
        Vector3 pv = W.target - W.eye;
        const Vector3 r = pv.Cross(W.up);
        const Vector3 s = Unit(NearestSnapDirection(pv, false)).Negated();
        Vector3 to = s - a * a.Dot(s);
        Vector3 axis = a;
        h = SignedAngle(pv, to, axis);
        Vector3 pTurned = Turn(pv, a, h);
        Vector3 sCopy = s;
        Vector3 rTurned = Turn(r, a, h);
        v = SignedAngle(pTurned, sCopy, rTurned);
        if (orbitVectorsDiffer(s, lastSnapDirection)) {
            // Free orbit has no fixed axis that two snap directions could share, so a new nearest
            // direction releases both detents.
            horizontalSnapped = verticalSnapped = false;
            lastSnapDirection = s;
        }
    }
}

// Works in two states. While snapped it swallows movement until enough has piled up; otherwise it
// scales the step near a snap view and stops exactly on it when the step would overshoot.
double OrbitOperation::SnapStep(bool vertical, double o, double b)
{
    const ApplicationParameters& p = operations->GetApplicationParameters();
    const double k = p.orbitFactor;
    const double alpha = vertical ? p.verticalSnapAngle : p.horizontalSnapAngle;
    const double outer = vertical ? p.verticalSnapOuterFactor : p.horizontalSnapOuterFactor;
    const double inner = vertical ? p.verticalSnapInnerFactor : p.horizontalSnapInnerFactor;
    const double band = vertical ? p.verticalSnapBand : p.horizontalSnapBand;
    bool& snapped = vertical ? verticalSnapped : horizontalSnapped;
    double& detent = vertical ? verticalDetent : horizontalDetent;
    const double rho = p.snapRelease;

    if (snapped) {
        // The raw delta piles up here and the camera stands still until the sum passes rho. With
        // rho 0.1, two deltas of 0.06 give 0.12: the first returns 0, the second releases the
        // detent and turns by the surplus 0.02, times k / inner.
        detent += b;
        if (detent < -rho) {
            snapped = false;
            return (detent + rho) * k / inner;
        }
        if (detent > rho) {
            snapped = false;
            return (detent - rho) * k / inner;
        }
        return 0.0;
    }
    double result = k * b;
    const double m = std::fabs(o);
    if (m <= alpha) {
        // With alpha 10 and band 0.2, offsets up to 8 use the inner factor and those from there to
        // 10 the outer one. A step toward the snap view is multiplied by the factor, a step away
        // from it divided.
        const double factor = m <= (1.0 - band) * alpha ? inner : outer;
        if (o * b > 0.0)
            result *= factor;
        else
            result /= factor;
    }
    // An overshooting step is cut to the offset: at offset 0.05 a step of 0.08 returns 0.05 and
    // lands on the snap view. Both detent sums restart from zero.
    if (result * o > 0.0 && std::fabs(result) > m) {
        horizontalDetent = verticalDetent = 0.0;
        snapped = true;
        return o;
    }
    return result;
}

void OrbitOperation::Step(double, CameraParameters& camera)
{
    if (!operations)
        return;
    double sx, sy;
    if (controllerDriven) {
        // Rotation about y drives the horizontal orbit and rotation about x the vertical one.
        const Vector3 r = RotationDelta();
        sx = r.y;
        sy = r.x;
    } else {
        StepDelta(sx, sy);
    }
    if (operations->GetApplicationParameters().keepUpright)
        StepUpright(camera, sx, sy);
    else
        StepFree(camera, sx, sy);
}

void OrbitOperation::StepUpright(CameraParameters& camera, double sx, double sy)
{
    const ApplicationParameters& p = operations->GetApplicationParameters();
    const double k = p.orbitFactor;
    double tx, ty;
    TotalDelta(tx, ty);
    Vector3 U0 = operations->GetUpAxis();
    Vector3 F0 = operations->GetFrontAxis();
    if (p.useOrbitAxes) {
        U0 = p.orbitUpAxis;
        F0 = p.orbitFrontAxis;
    }
    const Vector3 S = F0.Cross(U0);
    // The up axis made square to the front axis, so the orbit axis stays perpendicular to the
    // plane of F0 and S even if the given axes are not.
    const Vector3 a = Unit(S.Cross(F0));

    // Incremental steps turn the last result a little further; otherwise the total angle is
    // applied to the camera from Begin, so rounding does not build up over a long drag.
    const CameraParameters c = incremental ? workingCamera : startCamera;
    const Vector3 pv = Unit(c.pivot - c.eye);
    const Vector3 f = Unit(c.target - c.eye);
    Vector3 r = f.Cross(c.up);
    const double dp = (c.eye - c.pivot).Length();
    const double dt = (c.eye - c.target).Length();
    Vector3 w = pv.Negated();
    Vector3 b = f.Negated();
    Vector3 u = c.up;

    double oh, ov;
    SnapOffsets(a, oh, ov);

    if (!p.lockOrbitHorizontal) {
        // Reverses the horizontal direction for a camera that began upside down, or one that began
        // looking along the positive axis with its up vector level. Testing the start camera keeps
        // the direction from flipping in the middle of a drag.
        const double n = a.Dot(startCamera.up);
        if (n < -LengthTolerance
            || (std::fabs(n) < LengthTolerance && a.Dot(Unit(startCamera.target - startCamera.eye)) > 0.0)) {
            tx = -tx;
            sx = -sx;
        }
        double angle;
        if (incremental)
            angle = sx * k;
        else if (snapping)
            angle = SnapStep(false, oh, sx) + horizontalAngle;
        else
            angle = tx * k;
        // Outside incremental mode this is the total since Begin; snapping needs it because
        // SnapStep returns just the newest part.
        horizontalAngle = angle;
        w = Turn(w, a, angle);
        b = Turn(b, a, angle);
        r = Turn(r, a, angle);
        u = Turn(u, a, angle);
    }
    if (!p.lockOrbitVertical) {
        // The right axis, already turned by the horizontal angle, is flattened into the plane of S
        // and F0, so the vertical turn adds no roll.
        const Vector3 h = Unit(S * S.Dot(r) + F0 * F0.Dot(r));
        double angle;
        if (incremental)
            angle = sy * k;
        else if (snapping)
            angle = SnapStep(true, ov, sy) + verticalAngle;
        else
            angle = ty * k;
        verticalAngle = angle;
        w = Unit(Turn(w, h, angle));
        b = Unit(Turn(b, h, angle));
        u = Unit(Turn(u, h, angle));
    }
    // Rebuilt from unit directions and the distances measured before the turn, so eye to pivot and
    // eye to target keep their lengths.
    camera.eye = c.pivot + w * dp;
    camera.target = camera.eye - b * dt;
    camera.up = u;
    workingCamera = camera;
}

void OrbitOperation::StepFree(CameraParameters& camera, double sx, double sy)
{
    const ApplicationParameters& p = operations->GetApplicationParameters();
    const double k = p.orbitFactor;
    const CameraParameters& W = workingCamera;
    Vector3 w = W.pivot - W.eye;
    Vector3 b = W.target - W.eye;
    const Vector3 r = b.Cross(W.up);
    // Makes the up vector square to the view, since it serves as the horizontal orbit axis below.
    Vector3 u = Unit(r.Cross(b));
    const double dp = w.Length();
    const double dt = b.Length();

    double oh, ov;
    SnapOffsets(u, oh, ov);
    if (!p.lockOrbitHorizontal) {
        const double angle = snapping ? SnapStep(false, oh, sx) : sx * k;
        w = Turn(w, u, angle);
        b = Turn(b, u, angle);
    }
    if (!p.lockOrbitVertical) {
        const double angle = snapping ? SnapStep(true, ov, sy) : sy * k;
        const Vector3 axis = Unit(r);
        w = Turn(w, axis, angle);
        b = Turn(b, axis, angle);
        u = Turn(u, axis, angle);
    }
    camera.eye = camera.pivot - Unit(w) * dp;
    camera.target = camera.eye + Unit(b) * dt;
    camera.up = Unit(u);
    workingCamera = camera;
}

} // namespace Gyrant
