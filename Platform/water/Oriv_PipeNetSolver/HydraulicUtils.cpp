/*
 * Computes flow, depth, velocity and slope for circular pipes from Manning's equation and the
 * critical flow condition. circularSection supplies the wetted geometry, and the searches for a
 * depth that matches a flow or an energy go through one bisection helper. backwaterUpstreamDepth
 * combines normal depth, critical depth, specific energy and friction slope to step a water level
 * up a pipe. The functions keep no state, and guards return 0 where a divisor would vanish.
 */
#include "HydraulicUtils.h"

#include <algorithm>
#include <cmath>

namespace solvane::HydraulicUtils {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Bisection of a function rising over [lo, hi] for its root.
template <typename F>
double rising(F f, double lo, double hi)
{
    // From a width of 1 the loop stops after 40 halvings; the cap ends it where rounding keeps the
    // width above the tolerance. Without a root in the range the result closes in on one end: on
    // hi when f stays negative.
    for (int i = 0; i < 200 && hi - lo > 1e-12; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (f(mid) < 0.0)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

double specificEnergy(double flow, double diameter, double depth)
{
    const double a = circularSection(diameter, depth).area;
    return a > 0.0 ? depth + flow * flow / (2.0 * Gravity * a * a) : depth;
}

// The depth of largest part-full flow of a circle (about 0.938 D).
constexpr double PeakFlowDepthRatio = 0.938;

} // namespace

double CalcElevationIncrease(double length, double slope)
{
    // Slope is a tangent and length runs along the pipe, so this is length times the sine: 5 m at
    // slope 0.75 rises 3 m.
    return length * slope / std::sqrt(1.0 + slope * slope);
}

CircularSection circularSection(double diameter, double depth)
{
    CircularSection s;
    // Written negated so that NaN also gives the empty section.
    if (!(diameter > 0.0) || !(depth > 0.0))
        return s;
    const double y = std::min(depth, diameter);
    // The clamp keeps rounding from taking acos out of its domain. Half full with D = 1, theta is
    // π, the area π/8 and the top width 1.
    const double theta = 2.0 * std::acos(std::clamp(1.0 - 2.0 * y / diameter, -1.0, 1.0));
    s.area = diameter * diameter * (theta - std::sin(theta)) / 8.0;
    s.wettedPerimeter = diameter * theta / 2.0;
    s.topWidth = diameter * std::sin(theta / 2.0);
    return s;
}

double fullArea(double diameter)
{
    return Pi * diameter * diameter / 4.0;
}

double manningFlow(double diameter, double depth, double slope, double manningN)
{
    const CircularSection s = circularSection(diameter, depth);
    if (!(manningN > 0.0) || !(slope > 0.0) || s.area <= 0.0)
        return 0.0;
    return s.area * std::pow(s.hydraulicRadius(), 2.0 / 3.0) * std::sqrt(slope) / manningN;
}

double fullFlowCapacity(double diameter, double slope, double manningN)
{
    if (!(manningN > 0.0) || !(slope > 0.0) || !(diameter > 0.0))
        return 0.0;
    return fullArea(diameter) * std::pow(diameter / 4.0, 2.0 / 3.0) * std::sqrt(slope) / manningN;
}

double fullFlowVelocity(double diameter, double slope, double manningN)
{
    const double a = fullArea(diameter);
    return a > 0.0 ? fullFlowCapacity(diameter, slope, manningN) / a : 0.0;
}

double normalDepth(double flow, double diameter, double slope, double manningN)
{
    if (!(flow > 0.0))
        return 0.0;
    const double peak = PeakFlowDepthRatio * diameter;
    // Flow falls again between the peak and D, so the root is sought below the peak, where it is
    // unique. A slope of 0 or less carries nothing, so a positive flow then gives D.
    if (flow >= manningFlow(diameter, peak, slope, manningN))
        return diameter;
    return rising([&](double y) { return manningFlow(diameter, y, slope, manningN) - flow; }, 0.0, peak);
}

double normalVelocity(double flow, double diameter, double slope, double manningN)
{
    const double yn = normalDepth(flow, diameter, slope, manningN);
    const double a = yn >= diameter ? fullArea(diameter) : circularSection(diameter, yn).area;
    return a > 0.0 ? flow / a : 0.0;
}

double criticalDepth(double flow, double diameter)
{
    if (!(flow > 0.0) || !(diameter > 0.0))
        return 0.0;
    const double target = flow * flow / Gravity;
    // A³/T grows without limit towards the crown, where T goes to 0; the upper end stays just
    // below D to keep T positive.
    return rising(
        [&](double y) {
            const CircularSection s = circularSection(diameter, y);
            return s.topWidth > 0.0 ? s.area * s.area * s.area / s.topWidth - target : -target;
        },
        0.0, diameter * (1.0 - 1e-9));
}

double fullFrictionSlope(double flow, double diameter, double manningN)
{
    const double conveyance = fullArea(diameter) * std::pow(diameter / 4.0, 2.0 / 3.0);
    if (conveyance <= 0.0)
        return 0.0;
    const double k = flow * manningN / conveyance;
    return k * k;
}

double frictionSlopeAt(double flow, double diameter, double depth, double manningN)
{
    if (depth >= diameter)
        return fullFrictionSlope(flow, diameter, manningN);
    const CircularSection s = circularSection(diameter, depth);
    const double conveyance = s.area * std::pow(s.hydraulicRadius(), 2.0 / 3.0);
    if (conveyance <= 0.0)
        return 0.0;
    const double k = flow * manningN / conveyance;
    return k * k;
}

double slopeForFullVelocity(double velocity, double diameter, double manningN)
{
    const double r = std::pow(diameter / 4.0, 2.0 / 3.0);
    if (r <= 0.0)
        return 0.0;
    // Manning solved for S with R = D/4: D = 4, V = 1 and n = 0.013 give 0.013² = 0.000169.
    const double k = velocity * manningN / r;
    return k * k;
}

double backwaterUpstreamDepth(double flow, double diameter, double slope, double manningN, double length,
                              double downstreamDepth, int steps)
{
    const double yn = normalDepth(flow, diameter, slope, manningN);
    const double yc = criticalDepth(flow, diameter);
    const double floor = std::max(yn, yc);
    // Neither normal nor critical depth exceeds D, so the bounds of the clamp are in order.
    double y = std::clamp(downstreamDepth, floor, diameter);
    const double dx = length / std::max(1, steps);
    for (int i = 0; i < steps && y < diameter; ++i) {
        // E_up + S0 dx = E_down + (Sf_up + Sf_down)/2 dx, solved for y_up on
        // the subcritical branch (E rises with y above critical depth).
        const double eDown = specificEnergy(flow, diameter, y);
        const double sfDown = frictionSlopeAt(flow, diameter, y, manningN);
        const auto residual = [&](double up) {
            return specificEnergy(flow, diameter, up) + slope * dx
                   - (eDown + 0.5 * (frictionSlopeAt(flow, diameter, up, manningN) + sfDown) * dx);
        };
        const double lo = std::max(yc, 1e-9);
        const double hi = diameter * (1.0 - 1e-9);
        // The signs at the two ends tell whether a root lies between. An energy already met at
        // critical depth gives critical depth; one not met just below the crown gives a full pipe,
        // which ends the loop.
        if (residual(lo) >= 0.0) {
            y = lo;
        } else if (residual(hi) <= 0.0) {
            y = diameter;
        } else {
            y = rising(residual, lo, hi);
        }
        y = std::max(y, yn);
    }
    return std::min(y, diameter);
}

} // namespace solvane::HydraulicUtils
