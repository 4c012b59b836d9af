#pragma once

// Flow in curbed gutters, after FHWA HEC-22 "Urban Drainage Design Manual",
// 3rd edition (2009), chapter 4, section 4.3 (flow in gutters), US
// customary units (ft, ft³/s, ft/s):
//   triangular (uniform) gutter, Eq. 4-2: Q = (0.56/n) Sx^(5/3) SL^(1/2) T^(8/3);
//   composite gutter, Eq. 4-4: Eo = 1/(1 + (Sw/Sx)/((1 + (Sw/Sx)/(T/W - 1))^(8/3) - 1))
//   and Eq. 4-5: Q = Qs/(1 - Eo), Qs the flow of the pavement beyond W;
//   frontal flow of a width W in a uniform gutter, Eq. 4-16:
//   Eo = 1 - (1 - W/T)^(8/3).
// The exponents are taken exactly as 5/3 and 8/3 (the manual rounds them to
// 1.67 and 2.67). The spread of a given flow is solved by bisection, since
// the composite form has no closed inverse. The depth at the curb is
// d = T Sx + a, a = (Sw - Sx) W the gutter depression; the flow area is
// Sx T²/2 + a W/2; the velocity is V = Q/A.

namespace solvane {
namespace hec22 {

// A gutter is composite when a gutter slope and a width are given and the
// gutter slope differs from the pavement's; otherwise it is uniform.
struct GutterSection {
    double manningN = 0.0;
    double crossSlopeX = 0.0;     // ft/ft
    double crossSlopeW = 0.0;     // ft/ft, 0 when not given
    double gutterWidthFt = 0.0;   // 0 when not given
    double longitudinalSlope = 0.0; // ft/ft
    bool isComposite() const;
    // (Sw - Sx) W, 0 for a uniform gutter.
    double gutterDepressionFt() const;
};

// Eq. 4-2.
double triangularGutterFlowCfs(double manningN, double crossSlope, double longitudinalSlope,
                               double spreadFt);
// Eq. 4-2 solved for T.
double triangularGutterSpreadFt(double manningN, double crossSlope, double longitudinalSlope,
                                double flowCfs);
// Eq. 4-4 (1 when the spread does not pass the gutter width).
double compositeFrontalFlowRatio(double crossSlopeX, double crossSlopeW, double gutterWidthFt,
                                 double spreadFt);
// Eq. 4-16 (1 when the width reaches the spread).
double uniformFrontalFlowRatio(double widthFt, double spreadFt);
// Eq. 4-5; a spread within the gutter width is a triangle of slope Sw.
double compositeGutterFlowCfs(const GutterSection& gutter, double spreadFt);

double gutterFlowCfs(const GutterSection& gutter, double spreadFt);
// The spread carrying the flow (0 for no flow); -1 when the section cannot
// carry flow (n, Sx or SL not above 0).
double gutterSpreadFt(const GutterSection& gutter, double flowCfs);
double gutterDepthFt(const GutterSection& gutter, double spreadFt);
double gutterFlowAreaSqFt(const GutterSection& gutter, double spreadFt);
// The spread of ponded water of the given depth at the curb.
double spreadFromCurbDepthFt(const GutterSection& gutter, double depthFt);
// Share of the flow within `widthFt` of the curb: Eq. 4-16 on a uniform
// gutter, Eq. 4-4 on a composite one when the width is the gutter's, else
// the strip integral of the same modified Manning form (q ~ y^(5/3)),
// which both equations integrate.
double frontalFlowRatio(const GutterSection& gutter, double spreadFt, double widthFt);

} // namespace hec22
} // namespace solvane
