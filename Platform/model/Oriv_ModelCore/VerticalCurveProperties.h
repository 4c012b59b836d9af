#pragma once

// The values of one vertical curve (a PVI with the parabola centred on it):
// stations along the road's alignment and elevations in model units. Plain
// C++ without Qt: the design-geometry kernel fills it as it is.

namespace kvon::ModelCore {

struct VerticalCurveProperties {
    double length = 0.0;
    double pvcStation = 0.0;
    double pvcElevation = 0.0;
    double pviStation = 0.0;
    double pviElevation = 0.0;
    double pvtStation = 0.0;
    double pvtElevation = 0.0;
    double gradeIn = 0.0; // rise over run (0.02 is 2 %)
    double gradeOut = 0.0;
    // L / |A| with A the grade change in percent; 0 without a curve or a
    // grade change.
    double k = 0.0;
    bool crest = false;
    // Where the grade is zero inside the curve, when it is.
    bool hasHighLowPoint = false;
    double highLowStation = 0.0;
    double highLowElevation = 0.0;
};

} // namespace kvon::ModelCore
