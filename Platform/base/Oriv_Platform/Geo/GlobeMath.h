#pragma once

// Longitude, latitude and height to and from the world coordinates of a scene
// on the earth (earth-centred, WGS 84, metres), in place on one point.
// Geodetic points are x = longitude and y = latitude in degrees, z =
// ellipsoidal height in metres.

#include <Oriv_Platform/Math/Vec.h>

namespace kvon::GlobeMath {

void LL2Geocentric(Vec3d& point);
// Longitude in (-180, 180]; the earth's centre gives (0, 0, -6378137).
void Geocentric2LL(Vec3d& point);

} // namespace kvon::GlobeMath
