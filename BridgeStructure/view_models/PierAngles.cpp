#include "PierAngles.h"

#include <cmath>

namespace kvon {
namespace BridgeViewModels {

namespace {

double pierAnglesWrap360(double degrees)
{
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0)
        wrapped += 360.0;
    // fmod of a tiny negative value gives 360 after the shift.
    return wrapped >= 360.0 ? 0.0 : wrapped;
}

} // namespace

double pierAzimuthFromSkew(double roadBearingDegrees, double skewDegrees)
{
    return pierAnglesWrap360(roadBearingDegrees - 90.0 - skewDegrees);
}

double pierSkewFromAzimuth(double roadBearingDegrees, double azimuthDegrees)
{
    const double skew = pierAnglesWrap360(roadBearingDegrees - 90.0 - azimuthDegrees);
    return skew > 180.0 ? skew - 360.0 : skew;
}

} // namespace BridgeViewModels
} // namespace kvon
