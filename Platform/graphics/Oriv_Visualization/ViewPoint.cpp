#include "ViewPoint.h"

#include <algorithm>
#include <cmath>

namespace kvon {

ViewPoint ViewPoint::CreateOverviewPerspective(const BBox3d& box, bool upFromCentre, double tiltDegrees)
{
    if (box.isEmpty())
        return ViewPoint();

    const Vec3d centre = box.center();
    Vec3d up = upFromCentre ? centre.normalized() : Vec3d(0.0, 0.0, 1.0);
    if (up.lengthSquared() == 0.0)
        up = Vec3d(0.0, 0.0, 1.0);

    // Any direction across `up` serves as the side the camera leans towards.
    Vec3d side = cross(up, Vec3d(0.0, 0.0, 1.0));
    if (side.lengthSquared() < 1e-12)
        side = Vec3d(1.0, 0.0, 0.0);
    side.normalize();
    const Vec3d back = cross(side, up).normalized();

    // Far enough back that the box's bounding sphere fits a 60 degree view.
    const double radius = std::max(box.size().length() / 2.0, 1.0);
    const double distance = radius / std::tan(30.0 * M_PI / 180.0);
    const double tilt = std::clamp(tiltDegrees, 0.0, 89.0) * M_PI / 180.0;

    const Vec3d toEye = up * std::cos(tilt) + back * std::sin(tilt);
    const Vec3d eye = centre + toEye * distance;
    // Up of the camera: perpendicular to the viewing direction, leaning to `up`.
    const Vec3d viewDir = (centre - eye).normalized();
    Vec3d cameraUp = cross(cross(viewDir, up), viewDir).normalized();
    if (cameraUp.lengthSquared() == 0.0) // looking straight down
        cameraUp = -back;
    return ViewPoint(eye, centre, cameraUp);
}

ViewPoint ViewPoint::CreateBirdsEyeView(const BBox3d& box, bool upFromCentre, double fieldOfView)
{
    ViewPoint view = CreateOverviewPerspective(box, upFromCentre, 45.0);
    if (!view.isValid())
        return view;
    // The overview fits a 60 degree cone; a narrower view (a wide window's
    // vertical angle) needs the eye further back along the same line.
    const double halfAngle = std::clamp(fieldOfView, 1e-3, M_PI * 0.99) / 2.0;
    const double radius = std::max(box.size().length() / 2.0, 1.0);
    const Vec3d back = (view.eye - view.target).normalized();
    view.eye = view.target + back * (radius / std::sin(halfAngle));
    return view;
}

Vec3d ViewPoint::right(bool normalized) const
{
    const Vec3d r = cross(target - eye, up);
    if (!normalized || r.lengthSquared() == 0.0)
        return r;
    return r.normalized();
}

namespace {

Dom viewPointVecToDom(const Vec3d& v)
{
    Dom a = Dom::Array();
    a.append(v.x);
    a.append(v.y);
    a.append(v.z);
    return a;
}

bool viewPointVecFromDom(const Dom& d, Vec3d& out)
{
    if (!d.isArray() || d.size() != 3 || !d[0].isNumber() || !d[1].isNumber() || !d[2].isNumber())
        return false;
    out = Vec3d(d[0].asDouble(), d[1].asDouble(), d[2].asDouble());
    return true;
}

} // namespace

bool ViewPoint::isValid() const
{
    return eye != target && up.lengthSquared() > 0.0;
}

Dom ViewPoint::toDom() const
{
    Dom d = Dom::Object();
    d["eye"] = viewPointVecToDom(eye);
    d["target"] = viewPointVecToDom(target);
    d["up"] = viewPointVecToDom(up);
    return d;
}

bool ViewPoint::fromDom(const Dom& dom, ViewPoint& out)
{
    ViewPoint read;
    if (!viewPointVecFromDom(dom["eye"], read.eye) || !viewPointVecFromDom(dom["target"], read.target) ||
        !viewPointVecFromDom(dom["up"], read.up))
        return false;
    out = read;
    return true;
}

} // namespace kvon
