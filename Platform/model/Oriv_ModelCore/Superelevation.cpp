/*
 * Checks superelevation settings, finds the curve an element belongs to and turns a curve's
 * station ranges into cross slopes for both road sides. Both lookups scan the caller's curve list
 * and stop at the first match, so list order decides where curves overlap.
 */
#include "Superelevation.h"

#include <algorithm>
#include <cmath>

namespace kvon::ModelCore::Superelevation {

bool Settings::isValid() const
{
    // The slack admits limits that rounding pushed just outside, such as 0.2000000001; NaN fails
    // the comparisons and is refused.
    const auto within = [](double v, double low, double high) { return v >= low - 1e-9 && v <= high + 1e-9; };
    return within(maxRate, 0.02, 0.20) && within(tangentRunoff, 0.0, 1.0) && within(spiralRunoff, 0.0, 1.0);
}

ISuperelevation::~ISuperelevation() = default;

const CurveData* ISuperelevation::curveOfElement(const std::vector<CurveData>& curves,
                                                 const DesignGeom::DesignGeomElementID& element) const
{
    // The result points into the caller's vector and goes stale once that vector is changed or
    // destroyed.
    for (const CurveData& curve : curves)
        for (const LocationData& l : curve.locations)
            if (l.location.element == element)
                return &curve;
    return nullptr;
}

bool ISuperelevation::SideSlopesAt(const std::vector<CurveData>& curves, double station, double& left, double& right)
{
    for (const CurveData& c : curves) {
        const StationRange& in = c.ranges[RunoutIn].present ? c.ranges[RunoutIn] : c.ranges[RunoffIn];
        const StationRange& inEnd = c.ranges[RunoffIn];
        const StationRange& out = c.ranges[RunoutOut].present ? c.ranges[RunoutOut] : c.ranges[RunoffOut];
        const StationRange& outStart = c.ranges[RunoffOut];
        if (!in.present || !inEnd.present || !out.present || !outStart.present || station < in.start
            || station > out.end)
            continue;
        // Raising e to at least n keeps -n <= e, which std::clamp needs below.
        const double n = std::abs(c.nominalSlope), e = std::max(std::abs(c.rate), n);
        // One straight ramp each way: the run-out is the run-off's share
        // that takes the outside from -n to level.
        const double entering = inEnd.end > in.start ? -n + (station - in.start) * (e + n) / (inEnd.end - in.start) : e;
        const double leaving = out.end > outStart.start ? -n + (out.end - station) * (e + n) / (out.end - outStart.start) : e;
        // The lower ramp wins, so a curve too short for both transitions peaks where they cross.
        // With n 0.02, e 0.08 and an entering ramp from 100 to 150, station 110 gives outside 0
        // and inside -0.02; station 135 gives 0.05 and -0.05.
        const double outside = std::clamp(std::min(entering, leaving), -n, e);
        const double inside = std::min(-n, -outside);
        left = c.clockwise ? outside : inside;
        right = c.clockwise ? inside : outside;
        return true;
    }
    return false;
}

} // namespace kvon::ModelCore::Superelevation
