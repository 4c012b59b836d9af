#include "GutterFlow.h"

#include <algorithm>
#include <cmath>

namespace solvane {
namespace hec22 {

namespace {

constexpr double kGutterFlowKu = 0.56; // Eq. 4-2, US customary
constexpr double kFiveThirds = 5.0 / 3.0;
constexpr double kEightThirds = 8.0 / 3.0;

bool given(double value) { return value * value > 1e-8; }

// ∫ y^(5/3) dx over a strip whose depth falls linearly from y1 to y2 across
// `widthFt`; proportional to the strip's flow under Eq. 4-2's assumptions.
double stripIntegral(double y1, double y2, double widthFt)
{
    if (widthFt <= 0.0)
        return 0.0;
    y1 = std::max(y1, 0.0);
    y2 = std::max(y2, 0.0);
    if (std::fabs(y1 - y2) < 1e-12)
        return std::pow(y1, kFiveThirds) * widthFt;
    const double slope = (y1 - y2) / widthFt;
    return (std::pow(y1, kEightThirds) - std::pow(y2, kEightThirds)) / (kEightThirds * slope);
}

// Depth at `offsetFt` from the curb for a spread T.
double depthAt(const GutterSection& gutter, double spreadFt, double offsetFt)
{
    const double curb = gutterDepthFt(gutter, spreadFt);
    if (!gutter.isComposite())
        return curb - gutter.crossSlopeX * offsetFt;
    const double w = gutter.gutterWidthFt;
    if (offsetFt <= w)
        return curb - gutter.crossSlopeW * offsetFt;
    return curb - gutter.crossSlopeW * w - gutter.crossSlopeX * (offsetFt - w);
}

// ∫ y^(5/3) dx from the curb to `offsetFt` (clipped at the spread).
double integralToOffset(const GutterSection& gutter, double spreadFt, double offsetFt)
{
    offsetFt = std::min(offsetFt, spreadFt);
    const double curb = depthAt(gutter, spreadFt, 0.0);
    if (!gutter.isComposite() || offsetFt <= gutter.gutterWidthFt)
        return stripIntegral(curb, depthAt(gutter, spreadFt, offsetFt), offsetFt);
    const double w = gutter.gutterWidthFt;
    return stripIntegral(curb, depthAt(gutter, spreadFt, w), w)
        + stripIntegral(depthAt(gutter, spreadFt, w), depthAt(gutter, spreadFt, offsetFt), offsetFt - w);
}

} // namespace

bool GutterSection::isComposite() const
{
    return given(crossSlopeW) && gutterWidthFt > 0.0 && given(crossSlopeW - crossSlopeX);
}

double GutterSection::gutterDepressionFt() const
{
    return isComposite() ? (crossSlopeW - crossSlopeX) * gutterWidthFt : 0.0;
}

double triangularGutterFlowCfs(double manningN, double crossSlope, double longitudinalSlope,
                               double spreadFt)
{
    if (spreadFt <= 0.0)
        return 0.0;
    return kGutterFlowKu / manningN * std::pow(crossSlope, kFiveThirds)
        * std::sqrt(longitudinalSlope) * std::pow(spreadFt, kEightThirds);
}

double triangularGutterSpreadFt(double manningN, double crossSlope, double longitudinalSlope,
                                double flowCfs)
{
    if (flowCfs <= 0.0)
        return 0.0;
    return std::pow(flowCfs * manningN
                        / (kGutterFlowKu * std::pow(crossSlope, kFiveThirds) * std::sqrt(longitudinalSlope)),
                    3.0 / 8.0);
}

double compositeFrontalFlowRatio(double crossSlopeX, double crossSlopeW, double gutterWidthFt,
                                 double spreadFt)
{
    if (spreadFt <= gutterWidthFt)
        return 1.0;
    const double ratio = crossSlopeW / crossSlopeX;
    const double inner = std::pow(1.0 + ratio / (spreadFt / gutterWidthFt - 1.0), kEightThirds) - 1.0;
    return 1.0 / (1.0 + ratio / inner);
}

double uniformFrontalFlowRatio(double widthFt, double spreadFt)
{
    if (spreadFt <= 0.0 || widthFt >= spreadFt)
        return 1.0;
    return 1.0 - std::pow(1.0 - widthFt / spreadFt, kEightThirds);
}

double compositeGutterFlowCfs(const GutterSection& gutter, double spreadFt)
{
    const double w = gutter.gutterWidthFt;
    if (spreadFt <= w)
        return triangularGutterFlowCfs(gutter.manningN, gutter.crossSlopeW, gutter.longitudinalSlope, spreadFt);
    const double qs = triangularGutterFlowCfs(gutter.manningN, gutter.crossSlopeX, gutter.longitudinalSlope,
                                              spreadFt - w);
    // Eq. 4-5 with 1 - Eo written from Eq. 4-4 as r/(inner + r): the same
    // value without the cancellation of 1 - Eo just past the gutter width.
    const double ratio = gutter.crossSlopeW / gutter.crossSlopeX;
    const double inner = std::pow(1.0 + ratio / (spreadFt / w - 1.0), kEightThirds) - 1.0;
    const double flowCfs = qs * (inner + ratio) / ratio;
    // Where even that overflows, the limit at the width: the gutter triangle.
    if (!std::isfinite(flowCfs))
        return triangularGutterFlowCfs(gutter.manningN, gutter.crossSlopeW, gutter.longitudinalSlope, w);
    return flowCfs;
}

double gutterFlowCfs(const GutterSection& gutter, double spreadFt)
{
    if (gutter.isComposite())
        return compositeGutterFlowCfs(gutter, spreadFt);
    return triangularGutterFlowCfs(gutter.manningN, gutter.crossSlopeX, gutter.longitudinalSlope, spreadFt);
}

double gutterSpreadFt(const GutterSection& gutter, double flowCfs)
{
    if (!(gutter.manningN > 0.0) || !(gutter.crossSlopeX > 0.0) || !(gutter.longitudinalSlope > 0.0)
        || (gutter.isComposite() && !(gutter.crossSlopeW > 0.0)))
        return -1.0;
    if (!(flowCfs > 0.0))
        return 0.0;
    if (!gutter.isComposite())
        return triangularGutterSpreadFt(gutter.manningN, gutter.crossSlopeX, gutter.longitudinalSlope, flowCfs);
    // Q(T) rises with T: widen the bracket, then halve it.
    double low = 0.0;
    double high = std::max(gutter.gutterWidthFt, 1.0);
    while (gutterFlowCfs(gutter, high) < flowCfs && high < 1e9)
        high *= 2.0;
    for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
        const double mid = 0.5 * (low + high);
        if (gutterFlowCfs(gutter, mid) < flowCfs)
            low = mid;
        else
            high = mid;
    }
    return 0.5 * (low + high);
}

double gutterDepthFt(const GutterSection& gutter, double spreadFt)
{
    if (spreadFt <= 0.0)
        return 0.0;
    if (!gutter.isComposite())
        return spreadFt * gutter.crossSlopeX;
    if (spreadFt <= gutter.gutterWidthFt)
        return spreadFt * gutter.crossSlopeW;
    return spreadFt * gutter.crossSlopeX + gutter.gutterDepressionFt();
}

double gutterFlowAreaSqFt(const GutterSection& gutter, double spreadFt)
{
    if (spreadFt <= 0.0)
        return 0.0;
    if (!gutter.isComposite())
        return 0.5 * gutter.crossSlopeX * spreadFt * spreadFt;
    if (spreadFt <= gutter.gutterWidthFt)
        return 0.5 * gutter.crossSlopeW * spreadFt * spreadFt;
    return 0.5 * gutter.crossSlopeX * spreadFt * spreadFt
        + 0.5 * gutter.gutterDepressionFt() * gutter.gutterWidthFt;
}

double spreadFromCurbDepthFt(const GutterSection& gutter, double depthFt)
{
    if (depthFt <= 0.0 || !(gutter.crossSlopeX > 0.0))
        return 0.0;
    if (!gutter.isComposite())
        return depthFt / gutter.crossSlopeX;
    const double a = gutter.gutterDepressionFt();
    if (depthFt <= gutter.crossSlopeW * gutter.gutterWidthFt)
        return depthFt / gutter.crossSlopeW;
    return (depthFt - a) / gutter.crossSlopeX;
}

double frontalFlowRatio(const GutterSection& gutter, double spreadFt, double widthFt)
{
    if (spreadFt <= 0.0 || widthFt >= spreadFt)
        return 1.0;
    if (widthFt <= 0.0)
        return 0.0;
    if (!gutter.isComposite())
        return uniformFrontalFlowRatio(widthFt, spreadFt);
    if (given(widthFt - gutter.gutterWidthFt) == false)
        return compositeFrontalFlowRatio(gutter.crossSlopeX, gutter.crossSlopeW, gutter.gutterWidthFt, spreadFt);
    return integralToOffset(gutter, spreadFt, widthFt) / integralToOffset(gutter, spreadFt, spreadFt);
}

} // namespace hec22
} // namespace solvane
