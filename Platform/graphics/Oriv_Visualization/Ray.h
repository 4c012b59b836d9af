#pragma once

// A half-line in world coordinates: the points origin + t * direction for
// t >= 0. Cameras give the direction unit length; a zero direction is the ray
// of a camera that has none and hits nothing.

#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

struct Ray {
    Vec3d origin;
    Vec3d direction;

    Ray() = default;
    Ray(const Vec3d& o, const Vec3d& d) : origin(o), direction(d) {}

    bool isValid() const { return direction.lengthSquared() > 0.0; }
    Vec3d at(double t) const { return origin + direction * t; }
};

} // namespace kvon
