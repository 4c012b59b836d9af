#pragma once

// Earth-centred, earth-fixed coordinates on the WGS 84 ellipsoid (metres),
// the world coordinates of a scene that places models on the earth.

#include <Oriv_Platform/Math/Vec.h>

namespace kvon::Geocentric {

// Longitude and latitude in degrees, ellipsoidal height in metres.
Vec3d FromGeodetic(double lonDeg, double latDeg, double height);

// Geodetic latitude and longitude in radians of an earth-centred point
// (Bowring's formula, iterated once: exact to double precision from below
// the surface to orbit, no special case at the poles). The earth's centre
// has no direction: it gets latitude 0.
void ToGeodetic(const Vec3d& point, double& latRad, double& lonRad);
// The same with the ellipsoidal height in metres (-6378137 at the centre).
void ToGeodetic(const Vec3d& point, double& latRad, double& lonRad, double& height);

} // namespace kvon::Geocentric
