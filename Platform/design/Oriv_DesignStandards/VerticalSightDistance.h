#pragma once

// The sight distance a vertical curve affords: how far a driver sees an
// object over a crest, or how far headlights light the road in a sag, for a
// parabolic curve of length L and an algebraic grade change A (in percent).
//
// Method: AASHTO, "A Policy on Geometric Design of Highways and Streets"
// (2011), section 3.4.6, Vertical Curves. With the driver's eye at h1 and
// the object at h2 above the road, a crest curve gives
//   S < L:  L = A S^2 / (100 (sqrt(2 h1) + sqrt(2 h2))^2)
//   S > L:  L = 2 S - 200 (sqrt(h1) + sqrt(h2))^2 / A
// and with the headlights at H shining at an angle b above the grade, a sag
// curve gives
//   S < L:  L = A S^2 / (200 (H + S tan b))
//   S > L:  L = 2 S - 200 (H + S tan b) / A
// Each function below solves one of these for S. Lengths are metres in and
// out; A is the absolute grade change in percent; b is in degrees. Where the
// curve limits nothing (no grade change, or a sag whose beam rises faster
// than the road) the distance is infinite.

namespace kvon::SightDistance {

// Crest, sight line within the curve (S < L).
double crestWithinCurve(double lengthM, double gradeChangePct, double eyeHeightM, double objectHeightM);
// Crest, sight line beyond the curve's ends (S > L).
double crestBeyondCurve(double lengthM, double gradeChangePct, double eyeHeightM, double objectHeightM);
// Crest: whichever of the two holds for this curve.
double crest(double lengthM, double gradeChangePct, double eyeHeightM, double objectHeightM);

// Sag lit by headlights, beam end within the curve (S < L).
double sagWithinCurve(double lengthM, double gradeChangePct, double headlightHeightM, double beamAngleDeg);
// Sag lit by headlights, beam end beyond the curve (S > L).
double sagBeyondCurve(double lengthM, double gradeChangePct, double headlightHeightM, double beamAngleDeg);
// Sag: whichever of the two holds for this curve.
double sagHeadlight(double lengthM, double gradeChangePct, double headlightHeightM, double beamAngleDeg);

} // namespace kvon::SightDistance
