#include "BrivoCamera.h"

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

constexpr double BrivoCameraHorizontalFov = M_PI / 3.0;

} // namespace

BrivoCamera::BrivoCamera() : m_horizontalFov(BrivoCameraHorizontalFov) {}

const ViewPoint& BrivoCamera::viewPoint() const
{
    return m_viewPoint;
}

void BrivoCamera::setViewPoint(const ViewPoint& viewPoint)
{
    m_viewPoint = viewPoint;
    const Vec3d forward = (viewPoint.target - viewPoint.eye).normalized();
    m_hasView = forward.lengthSquared() > 0.0 && std::isfinite(forward.x) && std::isfinite(forward.y)
                && std::isfinite(forward.z);
    if (!m_hasView)
        return;
    Vec3d right = cross(forward, viewPoint.up);
    if (right.lengthSquared() < 1e-24 * viewPoint.up.lengthSquared() || right.lengthSquared() == 0.0) {
        // Up along the viewing direction (or zero): any side will do, as
        // long as the frame stays right-handed and stable.
        right = cross(forward, Vec3d(0.0, 0.0, 1.0));
        if (right.lengthSquared() < 1e-12)
            right = cross(forward, Vec3d(0.0, 1.0, 0.0));
    }
    m_forward = forward;
    m_right = right.normalized();
    m_up = cross(m_right, m_forward).normalized();
}

double BrivoCamera::horizontalFieldOfView() const
{
    if (m_verticalFov <= 0.0)
        return m_horizontalFov;
    if (m_width <= 0 || m_height <= 0)
        return m_verticalFov; // no viewport: square
    return 2.0 * std::atan(std::tan(m_verticalFov / 2.0) * m_width / m_height);
}

namespace {

double brivoCameraAngle(double radians)
{
    return std::clamp(radians, M_PI / 180.0, 170.0 * M_PI / 180.0);
}

} // namespace

void BrivoCamera::setHorizontalFieldOfView(double radians)
{
    m_horizontalFov = std::isnan(radians) ? BrivoCameraHorizontalFov : brivoCameraAngle(radians);
    m_verticalFov = 0.0;
}

void BrivoCamera::setVerticalFieldOfView(double radians)
{
    if (std::isnan(radians)) {
        setHorizontalFieldOfView(radians);
        return;
    }
    m_verticalFov = brivoCameraAngle(radians);
}

void BrivoCamera::takeFieldOfView(const BrivoCamera& other)
{
    m_horizontalFov = other.m_horizontalFov;
    m_verticalFov = other.m_verticalFov;
}

double BrivoCamera::verticalFieldOfView() const
{
    if (m_verticalFov > 0.0)
        return m_verticalFov;
    if (m_width <= 0 || m_height <= 0)
        return m_horizontalFov; // no viewport: square
    return 2.0 * std::atan(std::tan(m_horizontalFov / 2.0) * m_height / m_width);
}

double BrivoCamera::focalLength(int width, int height) const
{
    if (m_verticalFov > 0.0)
        return (std::max(0, height) / 2.0) / std::tan(m_verticalFov / 2.0);
    return (std::max(0, width) / 2.0) / std::tan(m_horizontalFov / 2.0);
}

Vec3d BrivoCamera::world2Screen(const Vec3d& world, int width, int height) const
{
    const Vec3d d = world - m_viewPoint.eye;
    const double depth = dot(d, m_forward);
    if (!m_hasView || !(depth > 0.0))
        return Vec3d(0.0, 0.0, -1.0); // behind the camera (or no camera)
    const double f = focalLength(width, height);
    return Vec3d(std::max(0, width) / 2.0 + f * dot(d, m_right) / depth,
                 std::max(0, height) / 2.0 - f * dot(d, m_up) / depth, depth);
}

