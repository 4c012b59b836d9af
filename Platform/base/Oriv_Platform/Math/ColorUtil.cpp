/*
 * Turns a wavelength into XYZ by summing Gaussian lobes, takes XYZ to linear RGB with a fixed
 * matrix, and builds colour ramps between two end colours. A ramp either blends the bytes directly
 * or takes both ends to HSV, blends there and converts each step back, so that the hue can go
 * round in a chosen direction. Nothing is kept between calls.
 */
#include "ColorUtil.h"

#include <algorithm>
#include <cmath>

namespace kvon::ColorUtil {

namespace {

// A Gaussian lobe with separate widths left and right of its centre.
double colorUtilLobe(double wavelength, double centre, double left, double right)
{
    // At the centre t is 0 with either width, so the two halves meet at 1 without a step.
    const double t = (wavelength - centre) / (wavelength < centre ? left : right);
    return std::exp(-0.5 * t * t);
}

} // namespace

Vec3d SampleSpectrumXYZ(double wavelength)
{
    const double l = wavelength;
    // The subtracted lobe deepens the dip between the two x peaks: at 501.1 nm the positive lobes
    // add up to about 0.067 and 0.065 is taken off.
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

namespace {

struct ColorUtilHsv {
    double h, s, v; // h in degrees 0..360, s and v 0..1
};

ColorUtilHsv colorUtilToHsv(const Color& c)
{
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    double h = 0.0;
    if (d > 0.0) {
        // Adding 6 before the modulo keeps reds that lean to blue from going negative: (255, 0,
        // 255) gives -1 + 6 = 5, so 300 degrees. Greys skip this block, which would divide by 0,
        // and keep hue 0.
        if (mx == r)
            h = 60.0 * std::fmod((g - b) / d + 6.0, 6.0);
        else if (mx == g)
            h = 60.0 * ((b - r) / d + 2.0);
        else
            h = 60.0 * ((r - g) / d + 4.0);
    }
    return {h, mx > 0.0 ? d / mx : 0.0, mx};
}

Color colorUtilFromHsv(double h, double s, double v, uint8_t alpha)
{
    // A ramp's hue may run below 0 or past 360; -90 becomes 270 here, so the sector below stays
    // within 0..5.
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0);
    const double c = v * s, x = c * (1.0 - std::fabs(std::fmod(h / 60.0, 2.0) - 1.0)), m = v - c;
    double r = 0, g = 0, b = 0;
    switch (int(h / 60.0)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    auto byte = [](double f) { return uint8_t(std::lround(std::clamp(f, 0.0, 1.0) * 255.0)); };
    return Color(byte(r + m), byte(g + m), byte(b + m), alpha);
}

} // namespace

std::vector<Color> CreateProgressionPalette(const Color& from, const Color& to, int count, int type)
{
    std::vector<Color> out;
    if (count <= 0)
        return out;
    out.reserve(size_t(count));
    const ColorUtilHsv a = colorUtilToHsv(from), b = colorUtilToHsv(to);
    // Example for type 1: from hue 300 to 60, dh is -240 and becomes 120, so the ramp passes
    // through 360. Equal hues leave dh at 0, so there is no full turn.
    double dh = b.h - a.h;
    // Counter-clockwise turns the hue upwards, clockwise downwards.
    if (type == 1 && dh < 0.0)
        dh += 360.0;
    else if (type == 2 && dh > 0.0)
        dh -= 360.0;
    for (int i = 0; i < count; ++i) {
        // A single colour would divide 0 by 0. Otherwise the last t is exactly 1, which lands on
        // `to`.
        const double t = count == 1 ? 0.0 : double(i) / double(count - 1);
        auto mix = [t](double x, double y) { return x + (y - x) * t; };
        const uint8_t alpha = uint8_t(std::lround(mix(from.a, to.a)));
        if (type == 1 || type == 2)
            out.push_back(colorUtilFromHsv(a.h + dh * t, mix(a.s, b.s), mix(a.v, b.v), alpha));
        else
            out.push_back(Color(uint8_t(std::lround(mix(from.r, to.r))), uint8_t(std::lround(mix(from.g, to.g))),
                                uint8_t(std::lround(mix(from.b, to.b))), alpha));
    }
    return out;
}

} // namespace kvon::ColorUtil
