/*
 * Snaps or eases a moving camera onto standard views built from the scene axes. Begin turns the
 * front and up axes into a table of 26 directions, and Step looks up the nearest ones for the view
 * and for up. Each gets its own weight from its angular error, and the camera is then turned about
 * its pivot by those weights. Step works on the camera it is handed, so the pull adds to whatever
 * moved it before.
 */
#include <GyrantUI/GyrantOriv/Core/ClosestViewAlignShot.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

#include <cmath>
#include <limits>

namespace Gyrant {

namespace {

// The pull towards a standard direction for a relative error x.
double closestViewAlignWeight(double x)
{
    // t is just -|x|, so g = exp(-2 * x * x). The scale of 4/3 makes the curve meet the plateau at
    // g = 0.75; x = 0.5 gives 0.607 * 1.333, about 0.81.
    const double t = (1.0 - std::fabs(x)) - 1.0;
    const double g = std::exp(-2.0 * t * t);
    // Written as a negation so that NaN also gives 0, as when a zero error is divided by a zero
    // tolerance.
    if (!(g > 0.0))
        return 0.0;
    if (g >= 0.75)
        return 1.0;
    return g * 1.3333333333333333;
}

} // namespace

void ClosestViewAlignShot::Begin(CameraOperations* operations)
{
    if (!operations)
        return;
    const ApplicationParameters& p = operations->GetApplicationParameters();
    axisA = p.useOrbitAxes ? p.orbitFrontAxis : operations->GetFrontAxis();
    axisB = p.useOrbitAxes ? p.orbitUpAxis : operations->GetUpAxis();
    axisA.Normalize();
    axisB.Normalize();
    axisC = Unit(axisA.Cross(axisB));
    // Crossing twice makes axisB perpendicular to axisA but reverses it: front (1, 0, 0) with up
    // (0, 1, 0) gives (0, -1, 0). The table holds both signs, and Step picks the sign it needs.
    axisB = Unit(axisA.Cross(axisC));

    // The 6 faces must come first because NearestDirection stops after them for facesOnly; 12
    // edges and 8 corners follow.
    int k = 0;
    const Vector3 faces[6] = {Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(0, -1, 0),
                              Vector3(0, 1, 0),  Vector3(0, 0, -1), Vector3(0, 0, 1)};
    Vector3 local[26];
    for (const Vector3& f : faces)
        local[k++] = f;
    for (int i = -1; i <= 1; i += 2)
        for (int j = -1; j <= 1; j += 2)
            local[k++] = Vector3(i, j, 0);
    for (int i = -1; i <= 1; i += 2)
        for (int j = -1; j <= 1; j += 2)
            local[k++] = Vector3(0, i, j);
    for (int i = -1; i <= 1; i += 2)
        for (int j = -1; j <= 1; j += 2)
            local[k++] = Vector3(j, 0, i);
    for (int i = -1; i <= 1; i += 2)
        for (int j = -1; j <= 1; j += 2)
            for (int l = -1; l <= 1; l += 2)
                local[k++] = Vector3(i, j, l);
    for (int i = 0; i < 26; ++i)
        directions[i] = axisA * local[i].x + axisB * local[i].y + axisC * local[i].z;
}

Vector3 ClosestViewAlignShot::NearestDirection(const Vector3& x, bool facesOnly) const
{
    const int count = facesOnly ? 6 : 26;
    int best = 0;
    double bestDot = -std::numeric_limits<double>::max();
    for (int i = 0; i < count; ++i) {
        // Edge and corner entries are longer than 1, so they are normalised before their dot
        // products can be compared.
        const double d = Unit(directions[i].Negated()).Dot(x);
        if (d > bestDot) {
            bestDot = d;
            best = i;
        }
    }
    return Unit(directions[best].Negated());
}

bool ClosestViewAlignShot::Step(double timeStep, CameraParameters& camera)
{
    const Vector3 eye = camera.eye, target = camera.target, pivot = camera.pivot;
    camera.up.Normalize();
    const Vector3 up = camera.up;
    const Vector3 v = Unit(target - eye);
    const Vector3 vs = NearestDirection(v, false);
    const Vector3 us = NearestDirection(up, true);

    const double k = parameters.tolerance;
    // The errors are 1 minus the cosine. A view 10 degrees off has about 0.015, which with
    // tolerance 0.1 is under the hard limit of 0.02 and snaps.
    const double ev = std::fabs(1.0 - vs.Dot(v));
    const double eu = std::fabs(1.0 - us.Dot(up));
    double wv, wu;
    if (parameters.smooth) {
        wv = closestViewAlignWeight(ev / k);
        // The factor 0.25 lets up be pulled from a larger error than the view.
        wu = closestViewAlignWeight(0.25 * eu / k);
    } else {
        wv = ev < 0.2 * k ? 1.0 : 0.0;
        wu = eu < 0.2 * k ? 1.0 : 0.0;
    }

    const Vector3 r = Unit(up.Cross(v));
    const Vector3 u = Unit(r.Cross(v));
    const Vector3 blendedUp = us * wu + up * (1.0 - wu);
    const Vector3 r2 = Unit(blendedUp.Cross(vs));
    const Vector3 u2 = Unit(r2.Cross(vs));
    const Vector3 T = target - pivot;
    // Rebuilds the target's sideways offset from the pivot in the aligned frame, so the pivot
    // keeps its place on the screen. r and u follow the same cross product order as r2 and u2, so
    // their signs cancel out.
    const Vector3 X = pivot + r2 * T.Dot(r) + u2 * T.Dot(u);
    const double Q = (pivot - eye).Dot(v);

    const Vector3 newEye = Lerp(eye, X - vs * Q, wv);
    const Vector3 newView = Lerp(v, vs, wv);
    camera.eye = newEye;
    // The pivot's depth Q becomes the new viewing distance.
    camera.target = newEye + newView * Q;
    camera.up = blendedUp;
    // Skipped when the view runs along axisB or up is perpendicular to it, since no upright
    // direction or sign could be derived. Otherwise this replaces the blended up whatever the
    // weights are.
    if (parameters.alignUp && axisB.Cross(vs).Length() > LengthTolerance && std::fabs(up.Dot(axisB)) > LengthTolerance) {
        const Vector3 b = up.Dot(axisB) > 0.0 ? axisB : axisB.Negated();
        const Vector3 dir = camera.target - camera.eye;
        camera.up = Unit(dir.Cross(b).Cross(dir));
    }
    elapsedTime += timeStep;
    return true;
}

} // namespace Gyrant
