// Framing and visibility of CameraOperations: the camera that frames a box
// or a sphere, the fits that animate to it, the pivot kept in view,
// levelling, and whether the scene has left the view.

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>

#include <GyrantUI/GyrantOriv/Core/CameraHook.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Gyrant {

// Turns bounds into camera placements in two stages: the frustum fits work on a camera record
// handed to them, and the callers around them decide how the result reaches the application. A fit
// measures everything along right, up and view axes with the old eye as origin, so the view
// direction stays the same and only position and extents change. Scene and target fits refresh the
// bounds held in parameters before reading them, copy currentCamera and start a transition shot
// towards the fitted copy. Bringing the pivot back skips the animation: it applies the camera
// directly and then re-reads currentCamera. The outside test moves nothing and compares the
// scene's bounding sphere with five planes.
bool CameraOperations::IsFrameAligned(Vector3 d, double t) const
{
    d.Normalize();
    // Normalize turns a vector without usable length into zero, and such a vector has no direction
    // to compare.
    if (d.Dot(d) == 0.0)
        return false;
    const Vector3& up = parameters.worldUp;
    const Vector3& front = parameters.worldFront;
    // The dot products are cosines, which relies on worldUp and worldFront being perpendicular
    // unit vectors. The absolute value accepts both senses of an axis. With t = 0.001, directions
    // within about 2.6 degrees of an axis count as aligned.
    return std::fabs(d.Dot(up)) >= 1.0 - t || std::fabs(d.Dot(front)) >= 1.0 - t
        || std::fabs(d.Dot(up.Cross(front))) >= 1.0 - t;
}

// Normalises the caller's normal in place, and PerpendicularDirection relies on this: its n has
// unit length when it goes on to look for a candidate.
Vector3 CameraOperations::ProjectOntoPlane(const Vector3& v, Vector3& normal)
{
    normal.Normalize();
    return v - normal * v.Dot(normal);
}

// Returns the first listed direction perpendicular to n, not normalised, or the zero vector if
// none of the seven is. For n = (0, 0, 1) that is (0, 1, 0); for n = (0, 1, 0) it is (1, 0, 0).
Vector3 CameraOperations::FirstPerpendicularCandidate(const Vector3& n)
{
    static const Vector3 candidates[7] = {Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 1),
                                          Vector3(1, 0, 1), Vector3(1, 1, 0), Vector3(1, 1, 1)};
    for (const Vector3& c : candidates)
        if (std::fabs(c.Dot(n)) < LengthTolerance)
            return c;
    return Vector3();
}

// Keeps v if it is already perpendicular to n, otherwise removes its part along n. When v is
// parallel to n nothing remains, so a fixed candidate steps in: v = (0, 0, 2) with n = (0, 0, 5)
// gives (0, 1, 0).
Vector3 CameraOperations::PerpendicularDirection(const Vector3& v, Vector3 n)
{
    Vector3 p = v;
    if (std::fabs(n.Dot(v)) >= LengthTolerance) {
        p = ProjectOntoPlane(v, n);
        if (p.Length() < LengthTolerance)
            p = FirstPerpendicularCandidate(n);
    }
    return Unit(p);
}

