#include "GirderDesign.h"

#include "Distribution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kvon::GirderLine {

namespace {
constexpr int Construction = 3, LiveShear = 4, LiveBending = 5;
constexpr int Sls = 1, Uls = 2;
constexpr int MaxPos = 1, MaxNeg = 2;
constexpr double SteelModulusMPa = 200000.0;
constexpr int MostStrands = 100;

std::string format(const char* pattern, double a, double b = 0, double c = 0)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return buffer;
}

// The effects at one station.
struct Station {
    int span = 0;
    double xM = 0, localM = 0;
    double mNc = 0, mSdl = 0, mDw = 0;   // noncomposite DC, composite DC, DW
    double vDc = 0, vDw = 0;
    double llPos = 0, llNeg = 0;         // distributed moment, with IM
    double vLl = 0;                      // distributed shear magnitude, with IM
};

void keep(std::vector<Ratio>& ratios, const Ratio& r)
{
    for (auto& existing : ratios) {
        if (existing.span == r.span && existing.analysisType == r.analysisType && existing.limitState == r.limitState
            && existing.loadOrigin == r.loadOrigin) {
            if (r.ratio > existing.ratio)
                existing = r;
            return;
        }
    }
    ratios.push_back(r);
}

Ratio ratio(const Station& s, int type, int limit, int origin, double value, const char* what)
{
    Ratio r;
    r.analysisType = type;
    r.limitState = limit;
    r.loadOrigin = origin;
    r.ratio = std::max(0.0, value);
    r.positionM = s.localM;
    r.span = s.span;
    r.what = what;
    return r;
}
} // namespace

double tributaryWidth(const std::vector<double>& g, int j, double left, double right)
{
    const size_t k = size_t(j);
    const double l = k == 0 ? g[k] - left : 0.5 * (g[k] - g[k - 1]);
    const double r = k + 1 == g.size() ? right - g[k] : 0.5 * (g[k + 1] - g[k]);
    return std::max(0.0, l) + std::max(0.0, r);
}

double strengthI(double dc, double dw, double llim) { return 1.25 * dc + 1.50 * dw + 1.75 * llim; }
double serviceI(double dc, double dw, double llim) { return dc + dw + llim; }
double serviceII(double dc, double dw, double llim) { return dc + dw + 1.3 * llim; }
double serviceIII(double dc, double dw, double llim) { return dc + dw + 0.8 * llim; }
double concreteModulusMPa(double fc) { return 4800.0 * std::sqrt(fc); }

LineEffects lineEffects(const std::vector<double>& spanLengthsM, bool continuous, const LiveLoadModel& liveLoad)
{
    LineEffects effects;
    effects.spanLengthsM = spanLengthsM;
    effects.continuous = continuous;
    effects.liveLoad = liveLoad;
    const BeamLine line(spanLengthsM, continuous);
    const auto& supports = line.supportsM();
    for (int s = 0; s < line.spanCount(); ++s) {
        for (int i = 0; i <= 10; ++i) {
            StationEffects st;
            st.span = s;
            st.localM = spanLengthsM[size_t(s)] * i / 10.0;
            st.xM = supports[size_t(s)] + st.localM;
            if (i == 10 && s + 1 < line.spanCount())
                st.xM -= 1e-6; // the span's own side of the support
            st.unitMoment = uniformLoadEffect(line, st.xM, 1.0, Effect::Moment);
            st.unitShear = uniformLoadEffect(line, st.xM, 1.0, Effect::Shear);
            st.moment = liveLoadEnvelope(line, st.xM, Effect::Moment, liveLoad);
            st.shear = liveLoadEnvelope(line, st.xM, Effect::Shear, liveLoad);
            effects.stations.push_back(st);
        }
    }
    effects.ordinates = line.ordinateCount();
    effects.placements = line.placementCount();
    return effects;
}

