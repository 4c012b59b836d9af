#include "InletInterception.h"

#include <algorithm>
#include <cmath>

namespace solvane {
namespace hec22 {

namespace {

struct SplashoverCoefficients {
    double alpha, beta, gamma, eta;
};

// Table 4-4, US customary (Vo in ft/s, L in ft), in the order of our codes.
const SplashoverCoefficients kSplashover[] = {
    {2.22, 4.03, 0.65, 0.06}, // 1 P-50
    {1.76, 3.12, 0.45, 0.03}, // 2 P-50x100
    {1.73, 1.42, 0.23, 0.01}, // 3 P-30
    {0.30, 4.85, 1.31, 0.15}, // 4 curved vane
    {0.99, 2.64, 0.36, 0.03}, // 5 45° tilt bar, 85 mm
    {0.74, 2.44, 0.27, 0.02}, // 6 45° tilt bar, 60 mm
    {0.28, 2.28, 0.18, 0.01}, // 7 reticuline
};
constexpr int kGrateTypeCount = sizeof(kSplashover) / sizeof(kSplashover[0]);

} // namespace

bool isKnownGrateType(int grateType)
{
    return grateType >= 1 && grateType <= kGrateTypeCount;
}

double splashoverVelocityFps(int grateType, double grateLengthFt)
{
    const SplashoverCoefficients& c = kSplashover[isKnownGrateType(grateType) ? grateType - 1 : 0];
    const double l = grateLengthFt;
    return c.alpha + c.beta * l - c.gamma * l * l + c.eta * l * l * l;
}

double frontalFlowInterceptionRatio(double velocityFps, double splashoverVelocityFps)
{
    if (velocityFps <= splashoverVelocityFps)
        return 1.0;
    return std::max(0.0, 1.0 - 0.09 * (velocityFps - splashoverVelocityFps));
}

double sideFlowInterceptionRatio(double velocityFps, double crossSlopeX, double grateLengthFt)
{
    return 1.0 / (1.0 + 0.15 * std::pow(velocityFps, 1.8) / (crossSlopeX * std::pow(grateLengthFt, 2.3)));
}

double grateEfficiency(double frontalRatio, double sideRatio, double frontalFlowRatioEo)
{
    return frontalRatio * frontalFlowRatioEo + sideRatio * (1.0 - frontalFlowRatioEo);
}

double equivalentCrossSlope(double crossSlopeX, double depressionSlope, double frontalFlowRatioEo)
{
    return crossSlopeX + depressionSlope * frontalFlowRatioEo;
}

double curbOpeningTotalInterceptionLengthFt(double flowCfs, double longitudinalSlope, double manningN,
                                            double equivalentCrossSlope)
{
    return 0.6 * std::pow(flowCfs, 0.42) * std::pow(longitudinalSlope, 0.3)
        * std::pow(1.0 / (manningN * equivalentCrossSlope), 0.6);
}

double curbOpeningEfficiency(double lengthFt, double totalInterceptionLengthFt)
{
    if (lengthFt <= 0.0)
        return 0.0;
    if (lengthFt >= totalInterceptionLengthFt)
        return 1.0;
    return 1.0 - std::pow(1.0 - lengthFt / totalInterceptionLengthFt, 1.8);
}

double weirDepthFt(double flowCfs, double weirCoefficient, double perimeterFt)
{
    if (flowCfs <= 0.0)
        return 0.0;
    return std::pow(flowCfs / (weirCoefficient * perimeterFt), 2.0 / 3.0);
}

double orificeDepthFt(double flowCfs, double openingAreaSqFt)
{
    if (flowCfs <= 0.0)
        return 0.0;
    const double velocityFps = flowCfs / (kOrificeCoefficient * openingAreaSqFt);
    return velocityFps * velocityFps / (2.0 * kGravityFtPerS2);
}

double curbOpeningOrificeFlowCfs(double throatHeightFt, double lengthFt, double centreHeadFt)
{
    if (!(centreHeadFt > 0.0))
        return 0.0;
    return kOrificeCoefficient * throatHeightFt * lengthFt * std::sqrt(2.0 * kGravityFtPerS2 * centreHeadFt);
}

double curbOpeningOrificeCentreHeadFt(double flowCfs, double throatHeightFt, double lengthFt)
{
    if (flowCfs <= 0.0)
        return 0.0;
    const double velocityFps = flowCfs / (kOrificeCoefficient * throatHeightFt * lengthFt);
    return velocityFps * velocityFps / (2.0 * kGravityFtPerS2);
}

double curbOpeningLipDepthFt(double centreHeadFt, double throatHeightFt)
{
    return centreHeadFt + throatHeightFt / 2.0;
}

namespace {

struct CurbSagRegime {
    bool weir;
    bool orifice;
};

// The weir's depth is the lip's, less the depression for a depressed
// opening (Eq. 4-30 measures d above the normal cross slope).
double curbWeirDepthAtLipFt(double lipDepthFt, double depressionFt)
{
    return lipDepthFt - std::max(0.0, depressionFt);
}

CurbSagRegime curbSagRegime(double lipDepthFt, double throatHeightFt, double depressionFt, bool justAbove)
{
    const bool depressed = depressionFt > 0.0;
    const double weirLimitFt = depressed ? throatHeightFt + depressionFt : throatHeightFt;
    const double weirFt = curbWeirDepthAtLipFt(lipDepthFt, depressionFt);
    const double orificeFromFt = kCurbOrificeDepthRatio * throatHeightFt;
    // The limits are candidates themselves: a relative tolerance keeps the
    // round trip through the lip's depth on the right side of them.
    const double tolerance = 1e-12 * std::max(1.0, weirLimitFt);
    return {justAbove ? weirFt < weirLimitFt - tolerance : weirFt <= weirLimitFt + tolerance,
            lipDepthFt >= orificeFromFt - 1e-12 * std::max(1.0, orificeFromFt)};
}

// Past 12 ft the depressed form gives less than the undepressed one, yet a
// depressed opening takes at least what an undepressed one of its length
// does: HEC-22 has Eq. 4-28 hold for every opening that long.
bool curbWeirIsDepressed(double lengthFt, double depressionFt)
{
    return depressionFt > 0.0 && !(lengthFt > kCurbWeirDepressedMaxLengthFt);
}

double curbWeirCoefficient(double lengthFt, double depressionFt)
{
    return curbWeirIsDepressed(lengthFt, depressionFt) ? kDepressedCurbWeirCoefficient : kCurbWeirCoefficient;
}

double curbWeirLengthFt(double lengthFt, double depressionFt, double depressedWidthFt)
{
    return curbWeirIsDepressed(lengthFt, depressionFt) ? lengthFt + 1.8 * depressedWidthFt : lengthFt;
}

double curbWeirCapacityCfs(double lipDepthFt, double lengthFt, double depressionFt, double depressedWidthFt)
{
    const double d = curbWeirDepthAtLipFt(lipDepthFt, depressionFt);
    if (!(d > 0.0))
        return 0.0;
    return curbWeirCoefficient(lengthFt, depressionFt) * curbWeirLengthFt(lengthFt, depressionFt, depressedWidthFt)
        * std::pow(d, 1.5);
}

} // namespace

double curbOpeningSagCapacityCfs(double lipDepthFt, double throatHeightFt, double lengthFt, double depressionFt,
                                 double depressedWidthFt, bool justAbove)
{
    const CurbSagRegime regime = curbSagRegime(lipDepthFt, throatHeightFt, depressionFt, justAbove);
    const double weirCfs = curbWeirCapacityCfs(lipDepthFt, lengthFt, depressionFt, depressedWidthFt);
    const double orificeCfs =
        curbOpeningOrificeFlowCfs(throatHeightFt, lengthFt, lipDepthFt - throatHeightFt / 2.0);
    if (regime.weir != regime.orifice)
        return regime.weir ? weirCfs : orificeCfs;
    return std::min(weirCfs, orificeCfs); // transition
}

CurbOpeningSag curbOpeningSagDepth(double flowCfs, double throatHeightFt, double lengthFt, double depressionFt,
                                   double depressedWidthFt)
{
    CurbOpeningSag result;
    if (!(flowCfs > 0.0))
        return result;
    const bool depressed = depressionFt > 0.0;
    const double a = depressed ? depressionFt : 0.0;
    // The capacity rises with the depth within each regime but may step at
    // a regime's limit, so the lowest depth that takes the flow is one of
    // the two solutions or one of the two limits (just above it).
    const double weirLipFt = weirDepthFt(flowCfs, curbWeirCoefficient(lengthFt, a),
                                         curbWeirLengthFt(lengthFt, a, depressedWidthFt))
        + a;
    const double orificeLipFt =
        curbOpeningLipDepthFt(curbOpeningOrificeCentreHeadFt(flowCfs, throatHeightFt, lengthFt), throatHeightFt);
    const double weirLimitLipFt = (depressed ? throatHeightFt + a : throatHeightFt) + a;
    struct Candidate {
        double lipFt;
        bool justAbove;
    };
    Candidate candidates[] = {
        {weirLipFt, false},
        {orificeLipFt, false},
        {weirLimitLipFt, false},
        {weirLimitLipFt, true},
        {kCurbOrificeDepthRatio * throatHeightFt, false},
    };
    std::sort(std::begin(candidates), std::end(candidates),
              [](const Candidate& l, const Candidate& r) { return l.lipFt < r.lipFt; });
    // Above both limits only the orifice holds, and it takes the flow at its
    // own solution; the loop always stops there at the latest.
    Candidate chosen = {std::max(orificeLipFt, std::max(weirLimitLipFt, kCurbOrificeDepthRatio * throatHeightFt)),
                        true};
    for (const Candidate& c : candidates) {
        if (curbOpeningSagCapacityCfs(c.lipFt, throatHeightFt, lengthFt, a, depressedWidthFt, c.justAbove)
            >= flowCfs * (1.0 - 1e-9)) {
            chosen = c;
            break;
        }
    }
    const CurbSagRegime regime = curbSagRegime(chosen.lipFt, throatHeightFt, a, chosen.justAbove);
    result.lipDepthFt = chosen.lipFt;
    result.weirControl = regime.weir != regime.orifice
        ? regime.weir
        : curbWeirCapacityCfs(chosen.lipFt, lengthFt, a, depressedWidthFt)
            <= curbOpeningOrificeFlowCfs(throatHeightFt, lengthFt, chosen.lipFt - throatHeightFt / 2.0);
    return result;
}

double combinationOrificeDepthFt(double flowCfs, double grateAreaSqFt, double throatHeightFt, double curbLengthFt)
{
    if (flowCfs <= 0.0)
        return 0.0;
    const auto capacityCfs = [&](double depthFt) {
        return kOrificeCoefficient * grateAreaSqFt * std::sqrt(2.0 * kGravityFtPerS2 * depthFt)
            + curbOpeningOrificeFlowCfs(throatHeightFt, curbLengthFt, depthFt - throatHeightFt / 2.0);
    };
    // The grate alone bounds the depth from above; the sum rises with it.
    double low = 0.0;
    double high = orificeDepthFt(flowCfs, grateAreaSqFt);
    for (int i = 0; i < 100 && high - low > 1e-12 * std::max(1.0, high); ++i) {
        const double mid = 0.5 * (low + high);
        (capacityCfs(mid) < flowCfs ? low : high) = mid;
    }
    return high;
}

} // namespace hec22
} // namespace solvane
