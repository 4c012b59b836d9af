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

} // namespace hec22
} // namespace solvane
