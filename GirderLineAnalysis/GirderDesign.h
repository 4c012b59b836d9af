#pragma once

// The design checks of one girder line: dead loads (DC, DW), the HL-93 live
// load distributed to the girder, the AASHTO LRFD load combinations of Table
// 3.4.1-1 (Strength I 1.25 DC + 1.50 DW + 1.75 (LL+IM); Service I; Service
// II with LL 1.3 for steel; Service III with LL 0.8 for prestressed
// concrete) and the performance ratios (effect over factored resistance).
// Plain values in, plain values out; units m, kN, kN·m, MPa.

#include "Distribution.h"
#include "LiveLoad.h"
#include "Resistance.h"

#include <deque>
#include <string>
#include <vector>

namespace kvon::GirderLine {

enum class GirderKind { Prestressed = 2, Steel = 3 };

struct GirderLineCase {
    std::string reference;
    GirderKind kind = GirderKind::Prestressed;
    std::vector<double> spanLengthsM;
    bool continuous = false;
    // Across the deck, ascending; `girder` is this line's index.
    std::vector<double> girderPositionsM;
    int girder = 0;
    double deckLeftM = 0, deckRightM = 0;
    int lanes = 1;
    double slabThicknessM = 0;
    double wearingThicknessM = 0;
    double superimposedKNPerM2 = 0;
    // Concrete girder: its outline; steel: its plates.
    SectionProperties concreteSection;
    double webWidthM = 0.2;
    double topFlangeWidthM = 1.0;
    PlateGirder plates;
    double girderFcMPa = 50, deckFcMPa = 30;
    double fyMPa = 345;
    double fpuMPa = 1860, jackingMPa = 1395;
    double permissibleFactor = 1.0; // the user's factor on the permissible (service) stresses
    LiveLoadModel liveLoad = LiveLoadModel::metric();
};

struct Ratio {
    int analysisType = 0;   // PerformanceRatioAnalysisType
    int limitState = 0;     // PerformanceRatioLimitStateType
    int loadOrigin = 0;     // PerformanceRatioLoadOriginType
    double ratio = 0;
    double positionM = 0;   // from the start of the span
    int span = 0;           // 0-based
    std::string what;
};

struct GirderLineResult {
    std::vector<Ratio> ratios;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
    std::vector<std::string> report; // lines for the report and the log
    int strands = 0;
    double tributaryWidthM = 0;
    double dcKNPerM = 0, dwKNPerM = 0;
    DistributionFactors distribution;
};

// Unit weights (kN/m^3) our defaults use: concrete 23.6 (0.150 kcf), steel
// 77.0, wearing surface 22.0.
constexpr double ConcreteUnitWeight = 23.6;
constexpr double SteelUnitWeight = 77.0;
constexpr double WearingUnitWeight = 22.0;
constexpr double StrandAreaM2 = 140e-6; // 15.2 mm strand
constexpr double StrandCentroidM = 0.100;
constexpr double PrestressLosses = 0.20;

// Half of each adjacent spacing, the overhang outside an exterior girder.
double tributaryWidth(const std::vector<double>& positionsM, int girder, double deckLeftM, double deckRightM);

// Strength I: 1.25 DC + 1.50 DW + 1.75 (LL+IM).
double strengthI(double dc, double dw, double llim);
// Service I: DC + DW + LL+IM; II: + 1.3 LL; III: + 0.8 LL.
double serviceI(double dc, double dw, double llim);
double serviceII(double dc, double dw, double llim);
double serviceIII(double dc, double dw, double llim);

// Modulus of elasticity of concrete, 4800 sqrt(f'c) MPa.
double concreteModulusMPa(double fcMPa);

// What the loads do at one station (a tenth point of a span), the same for
// every girder on the same spans: the effects of a unit uniform load and the
// live load per design lane, before distribution.
struct StationEffects {
    int span = 0;
    double xM = 0, localM = 0;
    double unitMoment = 0, unitShear = 0;
    SectionEnvelope moment, shear;
};

struct LineEffects {
    std::vector<double> spanLengthsM;
    bool continuous = false;
    LiveLoadModel liveLoad;
    std::vector<StationEffects> stations;
    long long ordinates = 0, placements = 0; // the work it took (BeamLine's counts)
};

LineEffects lineEffects(const std::vector<double>& spanLengthsM, bool continuous, const LiveLoadModel& liveLoad);

// The effects of the lines analysed so far: girder lines on the same spans
// under the same live load share them, so identical girders are not
// analysed again.
class SharedLineEffects {
public:
    const LineEffects& forCase(const GirderLineCase& c);
    size_t lines() const { return m_lines.size(); }

private:
    std::deque<LineEffects> m_lines; // what forCase returned stays in place
};

GirderLineResult analyseGirderLine(const GirderLineCase& c, const LineEffects& effects);
GirderLineResult analyseGirderLine(const GirderLineCase& c);

// What a span fails by, said plainly: the check with the largest ratio, the
// ratio and where, when that ratio is over 1; with why a prestressed
// girder's shear fails so often here (no stirrups in the input). Empty when
// the span passes or has no ratios.
std::string governingNote(const GirderLineResult& r, GirderKind kind, int span);

} // namespace kvon::GirderLine
