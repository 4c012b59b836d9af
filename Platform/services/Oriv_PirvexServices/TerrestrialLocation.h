#pragma once

namespace kvon::Pirvex {

// A place on the earth for the solar position, all in radians: latitude
// (north positive), longitude (east positive) and the meridian of the place's
// standard time (the clock time of the solar position is local to it).
struct TerrestrialLocation {
    double latitude = 0.0;
    double longitude = 0.0;
    double referenceMeridian = 0.0;
};

} // namespace kvon::Pirvex
