#pragma once

// Interception of pavement inlets, after FHWA HEC-22 "Urban Drainage Design
// Manual", 3rd edition (2009), chapter 4, section 4.4, US customary units
// (ft, ft³/s, ft/s, g = 32.2 ft/s²).
// On grade, grates (4.4.3.1):
//   splash-over velocity, Eq. 4-15 with Table 4-4:
//     Vo = alpha + beta L - gamma L² + eta L³ (L grate length, ft);
//   frontal flow interception, Eq. 4-17: Rf = 1 - 0.09 (V - Vo), 1 when V <= Vo;
//   side flow interception, Eq. 4-18: Rs = 1/(1 + 0.15 V^1.8/(Sx L^2.3));
//   efficiency, Eq. 4-19: E = Rf Eo + Rs (1 - Eo).
// On grade, curb openings (4.4.3.2):
//   length for total interception, Eq. 4-22/4-25:
//     LT = 0.6 Q^0.42 SL^0.3 (1/(n Se))^0.6;
//   equivalent cross slope, Eq. 4-24: Se = Sx + S'w Eo, S'w = a/W;
//   efficiency, Eq. 4-23: E = 1 - (1 - L/LT)^1.8, 1 when L >= LT.
// In sags (4.4.4): weir Qi = Cw P d^1.5 (Eq. 4-26 grate, Cw 3.0, P = L + 2W
// against the curb; Eq. 4-30 depressed curb opening, Cw 2.3, P = L + 1.8W;
// Eq. 4-28 undepressed curb opening, Cw 3.0, P = L); orifice
// Qi = 0.67 A (2 g d)^(1/2) (Eq. 4-27, A the clear opening area).

namespace solvane {
namespace hec22 {

// Table 4-4's grates, by our code (the inlet record's GrateType):
// 1 P-50 (P-1-7/8), 2 P-50x100 (P-1-7/8-4), 3 P-30 (P-1-1/8),
// 4 curved vane, 5 45° tilt bar (85 mm), 6 45° tilt bar (60 mm),
// 7 reticuline. False for another code.
bool isKnownGrateType(int grateType);
// Eq. 4-15.
double splashoverVelocityFps(int grateType, double grateLengthFt);
// Eq. 4-17.
double frontalFlowInterceptionRatio(double velocityFps, double splashoverVelocityFps);
// Eq. 4-18.
double sideFlowInterceptionRatio(double velocityFps, double crossSlopeX, double grateLengthFt);
// Eq. 4-19.
double grateEfficiency(double frontalRatio, double sideRatio, double frontalFlowRatioEo);
// Eq. 4-24.
double equivalentCrossSlope(double crossSlopeX, double depressionSlope, double frontalFlowRatioEo);
// Eq. 4-22 (uniform, Se = Sx) and 4-25 (depressed).
double curbOpeningTotalInterceptionLengthFt(double flowCfs, double longitudinalSlope, double manningN,
                                            double equivalentCrossSlope);
// Eq. 4-23.
double curbOpeningEfficiency(double lengthFt, double totalInterceptionLengthFt);
// Eqs. 4-26, 4-28, 4-30 solved for the depth.
double weirDepthFt(double flowCfs, double weirCoefficient, double perimeterFt);
// Eq. 4-27 solved for the depth.
double orificeDepthFt(double flowCfs, double openingAreaSqFt);

constexpr double kGrateWeirCoefficient = 3.0;
constexpr double kDepressedCurbWeirCoefficient = 2.3;
constexpr double kCurbWeirCoefficient = 3.0;
constexpr double kOrificeCoefficient = 0.67;
constexpr double kGravityFtPerS2 = 32.2;

} // namespace hec22
} // namespace solvane
