#pragma once

// Section properties and resistances. Concrete by the AASHTO LRFD Bridge
// Design Specifications 5.6.2.2 (stress block, beta1), 5.6.3.1.1 (stress in
// bonded prestressing steel, k = 0.28 for low-relaxation strand), 5.6.3.2
// (flexural resistance of a rectangular section) and 5.7.3.3 (shear,
// simplified beta = 2.0, theta = 45 degrees) with the minimum transverse
// reinforcement of 5.7.2.5; steel by Appendix D6.1 (plastic moment of a
// composite section) and 6.10.9.2 (shear of unstiffened webs, k = 5).
// Units: m, m^2, m^4, MPa, kN, kN·m.

#include <vector>

namespace kvon::GirderLine {

struct SectionProperties {
    double areaM2 = 0;
    double centroidFromBottomM = 0;
    double inertiaM4 = 0;
    double depthM = 0;
    double bottomModulusM3() const { return inertiaM4 / centroidFromBottomM; }
    double topModulusM3() const { return inertiaM4 / (depthM - centroidFromBottomM); }
};

// A polygon's properties (x, y pairs in metres, either direction), less its
// voids.
SectionProperties polygonProperties(const std::vector<double>& outline,
                                    const std::vector<std::vector<double>>& voids = {});

// Adds a rectangular slab (width × thickness, its soffit at the girder top)
// transformed by the modular ratio n.
SectionProperties compositeProperties(const SectionProperties& girder, double slabWidthM, double slabThicknessM,
                                      double modularRatio);

// 5.6.2.2, f'c in MPa through ksi as the article writes it.
double beta1(double fcMPa);

struct PrestressedFlexure {
    double cM = 0;
    double fpsMPa = 0;
    double aM = 0;
    double mnKNm = 0;
};
// Rectangular section behaviour (the neutral axis in the flange).
PrestressedFlexure prestressedFlexure(double apsM2, double fpuMPa, double dpM, double flangeWidthM, double fcMPa);

// 5.7.3.3 with beta 2.0, theta 45 degrees and the 5.7.2.5 minimum stirrups:
// Vn = min(Vc + Vs, 0.25 f'c bv dv).
double concreteShearResistanceKN(double fcMPa, double bvM, double dvM);

struct PlateGirder {
    double topFlangeWidthM = 0, topFlangeThickM = 0;
    double webDepthM = 0, webThickM = 0;
    double bottomFlangeWidthM = 0, bottomFlangeThickM = 0;
    SectionProperties properties() const;
};

struct PlasticMoment {
    double neutralAxisFromSlabTopM = 0;
    double mpKNm = 0;
};
// D6.1: the plastic neutral axis in the slab, the top flange or the web
// (no haunch, slab reinforcement neglected).
PlasticMoment compositePlasticMoment(const PlateGirder& girder, double fyMPa, double slabWidthM,
                                     double slabThicknessM, double fcMPa);

// 6.10.9.2: Vn = C Vp for an unstiffened web (k = 5).
double steelWebShearResistanceKN(const PlateGirder& girder, double fyMPa, double eMPa = 200000.0);

} // namespace kvon::GirderLine
