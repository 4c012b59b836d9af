#pragma once

// The peak-flow and runoff-depth equations of watershed hydrology, one
// function per equation, units in the names:
//  - the rational method, Q = C · 1.008 · i · A (ft³/s from acres and in/h;
//    1.008 turns acre-inches per hour into cubic feet per second; FHWA HEC-22,
//    3rd ed., section 3.2.1, eq. 3-1, kept here unrounded to 1);
//  - the NRCS runoff equation (USDA NRCS TR-55, 2nd ed., chapter 2,
//    eq. 2-3 and 2-4 in metric form): Q = (P − 0.2S)² / (P + 0.8S) for
//    P > 0.2S, else 0, with S = 25400/CN − 254 mm;
//  - the composite curve number (TR-55 chapter 2, "composite CN"): the
//    area-weighted mean of the pieces' curve numbers, area no piece covers
//    weighted at a default curve number, rounded half up.

#include <utility>
#include <vector>

namespace kvon::ModelCore::ModelWater {

double rationalPeakFlowCfs(double runoffCoefficient, double intensityInPerHour, double areaAcres);

// S in mm; 0 for a curve number not above 0 or above 100.
double potentialMaximumRetentionMm(double curveNumber);
// Q in mm; 0 when the rainfall does not pass the initial abstraction 0.2S or
// the curve number is not within (0, 100].
double nrcsRunoffDepthMm(double rainfallDepthMm, double curveNumber);

// Pieces are (curve number, area). -1 when the whole area is not above 0.
// When the pieces cover more than the whole, no default share is added.
int compositeCurveNumber(const std::vector<std::pair<int, double>>& pieces, double wholeArea,
                         int defaultCurveNumber = 74);

} // namespace kvon::ModelCore::ModelWater