Vec3d BrivoCamera::screen2World(const Vec3d& screen, int width, int height) const
{
    const double f = focalLength(width, height);
    const double depth = screen.z;
    Vec3d p = m_viewPoint.eye + m_forward * depth;
    if (f > 0.0) // a viewport without width has every pixel on the axis
        p += m_right * ((screen.x - std::max(0, width) / 2.0) * depth / f)
             + m_up * ((std::max(0, height) / 2.0 - screen.y) * depth / f);
    return p;
}

Ray BrivoCamera::screen2WorldRay(double x, double y, int width, int height) const
{
    if (!m_hasView)
        return Ray(m_viewPoint.eye, Vec3d());
    // In the camera's frame: going through a world point near a geocentric
    // eye would cost the direction most of its precision.
    const double f = focalLength(width, height);
    Vec3d direction = m_forward;
    if (f > 0.0)
        direction += m_right * ((x - std::max(0, width) / 2.0) / f) + m_up * ((std::max(0, height) / 2.0 - y) / f);
    return Ray(m_viewPoint.eye, direction.normalized());
}

bool BrivoCamera::isInView(const Vec3d& world) const
{
    return m_hasView && m_width > 0 && m_height > 0 && frustum().contains(world);
}

bool BrivoCamera::isInView(const BBox3d& box) const
{
    return m_hasView && m_width > 0 && m_height > 0 && frustum().intersects(box);
}

void BrivoCamera::setViewportSize(int width, int height)
{
    m_width = std::max(0, width);
    m_height = std::max(0, height);
}

void BrivoCamera::setClipRange(double nearDistance, double farDistance)
{
    m_near = std::isfinite(nearDistance) && nearDistance > 1e-6 ? nearDistance : 1e-6;
    m_far = std::isfinite(farDistance) && farDistance > m_near ? farDistance : m_near * 2.0;
}

Frustum BrivoCamera::frustum() const
{
    if (!m_hasView)
        return Frustum();
    const double tanX = std::tan(horizontalFieldOfView() / 2.0);
    const double tanY = std::tan(verticalFieldOfView() / 2.0);
    return Frustum(m_viewPoint.eye, m_forward, m_right, m_up, tanX, tanY, m_near, m_far);
}

Mat4d BrivoCamera::viewMatrix(const Vec3d& origin) const
{
    // Rows: right, up, -forward; the eye relative to the origin is small
    // when the origin lies near the drawn geometry.
    Mat4d m;
    const Vec3d eye = m_viewPoint.eye - origin;
    const Vec3d back = -m_forward;
    for (int c = 0; c < 3; ++c) {
        m(0, c) = m_right[c];
        m(1, c) = m_up[c];
        m(2, c) = back[c];
    }
    m(0, 3) = -dot(m_right, eye);
    m(1, 3) = -dot(m_up, eye);
    m(2, 3) = -dot(back, eye);
    return m;
}

Mat4d BrivoCamera::projectionMatrix(int width, int height) const
{
    return projectionMatrix(width, height, 0, 0, width, height);
}

Mat4d BrivoCamera::projectionMatrix(int width, int height, int x0, int y0, int subWidth, int subHeight) const
{
    // Screen x = w/2 + f * xe / -ze maps the part [x0, x0 + sw] onto clip
    // -1..1 (and y likewise, flipped); empty sizes count as one pixel so
    // nothing divides by zero.
    const double w = std::max(1, width);
    const double h = std::max(1, height);
    const double sw = std::max(1, subWidth);
    const double sh = std::max(1, subHeight);
    const double f = focalLength(static_cast<int>(w), static_cast<int>(h));
    Mat4d p = Mat4d::zero();
    p(0, 0) = 2.0 * f / sw;
    p(0, 2) = 1.0 - (w - 2.0 * x0) / sw;
    p(1, 1) = 2.0 * f / sh;
    p(1, 2) = (h - 2.0 * y0) / sh - 1.0;
    p(2, 2) = -(m_far + m_near) / (m_far - m_near);
    p(2, 3) = -2.0 * m_far * m_near / (m_far - m_near);
    p(3, 2) = -1.0;
    return p;
}

} // namespace kvon
