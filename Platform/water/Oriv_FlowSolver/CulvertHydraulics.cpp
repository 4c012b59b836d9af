#include "CulvertHydraulics.h"

#include <algorithm>
#include <cmath>

namespace solvane {
namespace hds5 {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kManningUs = 1.486;
constexpr int kBisections = 100;
constexpr int kPerimeterSteps = 400;

double clampDepth(const BarrelSection& s, double y) { return std::min(std::max(y, 0.0), s.riseFt); }

double spanOf(const BarrelSection& s) { return s.shape == CulvertShapeCircular ? s.riseFt : s.spanFt; }

// Half-chord of the ellipse (a circle when span = rise) at height y.
double ellipseHalfWidth(const BarrelSection& s, double y)
{
    const double b = s.riseFt / 2.0;
    const double h = std::min(std::max((y - b) / b, -1.0), 1.0);
    return spanOf(s) / 2.0 * std::sqrt(std::max(0.0, 1.0 - h * h));
}

double conveyance(const BarrelSection& s, double y)
{
    const double a = flowAreaSqFt(s, y);
    const double p = wettedPerimeterFt(s, y);
    return p > 0.0 ? a * std::pow(a / p, 2.0 / 3.0) : 0.0;
}

} // namespace

double flowAreaSqFt(const BarrelSection& s, double depthFt)
{
    const double y = clampDepth(s, depthFt);
    if (s.shape == CulvertShapeBox)
        return s.spanFt * y;
    const double a = spanOf(s) / 2.0, b = s.riseFt / 2.0;
    const double h = std::min(std::max((y - b) / b, -1.0), 1.0);
    return a * b * (kPi / 2.0 + std::asin(h) + h * std::sqrt(std::max(0.0, 1.0 - h * h)));
}

double topWidthFt(const BarrelSection& s, double depthFt)
{
    const double y = clampDepth(s, depthFt);
    if (s.shape == CulvertShapeBox)
        return s.spanFt;
    return 2.0 * ellipseHalfWidth(s, y);
}

double wettedPerimeterFt(const BarrelSection& s, double depthFt)
{
    const double y = clampDepth(s, depthFt);
    if (s.shape == CulvertShapeBox)
        return y >= s.riseFt ? 2.0 * (s.spanFt + s.riseFt) : s.spanFt + 2.0 * y;
    if (s.shape == CulvertShapeCircular) {
        const double theta = 2.0 * std::acos(1.0 - 2.0 * y / s.riseFt);
        return s.riseFt * theta / 2.0;
    }
    // The ellipse's arc below y, summed from its parametric form.
    const double a = s.spanFt / 2.0, b = s.riseFt / 2.0;
    const double h = std::min(std::max((y - b) / b, -1.0), 1.0);
    const double phiTop = std::asin(h); // angle above the horizontal axis
    const double phiBottom = -kPi / 2.0;
    double length = 0.0;
    const double step = (phiTop - phiBottom) / kPerimeterSteps;
    for (int i = 0; i < kPerimeterSteps; ++i) {
        const double phi = phiBottom + (i + 0.5) * step;
        length += std::hypot(a * std::sin(phi), b * std::cos(phi)) * step;
    }
    return 2.0 * length;
}

double fullAreaSqFt(const BarrelSection& s) { return flowAreaSqFt(s, s.riseFt); }

double fullHydraulicRadiusFt(const BarrelSection& s) { return fullAreaSqFt(s) / wettedPerimeterFt(s, s.riseFt); }

double criticalDepthFt(const BarrelSection& s, double flowCfs)
{
    if (!(flowCfs > 0.0))
        return 0.0;
    if (s.shape == CulvertShapeBox) {
        const double q = flowCfs / s.spanFt;
        return std::min(std::cbrt(q * q / kGravityFtPerS2), s.riseFt);
    }
    // A³/T grows without bound towards the crown, so a root lies below it.
    const double target = flowCfs * flowCfs / kGravityFtPerS2;
    double lo = 0.0, hi = s.riseFt;
    for (int i = 0; i < kBisections; ++i) {
        const double y = 0.5 * (lo + hi);
        const double t = topWidthFt(s, y);
        const double a = flowAreaSqFt(s, y);
        if (t <= 0.0 || a * a * a / t >= target)
            hi = y;
        else
            lo = y;
    }
    return 0.5 * (lo + hi);
}

double criticalHeadFt(const BarrelSection& s, double flowCfs)
{
    const double dc = criticalDepthFt(s, flowCfs);
    if (s.shape == CulvertShapeBox)
        return 1.5 * dc;
    const double t = topWidthFt(s, dc);
    return t > 0.0 ? dc + flowAreaSqFt(s, dc) / (2.0 * t) : dc;
}

double normalDepthFt(const BarrelSection& s, double flowCfs, double manningN, double slope)
{
    if (!(flowCfs > 0.0))
        return 0.0;
    if (!(slope > 0.0) || !(manningN > 0.0))
        return s.riseFt;
    const double target = flowCfs * manningN / (kManningUs * std::sqrt(slope));
    // Closed conduits carry most just below the crown (a box's roof adds
    // perimeter only when it is touched): search below that peak.
    double peak = s.riseFt * (1.0 - 1e-9);
    if (s.shape != CulvertShapeBox) {
        double best = 0.0;
        for (int i = 1; i <= 200; ++i) {
            const double y = s.riseFt * i / 200.0;
            const double k = conveyance(s, y);
            if (k > best) {
                best = k;
                peak = y;
            }
        }
    }
    if (conveyance(s, peak) < target)
        return s.riseFt;
    double lo = 0.0, hi = peak;
    for (int i = 0; i < kBisections; ++i) {
        const double y = 0.5 * (lo + hi);
        if (conveyance(s, y) >= target)
            hi = y;
        else
            lo = y;
    }
    return 0.5 * (lo + hi);
}

double dischargeIntensity(const BarrelSection& s, double flowCfs)
{
    return flowCfs / (fullAreaSqFt(s) * std::sqrt(s.riseFt));
}

namespace {

double unsubmergedRatio(const BarrelSection& s, const InletCoefficients& k, double x, double slope)
{
    if (k.form == 2)
        return k.K * std::pow(x, k.M);
    const double flow = x * fullAreaSqFt(s) * std::sqrt(s.riseFt);
    return criticalHeadFt(s, flow) / s.riseFt + k.K * std::pow(x, k.M) + k.Ks * slope;
}

double submergedRatio(const InletCoefficients& k, double x, double slope) { return k.c * x * x + k.Y + k.Ks * slope; }

} // namespace

double inletHeadwaterFt(const BarrelSection& s, const InletCoefficients& k, double flowCfs, double slope,
                        CulvertInletFlowType* flowType)
{
    constexpr double kUnsubmergedEnd = 3.5, kSubmergedStart = 4.0;
    const double x = dischargeIntensity(s, flowCfs);
    double ratio = 0.0;
    CulvertInletFlowType type = CulvertInletFlowUnsubmerged;
    if (x <= kUnsubmergedEnd) {
        ratio = unsubmergedRatio(s, k, x, slope);
    } else if (x >= kSubmergedStart) {
        ratio = submergedRatio(k, x, slope);
        type = CulvertInletFlowSubmerged;
    } else {
        const double low = unsubmergedRatio(s, k, kUnsubmergedEnd, slope);
        const double high = submergedRatio(k, kSubmergedStart, slope);
        ratio = low + (high - low) * (x - kUnsubmergedEnd) / (kSubmergedStart - kUnsubmergedEnd);
        type = CulvertInletFlowTransition;
    }
    if (flowType)
        *flowType = type;
    return std::max(0.0, ratio * s.riseFt);
}

double outletHeadLossFt(const BarrelSection& s, double flowCfs, double manningN, double lengthFt, double ke)
{
    const double v = flowCfs / fullAreaSqFt(s);
    const double r = fullHydraulicRadiusFt(s);
    const double friction = 29.0 * manningN * manningN * lengthFt / std::pow(r, 1.33);
    return (1.0 + ke + friction) * v * v / (2.0 * kGravityFtPerS2);
}

} // namespace hds5
} // namespace solvane
