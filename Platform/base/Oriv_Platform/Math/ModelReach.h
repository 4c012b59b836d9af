#pragma once

// How far from the origin a model coordinate may lie: farther than any
// model's coordinates reach, earth-centred ones included (the earth's radius
// is about 6.4e6 m). A coordinate beyond it is damage, not data.

#include <cmath>

namespace kvon {

constexpr double kModelCoordinateReach = 1e9;

// A coordinate (or a length) that is finite and within the reach.
inline bool IsWithinModelReach(double value)
{
    return std::isfinite(value) && std::abs(value) <= kModelCoordinateReach;
}

} // namespace kvon