// Finds the eye position from which the side planes just enclose all eight corners, solving the
// horizontal and vertical view planes separately and then reconciling their depths. The box is a
// copy, so recentring it on c leaves the caller's box alone.
bool CameraOperations::FitFrustumToBox(Vector3 c, OrientedBox box, Vector3 v, Vector3 u,
                                       CameraParameters& camera) const
{
    box.centre = c;
    // The corners are read below and must follow the new centre.
    box.UpdateCorners();
    v.Normalize();
    u = PerpendicularDirection(u, v);
    camera.up = u;
    const Vector3 right = Unit(v.Cross(u));
    const Vector3 eye = camera.eye;

    double xs[8], ys[8], zs[8];
    const double huge = std::numeric_limits<double>::max();
    double xmin = huge, xmax = -huge, ymin = huge, ymax = -huge;
    for (int k = 0; k < 8; ++k) {
        const Vector3 d = box.corners[k] - eye;
        xs[k] = d.Dot(right);
        ys[k] = d.Dot(u);
        zs[k] = d.Dot(v);
        xmin = std::min(xmin, xs[k]);
        xmax = std::max(xmax, xs[k]);
        ymin = std::min(ymin, ys[k]);
        ymax = std::max(ymax, ys[k]);
    }

    const double aspect = camera.orthoWidth / camera.orthoHeight;
    // Grows one extent so that the box fits and the aspect ratio survives. With aspect 2, a box 6
    // wide and 4 high gives 8 by 4, and one 10 wide and 4 high gives 10 by 5. A box with no height
    // makes the quotient infinite and takes the width branch.
    if (aspect >= (xmax - xmin) / (ymax - ymin)) {
        camera.orthoHeight = ymax - ymin;
        camera.orthoWidth = aspect * (ymax - ymin);
    } else {
        camera.orthoWidth = xmax - xmin;
        camera.orthoHeight = (xmax - xmin) / aspect;
    }

    // Each frustum side is a line z = slope * x + intercept (y for top and bottom). The intercept
    // is the depth at which the line crosses the view axis through the old eye.
    const double sL = -1.0 / std::tan(camera.leftAngle * DegreesToRadians);
    const double sR = 1.0 / std::tan(camera.rightAngle * DegreesToRadians);
    const double sT = 1.0 / std::tan(camera.topAngle * DegreesToRadians);
    const double sB = -1.0 / std::tan(camera.bottomAngle * DegreesToRadians);
    // Per side the limiting intercept: the smallest for a side angle >= 0.
    auto limit = [&](double angle, const double* along, double slope) {
        const bool smallest = angle >= 0.0;
        double best = smallest ? huge : -huge;
        for (int k = 0; k < 8; ++k) {
            const double intercept = zs[k] - along[k] * slope;
            best = smallest ? std::min(best, intercept) : std::max(best, intercept);
        }
        return best;
    };
    const double IL = limit(camera.leftAngle, xs, sL);
    const double IR = limit(camera.rightAngle, xs, sR);
    const double IT = limit(camera.topAngle, ys, sT);
    const double IB = limit(camera.bottomAngle, ys, sB);

    // The two side lines meet at the new eye. With both angles 45 degrees, slopes are -1 and 1;
    // corners at x = -1 and 1 with nearest depth 9 give intercepts of 8, so X = 0 and ZH = 8, one
    // unit before the near face.
    double X = (IR - IL) / (sL - sR);
    const double ZH = X * sL + IL;
    double Y = (IB - IT) / (sT - sB);
    const double ZV = Y * sT + IT;
    double Z;
    // The smaller depth lies further back and satisfies both planes. The other apex retreats to it
    // along the bisector of its own angle, which keeps its corners enclosed; with equal side
    // angles the bisector is the view axis and nothing shifts sideways.
    if (ZH > ZV) {
        const double half = (camera.rightAngle - camera.leftAngle) / 2.0 * DegreesToRadians;
        if (std::fabs(half) >= LengthTolerance)
            X -= (ZH - ZV) * std::tan(half);
        Z = ZV;
    } else {
        const double half = (camera.topAngle - camera.bottomAngle) / 2.0 * DegreesToRadians;
        if (std::fabs(half) >= LengthTolerance)
            Y -= (ZV - ZH) * std::tan(half);
        Z = ZH;
    }
    // A parallel projection has no apex to balance, so the eye is centred on the extents instead;
    // only the depth from the frustum solution is kept.
    const bool centred = camera.autoOrthographic ? IsFrameAligned(v, alignTolerance) : camera.projection != 0;
    if (centred) {
        X = (xmin + xmax) / 2.0;
        Y = (ymin + ymax) / 2.0;
    }
    camera.eye = eye + right * X + u * Y + v * Z;
    // Puts the target at the depth of the box centre but on the view axis, so the direction stays
    // v even when the centre lies off that axis. The pivot is the centre itself.
    camera.target = camera.eye + v * (box.centre - camera.eye).Dot(v);
    camera.pivot = c;
    return true;
}

namespace {

// The direction of an asymmetric frustum's centre line in one view plane.
Vector3 framingCentreLine(double halfDifference, bool horizontal)
{
    if (std::fabs(halfDifference) < LengthTolerance)
        return Vector3(0.0, 0.0, 1.0);
    const double z = 1.0 / std::tan(halfDifference);
    Vector3 d = horizontal ? Vector3(1.0, 0.0, z) : Vector3(0.0, 1.0, z);
    d.Normalize();
    return halfDifference < 0.0 ? d.Negated() : d;
}

} // namespace

