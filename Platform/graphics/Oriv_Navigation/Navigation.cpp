#include "Navigation.h"

#include "INavigationSupport.h"

#include <Oriv_Platform/Geo/Geocentric.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

constexpr double NavOrbitRadiansPerPixel = 0.005;
constexpr double NavLookRadiansPerPixel = 0.003;
constexpr double NavZoomPerDragPixel = 0.01;
constexpr double NavWheelStep = 0.8; // distance kept per notch
constexpr double NavTurnRate = M_PI / 4.0; // radians a second
constexpr double NavMoveRate = 0.5; // target distances a second
constexpr double NavZoomRate = 0.5; // distance kept after a second
constexpr double NavMinDistance = 0.5; // metres the wheel and zooms keep from the point
constexpr double NavMaxDistance = 1.0e8; // metres, as far as the camera sees
constexpr double NavMaxReach = 2.0 * NavMaxDistance; // metres from the scene's origin
constexpr double NavMinClearance = 1.0; // metres above the ground when locked
constexpr double NavMinPhi = 0.02;

// The factor s of a zoom about a point `distance` away, kept so that the eye
// neither reaches the point nor leaves for where nothing is drawn.
double navZoomFactor(double distance, double s)
{
    if (distance * s < NavMinDistance)
        return distance > NavMinDistance ? NavMinDistance / distance : std::max(s, 1.0);
    if (distance * s > NavMaxDistance)
        return distance < NavMaxDistance ? NavMaxDistance / distance : std::min(s, 1.0);
    return s;
}

// Up at a point: away from the earth's centre in an earth-centred scene,
// else the model's z axis.
Vec3d navUpAt(const Vec3d& point, bool geocentric)
{
    if (!geocentric || point.lengthSquared() == 0.0)
        return Vec3d(0.0, 0.0, 1.0);
    double lat = 0.0;
    double lon = 0.0;
    Geocentric::ToGeodetic(point, lat, lon);
    return Vec3d(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat));
}

// Rodrigues' rotation of v about the unit axis k.
Vec3d navRotate(const Vec3d& v, const Vec3d& k, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return v * c + cross(k, v) * s + k * (dot(k, v) * (1.0 - c));
}

