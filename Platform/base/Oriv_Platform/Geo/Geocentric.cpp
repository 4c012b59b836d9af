#include "Geocentric.h"

#include <cmath>

namespace kvon::Geocentric {

namespace {
constexpr double kWgs84A = 6378137.0;
constexpr double kWgs84F = 1.0 / 298.257223563;
constexpr double kWgs84B = kWgs84A * (1.0 - kWgs84F);
constexpr double kWgs84E2 = kWgs84F * (2.0 - kWgs84F);
} // namespace

Vec3d FromGeodetic(double lonDeg, double latDeg, double height)
{
    const double phi = latDeg * M_PI / 180.0;
    const double lambda = lonDeg * M_PI / 180.0;
    const double n = kWgs84A / std::sqrt(1.0 - kWgs84E2 * std::sin(phi) * std::sin(phi));
    return Vec3d((n + height) * std::cos(phi) * std::cos(lambda), (n + height) * std::cos(phi) * std::sin(lambda),
                 (n * (1.0 - kWgs84E2) + height) * std::sin(phi));
}

void ToGeodetic(const Vec3d& p, double& lat, double& lon)
{
    constexpr double ep2 = kWgs84E2 / (1.0 - kWgs84E2);
    const double r = std::hypot(p.x, p.y);
    lon = std::atan2(p.y, p.x);
    if (r == 0.0 && p.z == 0.0) {
        lat = 0.0;
        return;
    }
    // Bowring's step from the parametric latitude, once from the first guess
    // and once more from its answer: near the surface the first is already
    // exact to well below a millimetre, the second keeps far points (cameras
    // in orbit) as exact.
    double beta = std::atan2(p.z * kWgs84A, r * kWgs84B);
    for (int step = 0; step < 2; ++step) {
        const double s = std::sin(beta);
        const double c = std::cos(beta);
        lat = std::atan2(p.z + ep2 * kWgs84B * s * s * s, r - kWgs84E2 * kWgs84A * c * c * c);
        beta = std::atan2((1.0 - kWgs84F) * std::sin(lat), std::cos(lat));
    }
}

void ToGeodetic(const Vec3d& p, double& lat, double& lon, double& height)
{
    ToGeodetic(p, lat, lon);
    // Stable at the poles and the equator alike (no division by cos(lat)).
    const double s = std::sin(lat);
    height = std::hypot(p.x, p.y) * std::cos(lat) + p.z * s - kWgs84A * std::sqrt(1.0 - kWgs84E2 * s * s);
}

} // namespace kvon::Geocentric