bool CameraOperations::FitFrustumToSphere(Vector3 c, double r, Vector3 v, Vector3 u,
                                          CameraParameters& camera) const
{
    // Written as a negation so that NaN is rejected along with zero and negative radii; the camera
    // is then untouched.
    if (!(r > 0.0))
        return false;
    Vector3 up = PerpendicularDirection(u, v);
    const Vector3 right = Unit(v.Cross(u));
    v.Normalize();
    up.Normalize();
    const Vector3 eye = camera.eye;
    const Vector3 d = c - eye;
    const double cx = d.Dot(right), cy = d.Dot(up), cz = d.Dot(v);

    const double hMean = (camera.leftAngle + camera.rightAngle) / 2.0;
    const double vMean = (camera.topAngle + camera.bottomAngle) / 2.0;
    // A sphere touching both sides of an opening has its centre r / sin(half the opening) from the
    // apex. With left and right both 30 degrees and r = 2 that is 4.
    const double dH = std::fabs(r / std::sin(hMean * DegreesToRadians));
    const double dV = std::fabs(r / std::sin(vMean * DegreesToRadians));

    const Vector3 hDir = framingCentreLine((camera.rightAngle - camera.leftAngle) / 2.0 * DegreesToRadians, true);
    const Vector3 vDir = framingCentreLine((camera.topAngle - camera.bottomAngle) / 2.0 * DegreesToRadians, false);
    Vector3 pH = Vector3(cx, 0.0, cz) - hDir * dH;
    Vector3 pV = Vector3(0.0, cy, cz) - vDir * dV;
    Vector3 offset;
    // As in the box fit, the eye further back wins and the other slides back along its own centre
    // line until the depths agree. With symmetric angles, centre depth 10 and distances 4 and 6,
    // the depths are 6 and 4, and 4 is used.
    if (pV.z <= pH.z) {
        pH = pH - hDir * ((pH.z - pV.z) / hDir.z);
        offset = Vector3(pH.x, pV.y, pV.z);
    } else {
        pV = pV - vDir * ((pV.z - pH.z) / vDir.z);
        offset = Vector3(pH.x, pV.y, pH.z);
    }

    // Makes the smaller extent equal the diameter and scales the other alike: 8 by 4 with r = 3
    // becomes 12 by 6.
    const double f = 2.0 * r / std::min(camera.orthoWidth, camera.orthoHeight);
    camera.orthoWidth *= f;
    camera.orthoHeight *= f;

    const bool perspective = camera.autoOrthographic ? !IsFrameAligned(v, alignTolerance) : camera.projection == 0;
    if (perspective) {
        camera.eye = eye + right * offset.x + up * offset.y + v * offset.z;
        // The target stays on the view axis, so with unequal side angles it differs from the
        // sphere centre, and the pivot set below follows the target, not c.
        camera.target = camera.eye + v * (c - camera.eye).Length();
    } else {
        // The narrower opening needs the larger distance, so its value is the one taken.
        camera.eye = c - v * (hMean > vMean ? dV : dH);
        camera.target = c;
    }
    camera.pivot = camera.target;
    return true;
}

bool CameraOperations::FitBox(Vector3 centre, OrientedBox box)
{
    CameraParameters camera = currentCamera;
    const Vector3 v = Unit(camera.target - camera.eye);
    const Vector3 u = Unit(camera.up);
    FitFrustumToBox(centre, box, v, u, camera);
    // currentCamera itself is not changed here; the fitted copy is only the shot's destination.
    // The last value is the duration, as LevelCamera passes it.
    StartTransitionShot(TransitionShot::Parameters{camera, 1.0, 0.5});
    return true;
}

bool CameraOperations::FitSphere(Vector3 centre, double radius)
{
    CameraParameters camera = currentCamera;
    const Vector3 v = Unit(camera.target - camera.eye);
    FitFrustumToSphere(centre, radius, v, camera.up, camera);
    StartTransitionShot(TransitionShot::Parameters{camera, 1.0, 0.5});
    return true;
}

// The bounds must be recalculated before the calls below, whose arguments are read from
// parameters. A fitMode of 1 selects the box, any other value the sphere.
bool CameraOperations::FitScene()
{
    RecalculateGlobalBounds();
    if (parameters.fitMode == 1)
        return FitBox(parameters.sceneCentre, parameters.sceneBox);
    return FitSphere(parameters.sceneCentre, parameters.sceneRadius);
}

bool CameraOperations::FitTarget()
{
    UpdateTarget();
    if (parameters.fitMode == 1)
        return FitBox(parameters.targetCentre, parameters.targetBox);
    return FitSphere(parameters.targetCentre, parameters.targetRadius);
}

bool CameraOperations::LevelCamera(double duration)
{
    CameraParameters camera;
    QueryCameraParameters(camera);
    // LevelUp reports false when there is no roll to remove or no way to define one, and then no
    // shot starts.
    if (!camera.LevelUp(parameters.worldUp))
        return false;
    StartTransitionShot(TransitionShot::Parameters{camera, 1.0, duration});
    return true;
}

