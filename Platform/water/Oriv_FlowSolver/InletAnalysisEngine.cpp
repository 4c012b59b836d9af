#include "InletAnalysisEngine.h"

#include "GutterFlow.h"
#include "GutterHydraulicData.h"
#include "GutterModelData.h"
#include "InletAnalysisData.h"
#include "InletHydraulicData.h"
#include "InletInterception.h"
#include "InletModelData.h"
#include "SingleInletData.h"

#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace solvane {

namespace {

using namespace hec22;

constexpr int kSag = 1;
constexpr int kOnGrade = 2;
constexpr int kCurbOpening = 4;
constexpr int kGrate = 5;
constexpr int kCombination = 6;
constexpr double kInchesPerFoot = 12.0;

bool given(double value) { return value * value > 1e-8; }

struct Interception {
    double interceptedCfs = 0.0;
    double eoEx = 0.0;
    double approachVelocityFps = 0.0;
    double splashoverVelocityFps = 0.0;
};

GutterSection sectionOf(const GutterModelData& gutter)
{
    GutterSection section;
    section.manningN = gutter.ManningCoefficient;
    section.crossSlopeX = gutter.CrossSlopeX;
    section.crossSlopeW = given(gutter.CrossSlopeW) ? gutter.CrossSlopeW : 0.0;
    section.gutterWidthFt = gutter.GutterWidth > 0.0 ? gutter.GutterWidth : 0.0;
    section.longitudinalSlope = gutter.LongitudinalSlope;
    return section;
}

// The frontal flow ratio of the gutter width (0 without a width).
double gutterFrontalFlowRatio(const GutterSection& section, double spreadFt)
{
    if (spreadFt <= 0.0 || section.gutterWidthFt <= 0.0)
        return 0.0;
    return frontalFlowRatio(section, spreadFt, section.gutterWidthFt);
}

void fillGutter(const GutterSection& section, double flowCfs, GutterHydraulicData& gutter)
{
    const double spreadFt = gutterSpreadFt(section, flowCfs);
    const double areaSqFt = gutterFlowAreaSqFt(section, spreadFt);
    gutter.setValues(flowCfs, spreadFt, gutterDepthFt(section, spreadFt),
                     areaSqFt > 0.0 ? flowCfs / areaSqFt : 0.0, areaSqFt,
                     gutterFrontalFlowRatio(section, spreadFt));
}

Interception grateOnGrade(const GutterSection& section, const InletModelData& inlet, double flowCfs,
                          double givenSplashoverFps)
{
    Interception result;
    if (!(flowCfs > 0.0))
        return result;
    const double spreadFt = gutterSpreadFt(section, flowCfs);
    const double velocityFps = flowCfs / gutterFlowAreaSqFt(section, spreadFt);
    const double vo = givenSplashoverFps > 0.0 ? givenSplashoverFps
                                               : splashoverVelocityFps(inlet.GrateType, inlet.GrateLength);
    const double eo = frontalFlowRatio(section, spreadFt, inlet.GrateWidth);
    const double rf = frontalFlowInterceptionRatio(velocityFps, vo);
    const double rs = sideFlowInterceptionRatio(velocityFps, section.crossSlopeX, inlet.GrateLength);
    result.interceptedCfs = grateEfficiency(rf, rs, eo) * flowCfs;
    result.eoEx = eo;
    result.approachVelocityFps = velocityFps;
    result.splashoverVelocityFps = vo;
    return result;
}

double curbOpeningOnGradeCfs(const GutterSection& section, const InletModelData& inlet, double flowCfs,
                             double lengthFt)
{
    if (!(flowCfs > 0.0) || !(lengthFt > 0.0))
        return 0.0;
    const double spreadFt = gutterSpreadFt(section, flowCfs);
    // S'w = a/W: a the gutter depression plus the inlet's own depression,
    // spread over the gutter width; without a width there is no S'w.
    double depressionSlope = 0.0;
    if (section.gutterWidthFt > 0.0) {
        const double depressionFt = section.gutterDepressionFt()
            + std::max(0.0, inlet.LocalDepression) / kInchesPerFoot;
        depressionSlope = depressionFt / section.gutterWidthFt;
    }
    const double se = equivalentCrossSlope(section.crossSlopeX, depressionSlope,
                                           gutterFrontalFlowRatio(section, spreadFt));
    const double lt = curbOpeningTotalInterceptionLengthFt(flowCfs, section.longitudinalSlope,
                                                           section.manningN, se);
    return curbOpeningEfficiency(lengthFt, lt) * flowCfs;
}

void analyzeOnGrade(const GutterSection& section, const InletModelData& inlet, InletHydraulicData& h)
{
    const double flowCfs = h.GutterHydraulicIn->DesignFlow;
    Interception taken;
    if (inlet.InletType == kGrate) {
        taken = grateOnGrade(section, inlet, flowCfs, h.SplashoverVelocity);
    } else if (inlet.InletType == kCurbOpening) {
        taken.interceptedCfs = curbOpeningOnGradeCfs(section, inlet, flowCfs, inlet.CurbOpeningLength);
    } else {
        const double excessFt = inlet.CurbOpeningLength - inlet.GrateLength;
        const double upstreamCfs = given(excessFt) && excessFt > 0.0
            ? curbOpeningOnGradeCfs(section, inlet, flowCfs, excessFt)
            : 0.0;
        taken = grateOnGrade(section, inlet, flowCfs - upstreamCfs, h.SplashoverVelocity);
        taken.interceptedCfs += upstreamCfs;
    }
    const double interceptedCfs = std::min(flowCfs, std::max(0.0, taken.interceptedCfs));
    const double bypassCfs = flowCfs - interceptedCfs;

    fillGutter(section, flowCfs, *h.GutterHydraulicIn);
    fillGutter(section, bypassCfs, *h.GutterHydraulicOut);
    h.setValues(taken.eoEx, interceptedCfs, bypassCfs, taken.approachVelocityFps,
                taken.splashoverVelocityFps, flowCfs > 0.0 ? interceptedCfs / flowCfs : 0.0,
                h.GutterHydraulicIn->GutterDepth, h.GutterHydraulicIn->GutterSpread, false);
}

void analyzeSag(const GutterSection& section, const InletModelData& inlet, InletHydraulicData& h)
{
    const double flowCfs = h.GutterHydraulicIn->DesignFlow;
    const double throatFt = inlet.CurbThroatHeight / kInchesPerFoot;
    const double grateAreaSqFt = inlet.GrateOpeningArea > 0.0 ? inlet.GrateOpeningArea
                                                              : inlet.GrateLength * inlet.GrateWidth;
    // Depths here are at the curb, above the gutter's flow line, as the
    // gutter's own depth and the spread read them.
    double depthFt = 0.0;
    bool weirControl = true;
    if (inlet.InletType == kGrate || inlet.InletType == kCombination) {
        // Against the curb: the curb side is no weir.
        const double weirFt =
            weirDepthFt(flowCfs, kGrateWeirCoefficient, inlet.GrateLength + 2.0 * inlet.GrateWidth);
        const double orificeFt = inlet.InletType == kCombination
            ? combinationOrificeDepthFt(flowCfs, grateAreaSqFt, throatFt, inlet.CurbOpeningLength)
            : orificeDepthFt(flowCfs, grateAreaSqFt);
        weirControl = weirFt >= orificeFt;
        depthFt = std::max(weirFt, orificeFt);
    } else {
        const double localFt = std::max(0.0, inlet.LocalDepression) / kInchesPerFoot;
        const bool depressed = section.gutterWidthFt > 0.0 && (section.gutterDepressionFt() > 0.0 || localFt > 0.0);
        // The lip lies the gutter's and the inlet's own depression below the
        // normal cross slope, and the inlet's own below the gutter's flow line.
        const CurbOpeningSag sag = curbOpeningSagDepth(
            flowCfs, throatFt, inlet.CurbOpeningLength, depressed ? section.gutterDepressionFt() + localFt : 0.0,
            section.gutterWidthFt);
        weirControl = sag.weirControl;
        depthFt = std::max(0.0, sag.lipDepthFt - (depressed ? localFt : 0.0));
    }
    const double spreadFt = spreadFromCurbDepthFt(section, depthFt);

    h.GutterHydraulicIn->setValues(flowCfs, spreadFt, depthFt, 0.0, gutterFlowAreaSqFt(section, spreadFt),
                                   gutterFrontalFlowRatio(section, spreadFt));
    h.GutterHydraulicOut->setValues(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    h.setValues(inlet.InletType == kCurbOpening ? 0.0 : frontalFlowRatio(section, spreadFt, inlet.GrateWidth),
                flowCfs, 0.0, 0.0, h.SplashoverVelocity, flowCfs > 0.0 ? 1.0 : 0.0, depthFt, spreadFt,
                weirControl);
}

bool finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Why the inlet cannot be analysed, or null.
const char* refusal(const InletModelData& inlet, const GutterSection& section, double flowCfs)
{
    const GutterModelData& g = *inlet.GutterModel;
    if (!finite({g.LongitudinalSlope, g.CrossSlopeX, g.CrossSlopeW, g.GutterWidth, g.ManningCoefficient,
                 inlet.GrateWidth, inlet.GrateLength, inlet.GrateOpeningArea, inlet.CurbOpeningLength,
                 inlet.CurbThroatHeight, inlet.LocalDepression, flowCfs}))
        return "a value is not a number";
    if (flowCfs < 0.0)
        return "the design flow is negative";
    if (inlet.InletLocation != kSag && inlet.InletLocation != kOnGrade)
        return "the inlet location is neither sag (1) nor on grade (2)";
    if (inlet.InletType != kCurbOpening && inlet.InletType != kGrate && inlet.InletType != kCombination)
        return "the inlet type is not curb opening (4), grate (5) or combination (6)";
    if (!(section.manningN > 0.0) || !(section.crossSlopeX > 0.0))
        return "the Manning coefficient and the cross slope must be above 0";
    if (section.isComposite() && !(section.crossSlopeW > 0.0))
        return "the gutter cross slope must be above 0";
    if (inlet.InletLocation == kOnGrade && !(section.longitudinalSlope > 0.0))
        return "the longitudinal slope of an inlet on grade must be above 0";
    if (inlet.InletType != kCurbOpening && (!(inlet.GrateLength > 0.0) || !(inlet.GrateWidth > 0.0)))
        return "the grate length and width must be above 0";
    if (inlet.InletType != kGrate && (!(inlet.CurbOpeningLength > 0.0) || !(inlet.CurbThroatHeight > 0.0)))
        return "the curb opening length and throat height must be above 0";
    return nullptr;
}

bool resultsFinite(const InletHydraulicData& h)
{
    const GutterHydraulicData& in = *h.GutterHydraulicIn;
    const GutterHydraulicData& out = *h.GutterHydraulicOut;
    return finite({h.EoEx, h.InterceptedFlow, h.BypassFlow, h.ApproachVelocity, h.SplashoverVelocity,
                   h.Efficiency, h.InletDepth, h.InletSpread, in.GutterSpread, in.GutterDepth,
                   in.GutterVelocity, in.GutterArea, in.Eo, out.GutterSpread, out.GutterDepth,
                   out.GutterVelocity, out.GutterArea, out.Eo});
}

} // namespace

bool InletAnalysisEngine::analyze(const std::shared_ptr<InletAnalysisData>& data) const
{
    m_refusal.clear();
    if (!data) {
        KVON_LOG(5, "Inlet analysis without data.");
        return false;
    }
    bool ok = true;
    for (const auto& entry : data->Inlets) {
        if (!entry || !entry->InletModel || !entry->InletModel->GutterModel) {
            KVON_LOG(5, "Inlet analysis: an inlet without its model.");
            ok = false;
            continue;
        }
        const InletModelData& inlet = *entry->InletModel;
        const GutterSection section = sectionOf(*inlet.GutterModel);
        if (inlet.GrateType != 0 && !isKnownGrateType(inlet.GrateType))
            KVON_LOG(4, "Inlet analysis: unknown grate type " << inlet.GrateType << ", taken as type 1.");
        for (const auto& hydraulic : entry->HydraulicData) {
            if (!hydraulic || !hydraulic->GutterHydraulicIn || !hydraulic->GutterHydraulicOut) {
                KVON_LOG(5, "Inlet analysis: a flow without its gutters.");
                ok = false;
                continue;
            }
            if (const char* why = refusal(inlet, section, hydraulic->GutterHydraulicIn->DesignFlow)) {
                KVON_LOG(5, "Inlet analysis refused: " << why << ".");
                m_refusal = why;
                ok = false;
                continue;
            }
            if (inlet.InletLocation == kOnGrade)
                analyzeOnGrade(section, inlet, *hydraulic);
            else
                analyzeSag(section, inlet, *hydraulic);
            if (!resultsFinite(*hydraulic)) {
                KVON_LOG(5, "Inlet analysis failed: a result is not a number.");
                ok = false;
            }
        }
    }
    return ok;
}

} // namespace solvane
