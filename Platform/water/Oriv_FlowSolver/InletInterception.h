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
// against the curb; Eq. 4-30 depressed curb opening, Cw 2.3, P = L + 1.8W,
// d above the normal cross slope, d <= h + a; Eq. 4-28 undepressed curb
// opening, Cw 3.0, P = L, d at the lip, d <= h; a depressed opening longer
// than 12 ft takes Cw 3.0, P = L with its d above the normal cross slope,
// since Eq. 4-30 would give it less than an undepressed one); grate orifice
// Qi = 0.67 A (2 g d)^(1/2) (Eq. 4-27, A the clear opening area).
// Curb opening with a vertical throat in orifice flow:
//   Qi = Co h L (2 g do)^(1/2), do = di - h/2 the head on the throat's
//   centre, di the depth at the lip of the opening (which includes the
//   depressions). The opening is a weir to depths of about h, an orifice
//   beyond 1.4 h, and in transition between, where the lesser of the two
//   capacities holds.
// Combination in a sag: weir of the grate alone; orifice of both,
//   Qi = 0.67 Ag (2 g d)^(1/2) + 0.67 h L (2 g (d - h/2))^(1/2).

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

// Curb-opening orifice, vertical throat: Qi = Co h L (2 g do)^(1/2); 0 for
// a head not above 0.
double curbOpeningOrificeFlowCfs(double throatHeightFt, double lengthFt, double centreHeadFt);
// The same solved for do, the head on the throat's centre.
double curbOpeningOrificeCentreHeadFt(double flowCfs, double throatHeightFt, double lengthFt);
// di = do + h/2: the depth at the lip from the head on the centre.
double curbOpeningLipDepthFt(double centreHeadFt, double throatHeightFt);

// A curb opening in a sag: the weir of Eq. 4-28 (no depression) or 4-30
// (depressionFt > 0: the gutter's and the inlet's own, at the lip), the
// orifice above, and the transition between them.
struct CurbOpeningSag {
    double lipDepthFt = 0.0; // di, the water above the lip
    bool weirControl = true; // the weir governs (also in transition, when its capacity is the lesser)
};
// Capacity at a depth at the lip: the weir to its limit (d <= h, or
// d <= h + a depressed), the orifice from 1.4 h, the lesser of the two
// in between (and where both limits hold). `justAbove` takes the regime
// just above a limit.
double curbOpeningSagCapacityCfs(double lipDepthFt, double throatHeightFt, double lengthFt,
                                 double depressionFt, double depressedWidthFt, bool justAbove = false);
// The lowest depth at the lip at which the opening takes the flow.
CurbOpeningSag curbOpeningSagDepth(double flowCfs, double throatHeightFt, double lengthFt,
                                   double depressionFt, double depressedWidthFt);

// Combination in a sag, orifice of the grate and the curb opening together
// solved for the depth d (Ag the grate's clear area).
double combinationOrificeDepthFt(double flowCfs, double grateAreaSqFt, double throatHeightFt,
                                 double curbLengthFt);

constexpr double kGrateWeirCoefficient = 3.0;
constexpr double kDepressedCurbWeirCoefficient = 2.3;
constexpr double kCurbWeirCoefficient = 3.0;
// Longer depressed openings take Eq. 4-28 (HEC-22 4.4.4.3).
constexpr double kCurbWeirDepressedMaxLengthFt = 12.0;
constexpr double kOrificeCoefficient = 0.67;
constexpr double kGravityFtPerS2 = 32.2;
// Weir to depths of about h, orifice beyond 1.4 h.
constexpr double kCurbOrificeDepthRatio = 1.4;

} // namespace hec22
} // namespace solvane
