#include "SkyImage.h"

#include "SkyModel.h"

#include <Oriv_Platform/Math/ColorUtil.h>
#include <Oriv_Visualization/ICamera.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace kvon {

namespace {

constexpr double kSkyImagePi = 3.14159265358979323846;
constexpr double kSkyImageDeg = kSkyImagePi / 180.0;
// Radiance to display: chosen so that a clear sky with the sun high comes
// out a mid blue and the sky darkens as the sun sinks.
constexpr double kSkyImageExposure = 0.08;

double skyImageAngle(const Vec3d& a, const Vec3d& b)
{
    return std::acos(std::clamp(a.dot(b), -1.0, 1.0));
}

// CIE XYZ of each band's radiance, integrated over 380 to 720 nm in 5 nm
// steps with the bands blended linearly as the sky model blends them.
const std::array<Vec3d, 11>& skyImageBandWeights()
{
    static const std::array<Vec3d, 11> weights = [] {
        std::array<Vec3d, 11> w{};
        for (int lambda = 380; lambda <= 720; lambda += 5) {
            const Vec3d xyz = ColorUtil::SampleSpectrumXYZ(lambda) * 5.0;
            const double x = (lambda - 320) / 40.0;
            const int band = static_cast<int>(x);
            const double f = x - band;
            w[band] = w[band] + xyz * (1.0 - f);
            if (f > 0.0 && band + 1 < 11)
                w[band + 1] = w[band + 1] + xyz * f;
        }
        return w;
    }();
    return weights;
}

int skyImageEncode(double linear)
{
    const double mapped = 1.0 - std::exp(-std::max(0.0, linear));
    const double srgb = mapped <= 0.0031308 ? 12.92 * mapped : 1.055 * std::pow(mapped, 1.0 / 2.4) - 0.055;
    return std::clamp(static_cast<int>(std::lround(srgb * 255.0)), 0, 255);
}

} // namespace

bool spectralSunColor(double altitudeDegrees, Vec3f& color)
{
    // The model knows no sun below the horizon: those take the horizon's
    // colour.
    const double zenithAngle = (90.0 - std::max(0.0, std::min(90.0, altitudeDegrees))) * kSkyImageDeg;
    // The state takes the zenith angle as its elevation, as the sun's colour
    // always has; it shapes only the sky's small share of the light.
    SkyModelState* state = createSkyModelState(zenithAngle, 2.0, 0.1);
    if (!state)
        return false;
    Vec3d xyz;
    for (int i = 0; i < 69; ++i) {
        const double lambda = 380.0 + 5.0 * i;
        xyz = xyz + ColorUtil::SampleSpectrumXYZ(lambda) * (skyModelSolarRadiance(state, zenithAngle, 0.0, lambda) * 5.0);
    }
    std::free(state);
    const Vec3d rgb = ColorUtil::xyz2rgb(xyz);
    const double largest = std::max({rgb.x, rgb.y, rgb.z});
    if (!(largest > 0.0) || !std::isfinite(largest)) {
        color = Vec3f(1.0f, 1.0f, 1.0f);
        return true;
    }
    color = Vec3f(static_cast<float>(std::max(0.0, rgb.x / largest)), static_cast<float>(std::max(0.0, rgb.y / largest)),
                  static_cast<float>(std::max(0.0, rgb.z / largest)));
    return true;
}

Vec3d sunDirection(double altitudeDegrees, double azimuthDegrees, const Vec3d& zenith)
{
    const Vec3d up = zenith.normalized();
    Vec3d east = Vec3d(0.0, 0.0, 1.0).cross(up);
    if (east.lengthSquared() < 1e-12)
        east = Vec3d(1.0, 0.0, 0.0);
    east = east.normalized();
    const Vec3d north = up.cross(east);
    const double altitude = altitudeDegrees * kSkyImageDeg;
    const double azimuth = azimuthDegrees * kSkyImageDeg;
    return (north * (std::cos(altitude) * std::cos(azimuth)) + east * (std::cos(altitude) * std::sin(azimuth))
            + up * std::sin(altitude))
        .normalized();
}

