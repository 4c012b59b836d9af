#pragma once

// Colour from light: the CIE 1931 standard observer and the conversion of
// its XYZ values to linear sRGB. Free of Qt.

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon::ColorUtil {

// The colour-matching functions (x-bar, y-bar, z-bar) of the CIE 1931 2-degree
// observer at a wavelength in nanometres, from the multi-lobe Gaussian fit of
// Wyman, Sloan and Shirley (2013), within about 1 % of the tabulated values;
// practically 0 outside 360 to 830 nm.
Vec3d SampleSpectrumXYZ(double wavelength);

// CIE XYZ to linear sRGB (D65 white). Channels are not clamped: colours
// outside the sRGB gamut have a negative channel.
Vec3d xyz2rgb(const Vec3d& xyz);

// `count` colours from `from` to `to`, both included (one colour: `from`).
// Type 0 blends red, green and blue; 1 and 2 blend hue, saturation and value,
// the hue turning counter-clockwise (increasing) or clockwise. Alpha is
// blended in a straight line either way.
std::vector<Color> CreateProgressionPalette(const Color& from, const Color& to, int count, int type);

} // namespace kvon::ColorUtil
