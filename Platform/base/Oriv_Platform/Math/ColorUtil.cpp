#include "ColorUtil.h"

#include <cmath>

namespace kvon::ColorUtil {

namespace {

// A Gaussian lobe with separate widths left and right of its centre.
double colorUtilLobe(double wavelength, double centre, double left, double right)
{
    const double t = (wavelength - centre) / (wavelength < centre ? left : right);
    return std::exp(-0.5 * t * t);
}

} // namespace

Vec3d SampleSpectrumXYZ(double wavelength)
{
    const double l = wavelength;
    const double x = 1.056 * colorUtilLobe(l, 599.8, 37.9, 31.0) + 0.362 * colorUtilLobe(l, 442.0, 16.0, 26.7)
                     - 0.065 * colorUtilLobe(l, 501.1, 20.4, 26.2);
    const double y = 0.821 * colorUtilLobe(l, 568.8, 46.9, 40.5) + 0.286 * colorUtilLobe(l, 530.9, 16.3, 31.1);
    const double z = 1.217 * colorUtilLobe(l, 437.0, 11.8, 36.0) + 0.681 * colorUtilLobe(l, 459.0, 26.0, 13.8);
    return Vec3d(x, y, z);
}

Vec3d xyz2rgb(const Vec3d& xyz)
{
    return Vec3d(3.2404542 * xyz.x - 1.5371385 * xyz.y - 0.4985314 * xyz.z,
                 -0.9692660 * xyz.x + 1.8760108 * xyz.y + 0.0415560 * xyz.z,
                 0.0556434 * xyz.x - 0.2040259 * xyz.y + 1.0572252 * xyz.z);
}

} // namespace kvon::ColorUtil
