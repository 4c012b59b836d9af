#pragma once

// How far from the origin a model coordinate may lie: farther than any
// model's coordinates reach, earth-centred ones included (the earth's radius
// is about 6.4e6 m). A coordinate beyond it is damage, not data.

namespace kvon {

constexpr double kModelCoordinateReach = 1e9;

} // namespace kvon
