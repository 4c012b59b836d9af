#pragma once

// The volume a camera sees: six planes (near, far, left, right, top,
// bottom) with their normals pointing inwards. Plain maths, no GL.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <array>

namespace kvon {

class Frustum {
public:
    struct Plane {
        Vec3d normal; // unit, pointing inside
        double offset = 0.0; // inside where dot(normal, p) + offset >= 0
        double distance(const Vec3d& p) const { return dot(normal, p) + offset; }
    };

    // A frustum that holds nothing.
    Frustum();
    // The frustum of a pinhole camera at `eye` with an orthonormal basis
    // (forward, right, up), the tangents of its half opening angles and its
    // near and far distances along `forward`.
    Frustum(const Vec3d& eye, const Vec3d& forward, const Vec3d& right, const Vec3d& up,
            double tanHalfWidth, double tanHalfHeight, double nearDistance, double farDistance);

    bool contains(const Vec3d& p) const;
    // Whether the whole box lies inside (an empty box does not).
    bool contains(const BBox3d& box) const;
    // Conservative: false only when the box lies wholly outside one plane,
    // so a box just beyond a corner may still count as inside.
    bool intersects(const BBox3d& box) const;

    const std::array<Plane, 6>& planes() const { return m_planes; }

private:
    // Whether the box's corner furthest along each plane's inward normal
    // (`furthest`), or its least far one, lies inside that plane.
    bool beyondEveryPlane(const BBox3d& box, bool furthest) const;

    std::array<Plane, 6> m_planes;
};

} // namespace kvon
