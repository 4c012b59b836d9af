#pragma once

// Hydraulics of circular storm-sewer pipes, SI units (m, m³/s, m/s), after
// FHWA HEC-22 "Urban Drainage Design Manual", 3rd edition (2009), chapter 6
// (storm drain conduits: Manning's equation, Eq. 6-1; part-full flow) and
// chapter 7 (energy and hydraulic grade lines, Eqs. 7-4 to 7-8).
//   Part-full circle at depth y, θ = 2 acos(1 - 2y/D):
//     A = D²(θ - sin θ)/8, P = Dθ/2, T = D sin(θ/2).
//   Manning: Q = (1/n) A R^(2/3) S^(1/2), R = A/P.
//   Critical depth: Q²/g = A³/T.
//   Friction slope of a full pipe: Sf = (Q n / (A R^(2/3)))².

namespace solvane {

struct CircularSection {
    double area = 0.0;
    double wettedPerimeter = 0.0;
    double topWidth = 0.0;
    double hydraulicRadius() const { return wettedPerimeter > 0.0 ? area / wettedPerimeter : 0.0; }
};

namespace HydraulicUtils {

constexpr double Gravity = 9.81; // m/s²

// The rise over a pipe of 3-D length L at slope S (drop over plan length).
double CalcElevationIncrease(double length, double slope);

// The wetted section of a circle of diameter D at depth y (0 ≤ y ≤ D).
CircularSection circularSection(double diameter, double depth);
double fullArea(double diameter);

// Manning's equation at depth y; and full (y = D).
double manningFlow(double diameter, double depth, double slope, double manningN);
double fullFlowCapacity(double diameter, double slope, double manningN);
double fullFlowVelocity(double diameter, double slope, double manningN);

// The depth at which Manning gives Q; D when Q is above the largest
// part-full flow (the pipe flows full or surcharged). 0 for Q ≤ 0.
double normalDepth(double flow, double diameter, double slope, double manningN);
// The velocity at normal depth, Q/A_full when the pipe cannot carry Q part full.
double normalVelocity(double flow, double diameter, double slope, double manningN);
// The depth at which Q²/g = A³/T.
double criticalDepth(double flow, double diameter);
// The friction slope of a pipe flowing full.
double fullFrictionSlope(double flow, double diameter, double manningN);
// The friction slope at depth y (Manning solved for S).
double frictionSlopeAt(double flow, double diameter, double depth, double manningN);
// The slope at which a full pipe moves at velocity V.
double slopeForFullVelocity(double velocity, double diameter, double manningN);

// Water depth at the upstream end of a part-full pipe whose downstream
// depth is `downstreamDepth` (above normal depth): the standard-step method
// over `steps` equal reaches, subcritical branch, never below normal depth
// nor above D.
double backwaterUpstreamDepth(double flow, double diameter, double slope, double manningN, double length,
                              double downstreamDepth, int steps = 10);

} // namespace HydraulicUtils
} // namespace solvane