bool navFinite(const Vec3d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The camera's orthonormal frame, as the camera itself builds it.
struct NavFrame {
    Vec3d eye;
    Vec3d target;
    Vec3d forward;
    Vec3d right;
    Vec3d up;
    double distance = 0.0; // eye to target

    bool geocentric = false; // the scene's frame

    Vec3d upAt(const Vec3d& point) const { return navUpAt(point, geocentric); }

    NavFrame(const ViewPoint& vp, bool geocentricScene) : eye(vp.eye), target(vp.target), geocentric(geocentricScene)
    {
        const Vec3d d = vp.target - vp.eye;
        distance = d.length();
        forward = distance > 0.0 ? d / distance : Vec3d(0.0, 1.0, 0.0);
        right = cross(forward, vp.up);
        if (right.lengthSquared() < 1e-24 * std::max(vp.up.lengthSquared(), 1e-300)) {
            right = cross(forward, Vec3d(0.0, 0.0, 1.0));
            if (right.lengthSquared() < 1e-12)
                right = cross(forward, Vec3d(0.0, 1.0, 0.0));
        }
        right = right.normalized();
        up = cross(right, forward).normalized();
    }

    // Turns the whole camera about the axis through `pivot`.
    void rotateAbout(const Vec3d& pivot, const Vec3d& axis, double angle)
    {
        eye = pivot + navRotate(eye - pivot, axis, angle);
        target = pivot + navRotate(target - pivot, axis, angle);
        forward = navRotate(forward, axis, angle);
        right = navRotate(right, axis, angle);
        up = navRotate(up, axis, angle);
    }

    // Brings eye and target towards (s < 1) or away from the point; the
    // viewing direction stays. The target stays on the view line, never
    // nearer than the closest zoom, so it cannot shrink onto the eye.
    void scaleAbout(const Vec3d& point, double s)
    {
        eye = point + (eye - point) * s;
        distance = std::max(distance * s, NavMinDistance);
        target = eye + forward * distance;
    }

    void translate(const Vec3d& t)
    {
        eye += t;
        target += t;
    }

    double phi() const
    {
        const double c = std::clamp(dot(forward, -upAt(eye)), -1.0, 1.0);
        return std::acos(c);
    }

    // Pitches about the camera's right axis through `pivot`, keeping the
    // angle from straight down within [minPhi, maxPhi] (or no further out
    // when it is outside already) and, when asked, the eye no lower than the
    // pivot's level plane.
    void pitchAbout(const Vec3d& pivot, double angle, double minPhi, double maxPhi, bool keepAbovePivot)
    {
        const double current = phi();
        double turn = std::clamp(current + angle, std::min(minPhi, current), std::max(maxPhi, current)) - current;
        if (keepAbovePivot) {
            const Vec3d up = upAt(pivot);
            const Vec3d arm = eye - pivot;
            const auto height = [&](double a) { return dot(navRotate(arm, right, a), up); };
            // An eye stopped at the level plane before may lie a rounding
            // error under it (a few ulps of earth-centred coordinates): it
            // still counts as on the plane, or the next drag would carry it
            // down unchecked.
            const double onPlane = 1e-9 * (pivot.length() + arm.length());
            if (height(0.0) >= -onPlane && height(turn) < 0.0) {
                // The first crossing of the level plane: sampled, then halved.
                constexpr int samples = 16;
                double below = turn;
                double above = 0.0;
                for (int i = 1; i <= samples; ++i) {
                    if (height(turn * i / samples) < 0.0) {
                        below = turn * i / samples;
                        above = turn * (i - 1) / samples;
                        break;
                    }
                }
                for (int i = 0; i < 60; ++i) {
                    const double mid = (above + below) / 2.0;
                    (height(mid) >= 0.0 ? above : below) = mid;
                }
                turn = above;
            }
        }
        rotateAbout(pivot, right, turn);
    }

    ViewPoint viewPoint() const { return ViewPoint(eye, target, up); }
};

} // namespace

struct Navigation::Impl {
    INavigationSupport* support = nullptr;
    int states = 0;
    bool lockAboveGround = false;
    bool pivotValid = false;
    Vec3d pivot;
    double cursorX = 0.0;
    double cursorY = 0.0;
    LocalCS localCS;

    ICamera* camera() const;
    bool geocentric() const { return support && support->isGeocentric(); }
    int width() const;
    int height() const;
    double focalLength() const;
    // What is under the pixel: the drawn point, else where the ray meets the
    // level plane through the local frame's origin, else a point on the ray
    // at the target's distance.
    Vec3d pointUnder(const NavFrame& frame, double x, double y) const;
    // Writes the frame back to the camera, kept above the ground when locked.
    void commit(NavFrame& frame) const;
};

ICamera* Navigation::Impl::camera() const
{
    ICamera* cam = support ? support->getCamera() : nullptr;
    if (!cam)
        return nullptr;
    const ViewPoint& vp = cam->viewPoint();
    return vp.isValid() && navFinite(vp.eye) && navFinite(vp.target) ? cam : nullptr;
}

int Navigation::Impl::width() const
{
    return support ? std::max(0, support->viewportWidth()) : 0;
}

int Navigation::Impl::height() const
{
    return support ? std::max(0, support->viewportHeight()) : 0;
}

double Navigation::Impl::focalLength() const
{
    const ICamera* cam = camera();
    if (!cam)
        return 0.0;
    return (width() / 2.0) / std::tan(cam->horizontalFieldOfView() / 2.0);
}

