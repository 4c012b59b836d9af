#pragma once

// Colour from light: the CIE 1931 standard observer and the conversion of
// its XYZ values to linear sRGB. Free of Qt.

#include <Oriv_Platform/Math/Vec.h>

namespace kvon::ColorUtil {

// The colour-matching functions (x-bar, y-bar, z-bar) of the CIE 1931 2-degree
// observer at a wavelength in nanometres, from the multi-lobe Gaussian fit of
// Wyman, Sloan and Shirley (2013), within about 1 % of the tabulated values;
// practically 0 outside 360 to 830 nm.
Vec3d SampleSpectrumXYZ(double wavelength);

// CIE XYZ to linear sRGB (D65 white). Channels are not clamped: colours
// outside the sRGB gamut have a negative channel.
Vec3d xyz2rgb(const Vec3d& xyz);

} // namespace kvon::ColorUtil
