#pragma once

// Uniform flow in an irregular (natural) channel section.

namespace solvane {

class StreamAnalysis {
public:
    enum : short { NormalDepthFound = 0, FlowDoesNotFit = 1, SectionRefused = 2 };

    // The normal depth of `flow` in the section of `pointCount` ground points
    // (stations ascending, elevations), with Manning's n `roughness[i]`
    // holding from `roughnessStations[i]` to the next roughness station (the
    // first also before it): Q = S^(1/2) sum (k/n_i) A_i R_i^(2/3), the
    // section cut vertically where the roughness changes, k 1 in SI (m, m³/s)
    // and 1.486 in US units (ft, ft³/s). The depth is above the lowest
    // point, found by bisection to `tolerance`, up to the lower of the two
    // end points. `result`: [0] water elevation, [1] area, [2] depth,
    // [3] top width, [4] velocity. FlowDoesNotFit when the section
    // overflows before carrying the flow; SectionRefused for fewer than two
    // points, stations out of order, an n, slope, flow or tolerance not
    // above 0 or not finite.
    static short IXS_CalculateNormalDepth(double flow, double tolerance, short pointCount, const double* stations,
                                          const double* elevations, short roughnessCount, const double* roughness,
                                          const double* roughnessStations, double slope, bool metric,
                                          double* result);
};

} // namespace solvane
