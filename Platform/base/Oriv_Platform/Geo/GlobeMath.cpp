#include "GlobeMath.h"

#include "Geocentric.h"

#include <cmath>

namespace kvon::GlobeMath {

void LL2Geocentric(Vec3d& point)
{
    point = Geocentric::FromGeodetic(point.x, point.y, point.z);
}

void Geocentric2LL(Vec3d& point)
{
    double lat = 0.0;
    double lon = 0.0;
    double height = 0.0;
    Geocentric::ToGeodetic(point, lat, lon, height);
    point = Vec3d(lon * 180.0 / M_PI, lat * 180.0 / M_PI, height);
}

} // namespace kvon::GlobeMath