namespace {

// Fills `size` pixels with the sky's colour in the direction each pixel
// names (a null direction: black). A null image as skyImage says.
template <typename DirectionOf>
QImage skyImageFill(const Vec3d& zenith, const Vec3d& sunDirection, const QSize& size, const DirectionOf& directionOf)
{
    if (size.isEmpty() || zenith.lengthSquared() == 0.0 || sunDirection.lengthSquared() == 0.0)
        return QImage();
    const Vec3d up = zenith.normalized();
    const Vec3d sun = sunDirection.normalized();
    const double sunElevation = kSkyImagePi / 2.0 - skyImageAngle(up, sun);
    SkyModelState* state = createSkyModelState(std::max(0.0, sunElevation), 2.0, 0.1);
    if (!state)
        return QImage();
    // Twilight: the sky fades out as the sun goes down to 12 degrees below.
    const double night = std::clamp(1.0 + sunElevation / (12.0 * kSkyImageDeg), 0.0, 1.0);
    const double exposure = kSkyImageExposure * night * night;
    const std::array<Vec3d, 11>& weights = skyImageBandWeights();

    QImage image(size, QImage::Format_RGB32);
    const int width = size.width();
    const int height = size.height();
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < width; ++column) {
            Vec3d direction;
            if (!directionOf(column, row, width, height, direction) || direction.lengthSquared() == 0.0) {
                line[column] = qRgb(0, 0, 0);
                continue;
            }
            direction = direction.normalized();
            const double theta = std::min(kSkyImagePi / 2.0, skyImageAngle(up, direction));
            const double gamma = skyImageAngle(sun, direction);
            Vec3d xyz;
            for (int band = 0; band < 11; ++band)
                xyz = xyz + weights[band] * skyModelRadiance(state, theta, gamma, 320.0 + 40.0 * band);
            const Vec3d rgb = ColorUtil::xyz2rgb(xyz) * exposure;
            line[column] = qRgb(skyImageEncode(rgb.x), skyImageEncode(rgb.y), skyImageEncode(rgb.z));
        }
    }
    std::free(state);
    return image;
}

} // namespace

QImage skyImage(const ICamera& camera, const Vec3d& zenith, const Vec3d& sunDirection, const QSize& size)
{
    return skyImageFill(zenith, sunDirection, size, [&](int column, int row, int width, int height, Vec3d& direction) {
        const Ray ray = camera.screen2WorldRay(column + 0.5, row + 0.5, width, height);
        if (!ray.isValid())
            return false;
        direction = ray.direction;
        return true;
    });
}

QImage skyDomeImage(const Vec3d& zenith, const Vec3d& sunDirection, const QSize& size)
{
    if (zenith.lengthSquared() == 0.0)
        return QImage();
    // The frame of sunDirection: east perpendicular to the earth's axis and
    // the zenith (x for a zenith along z), north completing it.
    const Vec3d up = zenith.normalized();
    Vec3d east = Vec3d(0.0, 0.0, 1.0).cross(up);
    east = east.lengthSquared() < 1e-12 ? Vec3d(1.0, 0.0, 0.0) : east.normalized();
    const Vec3d north = up.cross(east).normalized();
    return skyImageFill(zenith, sunDirection, size, [&](int column, int row, int width, int height, Vec3d& direction) {
        const double azimuth = 2.0 * kSkyImagePi * (column + 0.5) / width;
        const double elevation = kSkyImagePi / 2.0 * (1.0 - (row + 0.5) / height);
        direction = (north * std::cos(azimuth) + east * std::sin(azimuth)) * std::cos(elevation)
                    + up * std::sin(elevation);
        return true;
    });
}

} // namespace kvon
