#pragma once

// A curve's superelevation rate and transition lengths by AASHTO's "A Policy
// on Geometric Design of Highways and Streets" (2011, metric), 3.3:
// - rate: the point-mass formula e + f = V^2 / (127 R) taken with the
//   limiting side friction f of Table 3-7 for the design speed, so
//   e = V^2 / (127 R) - f, held to emax;
// - run-off (3.3.8): L_r = w n1 e / delta * b_w, delta the maximum relative
//   gradient of Table 3-15, b_w the adjustment for lanes rotated of
//   Table 3-16, b_w = (1 + 0.5 (n1 - 1)) / n1;
// - tangent run-out (3.3.8): L_t = e_NC / e * L_r.
// Speeds in km/h, radii and lengths in metres, rates and slopes as
// fractions (0.08 is 8 %). Speeds between the tabled ones interpolate
// linearly; beyond the table they take its end rows.

namespace kvon::SuperelevationFormulas {

// Table 3-7: f max, 0.35 at 20 km/h down to 0.08 at 130 km/h.
double MaxSideFriction(double speedKmh);

// Table 3-15: delta, 0.0080 at 20 km/h down to 0.0035 at 130 km/h.
double MaxRelativeGradient(double speedKmh);

// V^2 / (127 R) - f: the rate the curve needs; zero or less when side
// friction alone holds the vehicle.
double RequiredRate(double speedKmh, double radiusM);

// Table 3-16: b_w for n1 lanes rotated (1 for one lane, 0.75 for two).
double LaneAdjustmentFactor(double lanesRotated);

double RunoffLength(double laneWidthM, double lanesRotated, double rate, double speedKmh);

double TangentRunoutLength(double runoffM, double normalSlope, double rate);

struct CurveRate {
    bool normalCrown = true; // the curve needs no superelevation
    double rate = 0.0;       // the designed rate when it does
};

// The rate a curve is built with: normal crown where it needs none; where
// it needs less than the crown slope, the adverse crown removed (the rate
// is the crown slope); never above emax.
CurveRate DesignRate(double speedKmh, double radiusM, double maxRate, double normalSlope);

} // namespace kvon::SuperelevationFormulas
