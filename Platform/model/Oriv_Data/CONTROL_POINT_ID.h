#pragma once

// Identity of a control point of a road's design geometry (a PI of the
// horizontal alignment or a PVI of the vertical profile). The key is the
// index that the constraint manager and the profile take. Plain value.

#include <cstdint>
#include <tuple>

namespace kvon {

struct CONTROL_POINT_ID {
    uint32_t key = 0;        // index of the point
    int32_t subKey = 0;      // secondary number of the point (curve part), 0 when none
    bool horizontal = false; // true for points of the horizontal alignment
    double station = 0.0;    // station of the point, metres

    CONTROL_POINT_ID() = default;
    CONTROL_POINT_ID(uint32_t k, int32_t sub, bool horiz, double sta)
        : key(k), subKey(sub), horizontal(horiz), station(sta)
    {
    }

    friend bool operator==(const CONTROL_POINT_ID& a, const CONTROL_POINT_ID& b)
    {
        return a.key == b.key && a.subKey == b.subKey && a.horizontal == b.horizontal
               && a.station == b.station;
    }
    friend bool operator!=(const CONTROL_POINT_ID& a, const CONTROL_POINT_ID& b) { return !(a == b); }
    friend bool operator<(const CONTROL_POINT_ID& a, const CONTROL_POINT_ID& b)
    {
        return std::tie(a.horizontal, a.key, a.subKey, a.station)
               < std::tie(b.horizontal, b.key, b.subKey, b.station);
    }
};

} // namespace kvon
