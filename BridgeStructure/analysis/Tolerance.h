#pragma once

// Comparisons of record numbers within a bound on the square of their
// difference, as the analysis records compare sections and girders.

#include <cmath>

namespace kvon::BridgeAnalysis::Tolerance {

// The square of the difference is not above `squareBound`.
inline bool agrees(double a, double b, double squareBound)
{
    const double d = a - b;
    return d * d <= squareBound;
}

// Both NaN, or neither and they agree.
inline bool sameOrBothNaN(double a, double b, double squareBound)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return agrees(a, b, squareBound);
}

// A pair with a NaN counts as agreeing.
inline bool agreesOrNaN(double a, double b, double squareBound)
{
    return std::isnan(a) || std::isnan(b) || agrees(a, b, squareBound);
}

} // namespace kvon::BridgeAnalysis::Tolerance
