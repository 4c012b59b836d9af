#pragma once

namespace kvon {
namespace analysis {

// The gutter at an inlet as the inlet analysis takes it. Slopes are ratios;
// the width is in feet.
struct GutterInfo {
    double Manning = 0.0;
    double LongtitudeSlope = 0.0;
    double SX = 0.0; // pavement cross slope
    double SW = 0.0; // gutter cross slope
    double Width = 0.0;
};

} // namespace analysis
} // namespace kvon