const LineEffects& SharedLineEffects::forCase(const GirderLineCase& c)
{
    for (const auto& line : m_lines)
        if (line.spanLengthsM == c.spanLengthsM && line.continuous == c.continuous && line.liveLoad == c.liveLoad)
            return line;
    m_lines.push_back(lineEffects(c.spanLengthsM, c.continuous, c.liveLoad));
    return m_lines.back();
}

GirderLineResult analyseGirderLine(const GirderLineCase& c)
{
    return analyseGirderLine(c, lineEffects(c.spanLengthsM, c.continuous, c.liveLoad));
}

GirderLineResult analyseGirderLine(const GirderLineCase& c, const LineEffects& effects)
{
    GirderLineResult out;
    const bool steel = c.kind == GirderKind::Steel;
    const double trib = tributaryWidth(c.girderPositionsM, c.girder, c.deckLeftM, c.deckRightM);
    out.tributaryWidthM = trib;

    const SectionProperties girder = steel ? c.plates.properties() : c.concreteSection;
    if (girder.areaM2 <= 0 || girder.depthM <= 0 || girder.inertiaM4 <= 0) {
        out.errors.push_back("The girder's section has no area: nothing can be checked.");
        return out;
    }
    const double girderWeight = girder.areaM2 * (steel ? SteelUnitWeight : ConcreteUnitWeight);
    const double deckWeight = c.slabThicknessM * trib * ConcreteUnitWeight;
    const double sdl = c.superimposedKNPerM2 * trib;
    const double dw = c.wearingThicknessM * trib * WearingUnitWeight;
    out.dcKNPerM = girderWeight + deckWeight + sdl;
    out.dwKNPerM = dw;

    const double modular = steel ? concreteModulusMPa(c.deckFcMPa) / SteelModulusMPa
                                 : concreteModulusMPa(c.deckFcMPa) / concreteModulusMPa(c.girderFcMPa);
    const SectionProperties composite = compositeProperties(girder, trib, c.slabThicknessM, modular);
    // Kg = n (I + A eg^2), the girder's own modulus (n = 1 against itself).
    const double eg = girder.depthM - girder.centroidFromBottomM + c.slabThicknessM / 2.0;
    const double kg = girder.inertiaM4 + girder.areaM2 * eg * eg;

    const double longest = *std::max_element(c.spanLengthsM.begin(), c.spanLengthsM.end());
    out.distribution = distributionFactors(c.girderPositionsM, c.girder, c.deckLeftM, c.deckRightM, longest,
                                           c.slabThicknessM, kg, c.lanes);
    const double dfM = out.distribution.moment, dfV = out.distribution.shear;

    // Stations: tenth points of each span; the uniform loads scale the unit one's effects.
    std::vector<Station> stations;
    for (const auto& e : effects.stations) {
        Station st;
        st.span = e.span;
        st.localM = e.localM;
        st.xM = e.xM;
        st.mNc = (girderWeight + deckWeight) * e.unitMoment;
        st.mSdl = sdl * e.unitMoment;
        st.mDw = dw * e.unitMoment;
        st.vDc = out.dcKNPerM * e.unitShear;
        st.vDw = dw * e.unitShear;
        st.llPos = dfM * e.moment.maxPositive.withImpact(c.liveLoad.impactFactor);
        st.llNeg = dfM * e.moment.maxNegative.withImpact(c.liveLoad.impactFactor);
        const double vPos = e.shear.maxPositive.withImpact(c.liveLoad.impactFactor);
        const double vNeg = e.shear.maxNegative.withImpact(c.liveLoad.impactFactor);
        st.vLl = dfV * std::max(vPos, -vNeg);
        stations.push_back(st);
    }

    const double pf = c.permissibleFactor > 0 ? c.permissibleFactor : 1.0;
    out.report.push_back(format("Tributary width %.3f m; DC %.2f kN/m; DW %.2f kN/m", trib, out.dcKNPerM, dw));
    out.report.push_back(format("Distribution factors: moment %.3f, shear %.3f lanes", dfM, dfV)
                         + (out.distribution.byTables ? " (tables)" : " (lever rule)"));

    if (!steel) {
        const double fcg = c.girderFcMPa;
        const double yb = girder.centroidFromBottomM;
        const double e = yb - StrandCentroidM;
        const double sb = girder.bottomModulusM3(), st = girder.topModulusM3();
        const double sbc = composite.bottomModulusM3();
        const double stc = composite.inertiaM4 / (girder.depthM - composite.centroidFromBottomM);
        const double tensionLimit = 0.5 * std::sqrt(fcg) * pf;
        const double compressionLimit = 0.60 * fcg * pf;
        const double fpe = c.jackingMPa * (1.0 - PrestressLosses);
        auto bottomTension = [&](const Station& s, int n) {
            const double p = n * StrandAreaM2 * fpe * 1000.0;
            const double mc = serviceIII(s.mSdl, s.mDw, s.llPos);
            return (-p / girder.areaM2 - p * e / sb + s.mNc / sb + mc / sbc) / 1000.0; // MPa, tension +
        };
        int n = 0;
        for (n = 1; n <= MostStrands; ++n) {
            bool ok = true;
            for (const auto& s : stations)
                ok = ok && bottomTension(s, n) <= tensionLimit;
            if (ok)
                break;
        }
        if (n > MostStrands) {
            n = MostStrands;
            out.errors.push_back("No strand count up to 100 keeps the Service III bottom tension within 0.5 sqrt(f'c).");
        }
        out.strands = n;
        const double aps = n * StrandAreaM2;
        const double p = aps * fpe * 1000.0;
        out.report.push_back(format("Strands: %.0f of 15.2 mm (%.0f mm2), effective prestress %.0f MPa", n, aps * 1e6,
                                    fpe));

        const double dp = girder.depthM + c.slabThicknessM - StrandCentroidM;
        const auto flexure = prestressedFlexure(aps, c.fpuMPa, dp, trib, c.deckFcMPa);
        if (flexure.aM > c.slabThicknessM)
            out.warnings.push_back("The compression block reaches below the slab: flexure taken as rectangular.");
        const auto construction =
            prestressedFlexure(aps, c.fpuMPa, girder.depthM - StrandCentroidM, c.topFlangeWidthM, fcg);
        const double dv = std::max(0.9 * dp, 0.72 * (girder.depthM + c.slabThicknessM));
        const double vn = concreteShearResistanceKN(fcg, c.webWidthM, dv);
        out.report.push_back(format("Mn %.0f kN.m (c %.1f mm, fps %.0f MPa)", flexure.mnKNm, flexure.cM * 1000.0,
                                    flexure.fpsMPa));
        out.report.push_back(format("Vn %.0f kN (dv %.3f m)", vn, dv));
        for (const auto& s : stations) {
            const double mu = strengthI(s.mNc + s.mSdl, s.mDw, s.llPos);
            if (mu > 0)
                keep(out.ratios, ratio(s, LiveBending, Uls, MaxPos, mu / (1.0 * flexure.mnKNm),
                                       "Strength I flexure"));
            const double top = (p / girder.areaM2 - p * e / st + s.mNc / st + serviceI(s.mSdl, s.mDw, s.llPos) / stc) / 1000.0;
            const double bottom = bottomTension(s, n);
            keep(out.ratios, ratio(s, LiveBending, Sls, MaxPos,
                                   std::max(top / compressionLimit, std::max(0.0, bottom) / tensionLimit),
                                   "Service stresses"));
            const double vu = strengthI(std::abs(s.vDc), std::abs(s.vDw), s.vLl);
            const double dFromSupport = std::min(s.localM, c.spanLengthsM[size_t(s.span)] - s.localM);
            if (dFromSupport + 1e-9 >= std::min(dv, c.spanLengthsM[size_t(s.span)] / 10.0))
                keep(out.ratios, ratio(s, LiveShear, Uls, 0, vu / (0.9 * vn), "Strength I shear"));
            const double mc = 1.25 * s.mNc;
            if (mc > 0)
                keep(out.ratios, ratio(s, Construction, Uls, 0, mc / construction.mnKNm,
                                       "Construction: girder and wet deck"));
        }
        if (c.continuous)
            out.warnings.push_back("Hogging over the piers is not checked: the input gives no deck reinforcement.");
    } else {
        const double fy = c.fyMPa;
        const auto mp = compositePlasticMoment(c.plates, c.fyMPa, trib, c.slabThicknessM, c.deckFcMPa);
        const double sxSteel = std::min(girder.bottomModulusM3(), girder.topModulusM3());
        const double sbComposite = composite.bottomModulusM3();
        const double vn = steelWebShearResistanceKN(c.plates, c.fyMPa);
        out.report.push_back(format("Mp %.0f kN.m (plastic axis %.0f mm below the slab top)", mp.mpKNm,
                                    mp.neutralAxisFromSlabTopM * 1000.0));
        out.report.push_back(format("Vn %.0f kN", vn));
        for (const auto& s : stations) {
            const double muPos = strengthI(s.mNc + s.mSdl, s.mDw, s.llPos);
            if (muPos > 0)
                keep(out.ratios, ratio(s, LiveBending, Uls, MaxPos, muPos / mp.mpKNm, "Strength I flexure"));
            const double stress = (s.mNc / girder.bottomModulusM3() + (s.mSdl + s.mDw + 1.3 * s.llPos) / sbComposite) / 1000.0;
            if (stress > 0)
                keep(out.ratios, ratio(s, LiveBending, Sls, MaxPos, stress / (0.95 * fy * pf), "Service II flange stress"));
            if (c.continuous) {
                const double muNeg = strengthI(s.mNc + s.mSdl, s.mDw, s.llNeg);
                if (muNeg < 0)
                    keep(out.ratios, ratio(s, LiveBending, Uls, MaxNeg, -muNeg / (fy * sxSteel * 1000.0),
                                           "Strength I hogging, steel alone"));
                const double sNeg = -serviceII(s.mNc + s.mSdl, s.mDw, s.llNeg) / sxSteel / 1000.0;
                if (sNeg > 0)
                    keep(out.ratios, ratio(s, LiveBending, Sls, MaxNeg, sNeg / (0.95 * fy * pf), "Service II hogging"));
            }
            const double vu = strengthI(std::abs(s.vDc), std::abs(s.vDw), s.vLl);
            keep(out.ratios, ratio(s, LiveShear, Uls, 0, vu / (1.0 * vn), "Strength I shear"));
            const double mc = 1.25 * std::abs(s.mNc);
            keep(out.ratios, ratio(s, Construction, Uls, 0, mc / (fy * sxSteel * 1000.0),
                                   "Construction: steel alone"));
        }
    }
    std::sort(out.ratios.begin(), out.ratios.end(), [](const Ratio& a, const Ratio& b) {
        return a.span != b.span ? a.span < b.span : a.analysisType < b.analysisType;
    });
    for (const auto& r : out.ratios)
        out.report.push_back("Span " + std::to_string(r.span + 1) + ", " + r.what
                             + format(": %.3f at %.2f m", r.ratio, r.positionM));
    return out;
}

std::string governingNote(const GirderLineResult& r, GirderKind kind, int span)
{
    const Ratio* governing = nullptr;
    for (const auto& ratio : r.ratios)
        if (ratio.span == span && std::isfinite(ratio.ratio) && (!governing || ratio.ratio > governing->ratio))
            governing = &ratio;
    if (!governing || governing->ratio <= 1.0)
        return {};
    std::string note = governing->what + " governs"
                       + format(": %.2f at %.2f m from the span's start, more than 1, so the girder does not satisfy it.",
                                governing->ratio, governing->positionM);
    if (kind == GirderKind::Prestressed && governing->analysisType == LiveShear)
        note += " The input gives no stirrups: the shear resistance counts only the minimum stirrups of AASHTO LRFD "
                "5.7.2.5, so the stirrups near the supports are to be designed.";
    return note;
}

} // namespace kvon::GirderLine
