#pragma once

// The design vehicular live load HL-93 of the AASHTO LRFD Bridge Design
// Specifications, 3.6.1.2 (design truck, design tandem, design lane) and
// 3.6.1.3 (their combination, and 90 % of two trucks with the lane for
// negative moment between points of contraflexure), with the dynamic load
// allowance IM of 3.6.2.1 (33 %, not on the lane load). The loads are moved
// over the line's influence lines in 0.1 m steps, both directions, each axle
// in turn from the section itself; an axle on the section takes the side of
// the shear's unit jump that governs (just right of it for the most positive
// shear, just left for the most negative). Placements that cannot reach the
// extremes (where the influence line under the whole load stays below them)
// are skipped.
// Units: kN, m, kN·m.

#include "BeamLine.h"

#include <vector>

namespace kvon::GirderLine {

struct LiveLoadModel {
    std::vector<double> truckAxlesKN;   // front to rear
    double frontSpacingM = 0;            // front to middle axle
    double rearSpacingMinM = 0;          // middle to rear axle, varied ...
    double rearSpacingMaxM = 0;          // ... up to this
    double tandemAxleKN = 0;
    double tandemSpacingM = 0;
    double laneKNPerM = 0;
    double impactFactor = 0.33;
    double twoTruckGapM = 15.0;          // lead axle of one to rear axle of the other
    double stepM = 0.1;

    // 35, 145, 145 kN at 4.3 and 4.3-9.0 m; tandem 2 × 110 kN at 1.2 m; 9.3 kN/m.
    static LiveLoadModel metric();
    // 8, 32, 32 kip at 14 and 14-30 ft; tandem 2 × 25 kip at 4 ft; 0.64 klf,
    // converted exactly to kN and m.
    static LiveLoadModel usCustomary();

    bool operator==(const LiveLoadModel& o) const;
};

// The extreme effects at one section, per design lane (no distribution).
struct LaneEffect {
    double truck = 0;     // without IM
    double tandem = 0;    // without IM
    double lane = 0;
    double twoTrucks = 0; // 90 % of two trucks and of the lane, with IM (hogging only)
    // (1 + IM) max(truck, tandem) + lane, and the two-truck case where it governs.
    double withImpact(double impact) const;
};

struct SectionEnvelope {
    LaneEffect maxPositive; // largest sagging (or positive shear)
    LaneEffect maxNegative; // most hogging (or negative shear), as negative numbers
};

enum class Effect { Moment, Shear };

// The envelope of the live load at x over the line.
SectionEnvelope liveLoadEnvelope(const BeamLine& line, double xM, Effect effect, const LiveLoadModel& model);

// The effect at x of a uniform load w (kN/m) over the whole line.
double uniformLoadEffect(const BeamLine& line, double xM, double wKNPerM, Effect effect, double stepM = 0.05);

} // namespace kvon::GirderLine
