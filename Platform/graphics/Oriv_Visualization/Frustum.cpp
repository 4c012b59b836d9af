#include "Frustum.h"

namespace kvon {

namespace {

Frustum::Plane frustumPlane(const Vec3d& normal, const Vec3d& through)
{
    Frustum::Plane p;
    p.normal = normal.normalized();
    p.offset = -dot(p.normal, through);
    return p;
}

} // namespace

Frustum::Frustum()
{
    // Two opposed planes with no room between them.
    m_planes[0].normal = Vec3d(1.0, 0.0, 0.0);
    m_planes[0].offset = -1.0;
    m_planes[1].normal = Vec3d(-1.0, 0.0, 0.0);
    m_planes[1].offset = -1.0;
    for (int i = 2; i < 6; ++i)
        m_planes[i] = m_planes[0];
}

Frustum::Frustum(const Vec3d& eye, const Vec3d& forward, const Vec3d& right, const Vec3d& up,
                 double tanHalfWidth, double tanHalfHeight, double nearDistance, double farDistance)
{
    m_planes[0] = frustumPlane(forward, eye + forward * nearDistance);
    m_planes[1] = frustumPlane(-forward, eye + forward * farDistance);
    // Side planes pass through the eye; each normal leans from the side
    // direction back towards the viewing direction.
    m_planes[2] = frustumPlane(right + forward * tanHalfWidth, eye);  // left
    m_planes[3] = frustumPlane(-right + forward * tanHalfWidth, eye); // right
    m_planes[4] = frustumPlane(-up + forward * tanHalfHeight, eye);   // top
    m_planes[5] = frustumPlane(up + forward * tanHalfHeight, eye);    // bottom
}

bool Frustum::contains(const Vec3d& p) const
{
    for (const Plane& plane : m_planes)
        if (!(plane.distance(p) >= 0.0))
            return false;
    return true;
}

bool Frustum::contains(const BBox3d& box) const
{
    return beyondEveryPlane(box, false);
}

bool Frustum::intersects(const BBox3d& box) const
{
    return beyondEveryPlane(box, true);
}

bool Frustum::beyondEveryPlane(const BBox3d& box, bool furthest) const
{
    if (box.isEmpty())
        return false;
    for (const Plane& plane : m_planes) {
        // The corner furthest along the inward normal, or the least far.
        Vec3d corner;
        for (int i = 0; i < 3; ++i)
            corner[i] = (plane.normal[i] >= 0.0) == furthest ? box.max[i] : box.min[i];
        if (!(plane.distance(corner) >= 0.0))
            return false;
    }
    return true;
}

} // namespace kvon