Vec3d Navigation::Impl::pointUnder(const NavFrame& frame, double x, double y) const
{
    Vec3d hit;
    const int px = static_cast<int>(std::floor(x));
    const int py = static_cast<int>(std::floor(y));
    if (support->hitTest(px, py, hit) && navFinite(hit))
        return hit;

    const Ray ray = camera()->screen2WorldRay(px + 0.5, py + 0.5, width(), height());
    Vec3d direction = ray.direction;
    if (direction.lengthSquared() == 0.0)
        direction = frame.forward;
    const double reach = std::max(frame.distance, 1.0);
    if (localCS.isInitialized()) {
        const Vec3d origin = localCS.world2LocalPoint(ray.origin);
        const Vec3d dir = localCS.world2LocalVec(direction);
        if (std::abs(dir.z) > 1e-6) {
            const double t = -origin.z / dir.z;
            // A plane met near the horizon would throw the camera far away.
            if (t > 0.0 && t < 10.0 * reach)
                return ray.origin + direction * t;
        }
    }
    return ray.origin + direction * reach;
}

void Navigation::Impl::commit(NavFrame& frame) const
{
    if (!navFinite(frame.eye) || !navFinite(frame.target) || !navFinite(frame.up))
        return;
    // Zooms out about far points and pans at great depth would carry the
    // camera ever farther: out where coordinates lose their precision, eye
    // and target round onto each other. A step beyond the reach is refused
    // (a camera put beyond it in code may still come back).
    const ViewPoint now = camera()->viewPoint();
    const double reach = std::max({NavMaxReach, now.eye.length(), now.target.length()});
    if (frame.eye.length() > reach || frame.target.length() > reach)
        return;
    if (lockAboveGround) {
        Vec3d ground = frame.eye;
        if (support->findElevation(ground)) {
            const Vec3d up = frame.upAt(frame.eye);
            const double clearance = dot(frame.eye - ground, up);
            if (clearance < NavMinClearance)
                frame.translate(up * (NavMinClearance - clearance));
        }
    }
    camera()->setViewPoint(frame.viewPoint());
}

Navigation::Navigation() : d(std::make_unique<Impl>()) {}

Navigation::~Navigation() = default;

void Navigation::setNavigationSupport(INavigationSupport* support)
{
    d->support = support;
    d->pivotValid = false;
}

INavigationSupport* Navigation::navigationSupport() const
{
    return d->support;
}

void Navigation::initializeViewParams(bool)
{
    d->states = 0;
    d->pivotValid = false;
    followCamera();
}

void Navigation::followCamera()
{
    const ICamera* cam = d->camera();
    if (!cam) {
        d->localCS = LocalCS();
        return;
    }
    const Vec3d target = cam->viewPoint().target;
    d->localCS = LocalCS(d->geocentric() ? LocalCS::Axes::EastNorthUp : LocalCS::Axes::World);
    d->localCS.initialize(target);
}

void Navigation::addNavState(int state)
{
    d->states |= state;
}

void Navigation::removeNavState(int state)
{
    d->states &= ~state;
}

int Navigation::navStates() const
{
    return d->states;
}

void Navigation::resetNavStates()
{
    d->states = 0;
}

void Navigation::setLockAboveGround(bool lock)
{
    d->lockAboveGround = lock;
}

bool Navigation::lockAboveGround() const
{
    return d->lockAboveGround;
}

void Navigation::invalidateFocus()
{
    d->pivotValid = false;
}

void Navigation::setCursorPosition(double x, double y)
{
    d->cursorX = x;
    d->cursorY = y;
}

