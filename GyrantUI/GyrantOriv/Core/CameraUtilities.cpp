/*
 * Stateless camera arithmetic: a tolerant comparison, the ray through a pixel, a blend of lens
 * values, and a correction that levels a tilted up vector. Frustum angles are held in degrees and
 * converted where a tangent is taken. LevelUp writes up only after all its checks pass, so a false
 * return leaves the camera as it was.
 */
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

#include <cmath>

namespace Gyrant {

namespace {

bool cameraVectorsDiffer(const Vector3& a, const Vector3& b)
{
    const Vector3 d = a - b;
    return d.Dot(d) > LengthTolerance;
}

bool cameraValuesDiffer(double a, double b)
{
    return std::fabs(a - b) > LengthTolerance;
}

} // namespace

bool CamerasEqual(const CameraParameters* a, const CameraParameters* b)
{
    if (!a || !b)
        return false;
    if (cameraVectorsDiffer(a->eye, b->eye) || cameraVectorsDiffer(a->target, b->target)
        || cameraVectorsDiffer(a->up, b->up) || cameraVectorsDiffer(a->pivot, b->pivot))
        return false;
    if (cameraValuesDiffer(a->leftAngle, b->leftAngle) || cameraValuesDiffer(a->rightAngle, b->rightAngle)
        || cameraValuesDiffer(a->topAngle, b->topAngle) || cameraValuesDiffer(a->bottomAngle, b->bottomAngle)
        || cameraValuesDiffer(a->orthoWidth, b->orthoWidth) || cameraValuesDiffer(a->orthoHeight, b->orthoHeight))
        return false;
    if (a->projection != b->projection || a->projectionBlend != b->projectionBlend)
        return false;
    return !(cameraValuesDiffer(a->aux1, b->aux1) || cameraValuesDiffer(a->aux2, b->aux2)
             || cameraValuesDiffer(a->aux3, b->aux3));
}

void ComputePickRay(int x, int y, int width, int height, const CameraParameters& camera,
                    Vector3& origin, Vector3& direction)
{
    const Vector3 view = camera.target - camera.eye;
    const double d = view.Length();
    const Vector3 right = view.Cross(camera.up);
    const double tanL = std::tan(camera.leftAngle * DegreesToRadians);
    const double tanR = std::tan(camera.rightAngle * DegreesToRadians);
    const double tanT = std::tan(camera.topAngle * DegreesToRadians);
    const double tanB = std::tan(camera.bottomAngle * DegreesToRadians);
    // Runs from -tanL * d at x = 0 to tanR * d at x = width, measured at the target's distance.
    // With both angles 45, d = 10 and width 200, x = 150 gives 20 * 0.75 - 10 = 5. Neither width
    // nor height may be zero.
    const double h = (tanL * d + tanR * d) * double(x) / double(width) - tanL * d;
    const double v = (tanT * d + tanB * d) * double(y) / double(height) - tanB * d;
    const Vector3 upOffset = Unit(camera.up) * v;
    const Vector3 rightOffset = Unit(right) * h;
    if (camera.projection == 1) {
        origin = camera.eye + rightOffset + upOffset;
        direction = view;
    } else {
        origin = camera.eye;
        direction = view + upOffset + rightOffset;
    }
}

// Eye, target, up, pivot and projection keep whatever the caller put into camera.
void LerpLens(CameraParameters& camera, const CameraParameters& a, const CameraParameters& b, double w)
{
    camera.leftAngle = Lerp(a.leftAngle, b.leftAngle, w);
    camera.rightAngle = Lerp(a.rightAngle, b.rightAngle, w);
    camera.topAngle = Lerp(a.topAngle, b.topAngle, w);
    camera.bottomAngle = Lerp(a.bottomAngle, b.bottomAngle, w);
    camera.orthoWidth = Lerp(a.orthoWidth, b.orthoWidth, w);
    camera.orthoHeight = Lerp(a.orthoHeight, b.orthoHeight, w);
    camera.aux1 = Lerp(a.aux1, b.aux1, w);
    camera.aux2 = Lerp(a.aux2, b.aux2, w);
    camera.aux3 = Lerp(a.aux3, b.aux3, w);
}

bool CameraParameters::LevelUp(const Vector3& worldUp)
{
    const Vector3 u = Unit(worldUp);
    const Vector3 v = Unit(target - eye);
    const double w = Unit(up).Dot(u);
    // An up parallel to worldUp needs no levelling, and one at right angles to it has no sign to
    // tell upright from upside down.
    if (1.0 - std::fabs(w) <= LengthTolerance || std::fabs(w) <= LengthTolerance)
        return false;
    const double t = std::fabs(v.Dot(u));
    if (1.0 - t <= LengthTolerance || t <= LengthTolerance)
        return false;
    // The double cross product leaves the part of u at right angles to v, that is u - v *
    // v.Dot(u). For v = (0.6, 0, -0.8) and u = (0, 0, 1) it is (0.48, 0, 0.36), of length 0.6, so
    // the stored up is not a unit vector.
    const Vector3 s = v.Cross(u);
    Vector3 levelled = s.Cross(v);
    // A camera that hung upside down stays upside down.
    if (w < 0.0)
        levelled = levelled.Negated();
    up = levelled;
    return true;
}

} // namespace Gyrant
