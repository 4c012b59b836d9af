#pragma once

// A pier's two orientation angles, in degrees. The azimuth is the bearing
// (clockwise from north, 0 up to 360) of the pier's line towards the road's
// left; the skew is measured counterclockwise from the road's normal. With
// the road's bearing b at the pier: azimuth = (b - 90 - skew) mod 360.

namespace kvon {
namespace BridgeViewModels {

// In [0, 360).
double pierAzimuthFromSkew(double roadBearingDegrees, double skewDegrees);
// In (-180, 180].
double pierSkewFromAzimuth(double roadBearingDegrees, double azimuthDegrees);

} // namespace BridgeViewModels
} // namespace kvon