void Navigation::onMouseDrag(int mode, double dx, double dy)
{
    ICamera* cam = d->camera();
    if (!cam || mode < DragPan || mode > DragLook || !std::isfinite(dx) || !std::isfinite(dy))
        return;
    NavFrame frame(cam->viewPoint(), d->geocentric());
    if (!d->pivotValid) {
        d->pivot = d->pointUnder(frame, d->cursorX, d->cursorY);
        d->pivotValid = true;
    }
    d->cursorX += dx;
    d->cursorY += dy;
    const Vec3d& pivot = d->pivot;

    switch (mode) {
    case DragPan: {
        const double f = d->focalLength();
        double depth = dot(pivot - frame.eye, frame.forward);
        if (!(depth > 0.0))
            depth = std::max(frame.distance, 1.0);
        if (f <= 0.0)
            return;
        const double s = depth / f;
        frame.translate(frame.right * (-dx * s) + frame.up * (dy * s));
        break;
    }
    case DragOrbit:
        frame.rotateAbout(pivot, frame.upAt(pivot), -dx * NavOrbitRadiansPerPixel);
        frame.pitchAbout(pivot, -dy * NavOrbitRadiansPerPixel, NavMinPhi, M_PI - NavMinPhi, true);
        break;
    case DragZoom: {
        frame.scaleAbout(pivot, navZoomFactor((frame.eye - pivot).length(), std::exp(dy * NavZoomPerDragPixel)));
        break;
    }
    case DragLook:
        frame.rotateAbout(frame.eye, frame.upAt(frame.eye), -dx * NavLookRadiansPerPixel);
        frame.pitchAbout(frame.eye, -dy * NavLookRadiansPerPixel, NavMinPhi, M_PI - NavMinPhi, false);
        break;
    default:
        return;
    }
    d->commit(frame);
}

void Navigation::onMouseWheel(double x, double y, int delta)
{
    ICamera* cam = d->camera();
    if (!cam || delta == 0 || !std::isfinite(x) || !std::isfinite(y))
        return;
    NavFrame frame(cam->viewPoint(), d->geocentric());
    const Vec3d point = d->pointUnder(frame, x, y);
    frame.scaleAbout(point, navZoomFactor((frame.eye - point).length(), std::pow(NavWheelStep, delta / 120.0)));
    d->commit(frame);
}

void Navigation::pan(double dx, double dy)
{
    ICamera* cam = d->camera();
    const double f = d->focalLength();
    if (!cam || f <= 0.0)
        return;
    NavFrame frame(cam->viewPoint(), d->geocentric());
    const Vec3d centre = d->pointUnder(frame, d->width() / 2.0, d->height() / 2.0);
    double depth = dot(centre - frame.eye, frame.forward);
    if (!(depth > 0.0))
        depth = std::max(frame.distance, 1.0);
    const double s = depth / f;
    frame.translate(frame.right * (-dx * s) + frame.up * (dy * s));
    d->commit(frame);
}

void Navigation::elevate(double millimetres)
{
    ICamera* cam = d->camera();
    if (!cam || !std::isfinite(millimetres))
        return;
    NavFrame frame(cam->viewPoint(), d->geocentric());
    frame.translate(frame.upAt(frame.eye) * (millimetres / 1000.0));
    d->commit(frame);
}

void Navigation::pitch(double milliDegrees)
{
    ICamera* cam = d->camera();
    if (!cam || !std::isfinite(milliDegrees))
        return;
    NavFrame frame(cam->viewPoint(), d->geocentric());
    frame.pitchAbout(frame.eye, milliDegrees / 1000.0 * M_PI / 180.0, NavMinPhi, M_PI - NavMinPhi, false);
    d->commit(frame);
}

void Navigation::turn(double milliDegrees)
{
    ICamera* cam = d->camera();
    if (!cam || !std::isfinite(milliDegrees))
        return;
    NavFrame frame(cam->viewPoint(), d->geocentric());
    frame.rotateAbout(frame.eye, frame.upAt(frame.eye), milliDegrees / 1000.0 * M_PI / 180.0);
    d->commit(frame);
}