// Returns false and changes nothing while the pivot is in view. Otherwise it moves the pivot onto
// the view axis, chooses a matching target and applies the camera at once.
bool CameraOperations::BringPivotIntoView()
{
    CameraParameters camera;
    QueryCameraParameters(camera);
    const Vector3 p = camera.pivot - camera.eye;
    const Vector3 w = camera.target - camera.eye;
    const Vector3 side = camera.up.Cross(w);
    const Vector3 orthoUp = w.Cross(side);
    const double h = p.Dot(Unit(side));
    const double v = p.Dot(Unit(orthoUp));
    const Vector3 wUnit = Unit(w);
    const double depth = wUnit.Dot(p);

    double eh, ev;
    if (camera.projection == 1) {
        eh = camera.orthoWidth;
        ev = camera.orthoHeight;
    } else {
        // The wider side sets the limit for both sides: with angles 30 and 45 degrees at depth 10,
        // offsets up to 10 pass left and right.
        eh = std::max(std::tan(camera.leftAngle * DegreesToRadians) * depth,
                      std::tan(camera.rightAngle * DegreesToRadians) * depth);
        ev = std::max(std::tan(camera.topAngle * DegreesToRadians) * depth,
                      std::tan(camera.bottomAngle * DegreesToRadians) * depth);
    }
    // The hook gets the addresses of both limits, so it can alter them before the test; the call
    // has to stay ahead of it.
    InvokeCameraHook(camera, parameters.viewportWidth, parameters.viewportHeight, &eh, &ev);
    if (std::fabs(h) <= eh && std::fabs(v) <= ev && depth > 0.0)
        return false;

    // The absolute value brings a pivot from behind the eye to the same distance in front: depth
    // -4 becomes 4.
    camera.pivot = camera.eye + wUnit * std::fabs(depth);
    UpdateTarget();
    const Vector3 tc = parameters.targetCentre;
    // The product is negative only when the target centre lies between eye and pivot in depth.
    // With the pivot at 10 on the axis, a centre at 6 puts the target at 6, one at 25 puts it at
    // 25, and one at -5, behind the eye, puts it at 10 + 15 = 25.
    if ((tc - camera.eye).Dot(wUnit) * (tc - camera.pivot).Dot(wUnit) >= 0.0)
        camera.target = camera.pivot + wUnit * (tc - camera.pivot).Length();
    else
        camera.target = camera.eye + wUnit * (tc - camera.eye).Length();
    ApplyCameraParameters(camera);
    QueryCameraParameters(currentCamera);
    return true;
}

// True only if the bounding sphere lies wholly behind one of five planes: one through the eye and
// four sides. There is no far plane, so distance alone never puts the scene outside. False is no
// proof of visibility, since a sphere just past a frustum corner can pass every plane.
bool CameraOperations::IsSceneOutsideView(const CameraParameters& camera)
{
    const Vector3 back = Unit(camera.eye - camera.target);
    const Vector3 side = Unit(camera.up.Cross(back));
    const Vector3 camUp = Unit(back.Cross(side));
    RecalculateGlobalBounds();
    const Vector3 centre = parameters.sceneCentre;
    const double radius = parameters.sceneRadius;

    // Any small positive distance would do for the perspective sides; it only provides a second
    // point that fixes each plane's tilt through the eye.
    const double nearDistance = 0.001;
    const bool ortho = camera.projection == 1;
    double eh = 0.0, ev = 0.0;
    if (!ortho) {
        eh = std::max(std::tan(camera.rightAngle * DegreesToRadians), std::tan(camera.leftAngle * DegreesToRadians))
            * nearDistance;
        ev = std::max(std::tan(camera.bottomAngle * DegreesToRadians), std::tan(camera.topAngle * DegreesToRadians))
            * nearDistance;
    }
    InvokeCameraHook(camera, parameters.viewportWidth, parameters.viewportHeight, &eh, &ev);

    const Vector3 eye = camera.eye;
    const Vector3 n = eye - back * nearDistance;
    Vector3 normals[5];
    Vector3 points[5];
    normals[0] = back.Negated();
    points[0] = eye;
    if (!ortho) {
        points[1] = n + camUp * ev;
        // The order of the factors makes each normal point into the view. Both factors are
        // perpendicular unit vectors, so the normal has unit length and the dot product below is a
        // true distance.
        normals[1] = Unit(points[1] - eye).Cross(side);
        points[2] = n - camUp * ev;
        normals[2] = side.Cross(Unit(points[2] - eye));
        points[3] = n - side * eh;
        normals[3] = Unit(points[3] - eye).Cross(camUp);
        points[4] = n + side * eh;
        normals[4] = camUp.Cross(Unit(points[4] - eye));
    } else {
        const double hw = camera.orthoWidth / 2.0, hh = camera.orthoHeight / 2.0;
        points[1] = n + camUp * hh;
        normals[1] = camUp.Negated();
        points[2] = n - camUp * hh;
        normals[2] = camUp;
        points[3] = n - side * hw;
        normals[3] = side;
        points[4] = n + side * hw;
        normals[4] = side.Negated();
    }
    for (int i = 0; i < 5; ++i) {
        // Negative means outside this plane. With radius 5, s = -6 puts the sphere out of view,
        // while s = -5 still touches the plane and does not.
        const double s = normals[i].Dot(centre - points[i]);
        if (s < 0.0 && std::fabs(s) > radius)
            return true;
    }
    return false;
}

} // namespace Gyrant
