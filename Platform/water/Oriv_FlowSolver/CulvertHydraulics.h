#pragma once

// Barrel sections and the equations of FHWA HDS-5 "Hydraulic Design of
// Highway Culverts", 3rd edition (2012), in US customary units (ft, ft³/s,
// g = 32.2 ft/s²): critical depth (Q²/g = A³/T), the specific head at it
// (circle and arch: dc + A/2T; box: 1.5 dc), Manning normal depth
// (Q = 1.486/n A R^(2/3) S^(1/2)), the inlet-control equations (unsubmerged
// forms 1 and 2, submerged, linear between x = 3.5 and 4.0) and the
// outlet-control loss H = [1 + ke + 29 n² L / R^1.33] V²/2g.
// A pipe arch is taken as the ellipse of its span and rise.

#include "CulvertTypes.h"

namespace solvane {
namespace hds5 {

constexpr double kGravityFtPerS2 = 32.2;

struct BarrelSection {
    int shape = CulvertShapeCircular;
    double riseFt = 0.0;
    double spanFt = 0.0;
};

double flowAreaSqFt(const BarrelSection& section, double depthFt);
double topWidthFt(const BarrelSection& section, double depthFt);
double wettedPerimeterFt(const BarrelSection& section, double depthFt);
double fullAreaSqFt(const BarrelSection& section);
double fullHydraulicRadiusFt(const BarrelSection& section);

// Critical depth of one barrel's flow, at most the rise.
double criticalDepthFt(const BarrelSection& section, double flowCfs);
double criticalHeadFt(const BarrelSection& section, double flowCfs);
// Normal depth; the rise when the barrel cannot carry the flow part full
// or the slope is not downhill.
double normalDepthFt(const BarrelSection& section, double flowCfs, double manningN, double slope);

struct InletCoefficients {
    int form = 1;
    double K = 0.0, M = 0.0, c = 0.0, Y = 0.0, Ks = -0.5;
};

// x = Q/(A D^0.5) of one barrel.
double dischargeIntensity(const BarrelSection& section, double flowCfs);
// Inlet-control headwater of one barrel's flow; `flowType` says which
// equation gave it.
double inletHeadwaterFt(const BarrelSection& section, const InletCoefficients& k, double flowCfs,
                        double slope, CulvertInletFlowType* flowType = nullptr);
double outletHeadLossFt(const BarrelSection& section, double flowCfs, double manningN, double lengthFt,
                        double ke);

} // namespace hds5
} // namespace solvane