void Navigation::flyTo(const Vec3d& target, const Vec3d& direction)
{
    ICamera* cam = d->camera();
    if (!cam || !navFinite(target) || !navFinite(direction))
        return;
    NavFrame frame(cam->viewPoint(), d->geocentric());
    const double distance = (target - frame.eye).length();
    if (!(distance > 0.0))
        return;
    Vec3d forward = direction.lengthSquared() > 0.0 ? direction.normalized() : frame.forward;
    Vec3d right = cross(forward, frame.upAt(target));
    if (right.lengthSquared() < 1e-12)
        right = frame.right; // straight down or up: keep the camera's side
    right = right.normalized();
    frame.forward = forward;
    frame.right = right;
    frame.up = cross(right, forward).normalized();
    frame.eye = target - forward * distance;
    frame.target = target;
    d->commit(frame);
}

void Navigation::animate(double elapsed)
{
    ICamera* cam = d->camera();
    const int states = d->states & ~NavMouseDrag;
    if (!cam || states == 0 || !(elapsed > 0.0))
        return;
    const double t = std::min(elapsed, 0.25);
    NavFrame frame(cam->viewPoint(), d->geocentric());
    const auto held = [states](int state) { return (states & state) != 0; };
    const auto axis = [&](int plus, int minus) { return (held(plus) ? 1.0 : 0.0) - (held(minus) ? 1.0 : 0.0); };

    const Vec3d up = frame.upAt(frame.eye);
    Vec3d level = frame.forward - up * dot(frame.forward, up);
    if (level.lengthSquared() < 1e-12)
        level = frame.up - up * dot(frame.up, up); // looking straight down: ahead is screen up
    level = level.normalized();
    const double step = std::max(frame.distance, 1.0) * NavMoveRate * t;
    frame.translate(level * (axis(NavMoveForward, NavMoveBackward) * step)
                    + frame.right * (axis(NavMoveRight, NavMoveLeft) * step)
                    + up * (axis(NavMoveUp, NavMoveDown) * step));

    const double turnStep = NavTurnRate * t;
    if (const double a = axis(NavTurnLeft, NavTurnRight))
        frame.rotateAbout(frame.eye, up, a * turnStep);
    if (const double a = axis(NavLookUp, NavLookDown))
        frame.pitchAbout(frame.eye, a * turnStep, NavMinPhi, M_PI - NavMinPhi, false);

    const double zoom = axis(NavZoomIn, NavZoomOut);
    const double orbitH = axis(NavOrbitLeft, NavOrbitRight);
    const double orbitV = axis(NavOrbitUp, NavOrbitDown);
    if (zoom != 0.0 || orbitH != 0.0 || orbitV != 0.0) {
        const Vec3d centre = d->pointUnder(frame, d->width() / 2.0, d->height() / 2.0);
        if (zoom != 0.0) {
            frame.scaleAbout(centre, navZoomFactor((frame.eye - centre).length(), std::pow(NavZoomRate, zoom * t)));
        }
        // Orbiting left takes the eye to the left: the camera turns clockwise
        // seen from above.
        if (orbitH != 0.0)
            frame.rotateAbout(centre, frame.upAt(centre), -orbitH * turnStep);
        if (orbitV != 0.0)
            frame.pitchAbout(centre, -orbitV * turnStep, NavMinPhi, M_PI - NavMinPhi, true);
    }
    d->commit(frame);
}

Vec3d Navigation::pos() const
{
    const ICamera* cam = d->support ? d->support->getCamera() : nullptr;
    return cam ? cam->viewPoint().eye : Vec3d();
}

Vec3d Navigation::target() const
{
    const ICamera* cam = d->support ? d->support->getCamera() : nullptr;
    return cam ? cam->viewPoint().target : Vec3d();
}

double Navigation::phi() const
{
    const ICamera* cam = d->camera();
    return cam ? NavFrame(cam->viewPoint(), d->geocentric()).phi() : M_PI / 2.0;
}

const LocalCS& Navigation::getLocalCS() const
{
    return d->localCS;
}

} // namespace kvon
