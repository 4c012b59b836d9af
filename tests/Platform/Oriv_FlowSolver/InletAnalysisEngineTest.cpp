// The inlet engine against hand-worked HEC-22 cases (US customary units),
// each number within 1 %.

#include <Oriv_FlowSolver/GutterFlow.h>
#include <Oriv_FlowSolver/GutterHydraulicData.h>
#include <Oriv_FlowSolver/GutterModelData.h>
#include <Oriv_FlowSolver/InletAnalysisData.h>
#include <Oriv_FlowSolver/InletAnalysisEngine.h>
#include <Oriv_FlowSolver/InletHydraulicData.h>
#include <Oriv_FlowSolver/InletInterception.h>
#include <Oriv_FlowSolver/InletModelData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using namespace solvane;

#define EXPECT_WITHIN_1PCT(actual, expected) EXPECT_NEAR((actual), (expected), 0.01 * std::fabs(expected))

struct Gutter {
    double n, sx, sw, widthFt, sl;
};

std::shared_ptr<InletModelData> inletModel(const Gutter& g, int location, int type)
{
    auto model = std::make_shared<InletModelData>();
    model->GutterModel->ManningCoefficient = g.n;
    model->GutterModel->CrossSlopeX = g.sx;
    model->GutterModel->CrossSlopeW = g.sw;
    model->GutterModel->GutterWidth = g.widthFt;
    model->GutterModel->LongitudinalSlope = g.sl;
    model->InletLocation = location;
    model->InletType = type;
    model->GrateType = 1;
    return model;
}

void setGrate(InletModelData& model, double lengthFt, double widthFt)
{
    model.GrateLength = lengthFt;
    model.GrateWidth = widthFt;
    model.GrateOpeningArea = lengthFt * widthFt;
}

// Runs the engine on one inflow; the answer of analyze goes to `ok`.
std::shared_ptr<InletHydraulicData> analyze(const std::shared_ptr<InletModelData>& model, double flowCfs,
                                            bool* ok = nullptr, double splashoverFps = 0.0)
{
    auto data = std::make_shared<InletAnalysisData>();
    auto hydraulic = std::make_shared<InletHydraulicData>();
    hydraulic->GutterHydraulicIn->DesignFlow = flowCfs;
    hydraulic->SplashoverVelocity = splashoverFps;
    data->addInletModel(model);
    data->addInletHydraulicData(model, hydraulic);
    const bool answer = InletAnalysisEngine().analyze(data);
    if (ok)
        *ok = answer;
    return hydraulic;
}

const Gutter kUniform1 {0.016, 0.02, 0.0, 0.0, 0.01};

TEST(InletAnalysisEngine, UniformGutterSpreadDepthAndVelocity)
{
    auto model = inletModel(kUniform1, 2, 5);
    setGrate(*model, 2.0, 2.0);
    bool ok = false;
    const auto h = analyze(model, 1.5, &ok);
    ASSERT_TRUE(ok);
    EXPECT_WITHIN_1PCT(h->GutterHydraulicIn->GutterSpread, 8.39);
    EXPECT_WITHIN_1PCT(h->GutterHydraulicIn->GutterDepth, 0.168);
    EXPECT_WITHIN_1PCT(h->GutterHydraulicIn->GutterVelocity, 2.13);
    EXPECT_DOUBLE_EQ(h->GutterHydraulicIn->DesignFlow, 1.5);
}

TEST(InletAnalysisEngine, CompositeGutterFrontalFlowFlowAndSpread)
{
    hec22::GutterSection section;
    section.manningN = 0.016;
    section.crossSlopeX = 0.02;
    section.crossSlopeW = 0.08;
    section.gutterWidthFt = 2.0;
    section.longitudinalSlope = 0.01;
    EXPECT_WITHIN_1PCT(hec22::compositeFrontalFlowRatio(0.02, 0.08, 2.0, 8.0), 0.682);
    EXPECT_WITHIN_1PCT(hec22::gutterFlowCfs(section, 8.0), 1.93);
    EXPECT_WITHIN_1PCT(hec22::gutterSpreadFt(section, 1.93), 8.00);
    // Spreads inside, at and just past the gutter width solve back.
    for (double spreadFt : {0.5, 2.0, 2.0 + 1e-9, 2.0001, 3.0, 8.0, 40.0}) {
        SCOPED_TRACE(spreadFt);
        EXPECT_NEAR(hec22::gutterSpreadFt(section, hec22::gutterFlowCfs(section, spreadFt)), spreadFt, 1e-6 * spreadFt);
    }
    // The strip integral agrees with Eq. 4-4 where both apply.
    EXPECT_NEAR(hec22::frontalFlowRatio(section, 8.0, 2.0 + 1e-3),
                hec22::compositeFrontalFlowRatio(0.02, 0.08, 2.0, 8.0), 1e-3);

    auto model = inletModel({0.016, 0.02, 0.08, 2.0, 0.01}, 2, 5);
    setGrate(*model, 2.0, 2.0);
    const auto h = analyze(model, 1.93);
    EXPECT_WITHIN_1PCT(h->GutterHydraulicIn->GutterSpread, 8.00);
    EXPECT_WITHIN_1PCT(h->GutterHydraulicIn->Eo, 0.682);
    EXPECT_WITHIN_1PCT(h->EoEx, 0.682);
}

TEST(InletAnalysisEngine, GrateOnGrade)
{
    auto model = inletModel({0.016, 0.025, 0.0, 0.0, 0.04}, 2, 5);
    setGrate(*model, 2.0, 2.0);
    bool ok = false;
    const auto h = analyze(model, 4.0, &ok, 3.0);
    ASSERT_TRUE(ok);
    EXPECT_WITHIN_1PCT(h->InletSpread, 8.13);
    EXPECT_WITHIN_1PCT(h->EoEx, 0.529);
    EXPECT_WITHIN_1PCT(h->ApproachVelocity, 4.84);
    EXPECT_DOUBLE_EQ(h->SplashoverVelocity, 3.0);
    EXPECT_WITHIN_1PCT(hec22::frontalFlowInterceptionRatio(h->ApproachVelocity, 3.0), 0.834);
    EXPECT_WITHIN_1PCT(hec22::sideFlowInterceptionRatio(h->ApproachVelocity, 0.025, 2.0), 0.0458);
    EXPECT_WITHIN_1PCT(h->Efficiency, 0.463);
    EXPECT_WITHIN_1PCT(h->InterceptedFlow, 1.85);
    EXPECT_WITHIN_1PCT(h->BypassFlow, 4.0 - 1.85);
    EXPECT_WITHIN_1PCT(h->GutterHydraulicOut->DesignFlow, 4.0 - 1.85);
    EXPECT_WITHIN_1PCT(h->GutterHydraulicOut->GutterSpread, 6.44);
    EXPECT_FALSE(h->IsInletWeirControl);

    // Without a given Vo the P-50 line of the splash-over table:
    // 2.22 + 4.03·2 − 0.65·4 + 0.06·8 = 8.16 ft/s > V, so Rf = 1.
    const auto computed = analyze(model, 4.0);
    EXPECT_WITHIN_1PCT(computed->SplashoverVelocity, 8.16);
    EXPECT_GT(computed->InterceptedFlow, h->InterceptedFlow);
}

TEST(InletAnalysisEngine, CurbOpeningOnGrade)
{
    const double sw = 0.02 + (2.0 / 12.0) / 2.0; // 2 in over 2 ft
    auto model = inletModel({0.016, 0.02, sw, 2.0, 0.01}, 2, 4);
    model->CurbOpeningLength = 10.0;
    model->CurbThroatHeight = 6.0;
    bool ok = false;
    const auto h = analyze(model, 3.0, &ok);
    ASSERT_TRUE(ok);
    EXPECT_WITHIN_1PCT(h->GutterHydraulicIn->GutterSpread, 9.40);
    EXPECT_WITHIN_1PCT(h->GutterHydraulicIn->Eo, 0.642);
    const double se = hec22::equivalentCrossSlope(0.02, (sw - 0.02), h->GutterHydraulicIn->Eo);
    EXPECT_WITHIN_1PCT(se, 0.0735);
    EXPECT_WITHIN_1PCT(hec22::curbOpeningTotalInterceptionLengthFt(3.0, 0.01, 0.016, se), 13.7);
    EXPECT_WITHIN_1PCT(h->Efficiency, 0.906);
    EXPECT_WITHIN_1PCT(h->InterceptedFlow, 2.72);

    // The same inlet on a uniform gutter (Sw = Sx): Se = Sx.
    auto uniform = inletModel({0.016, 0.02, 0.02, 2.0, 0.01}, 2, 4);
    uniform->CurbOpeningLength = 10.0;
    uniform->CurbThroatHeight = 6.0;
    EXPECT_WITHIN_1PCT(hec22::curbOpeningTotalInterceptionLengthFt(3.0, 0.01, 0.016, 0.02), 29.9);
    EXPECT_WITHIN_1PCT(analyze(uniform, 3.0)->Efficiency, 0.520);

    // A local depression of 2 in on the uniform gutter: T 10.88 ft,
    // Eo over W 0.418, Se = 0.02 + (2/12)/2 · 0.418 = 0.0548, LT 16.3 ft,
    // E 0.819 (less than the depressed gutter's: the spread is wider).
    uniform->LocalDepression = 2.0;
    EXPECT_WITHIN_1PCT(analyze(uniform, 3.0)->Efficiency, 0.819);
}

TEST(InletAnalysisEngine, CombinationOnGrade)
{
    const Gutter g {0.016, 0.025, 0.0, 0.0, 0.04};
    auto equal = inletModel(g, 2, 6);
    setGrate(*equal, 2.0, 2.0);
    equal->CurbOpeningLength = 2.0;
    equal->CurbThroatHeight = 6.0;
    EXPECT_WITHIN_1PCT(analyze(equal, 4.0, nullptr, 3.0)->InterceptedFlow, 1.85);

    // A 4 ft curb opening: LT 44.7 ft, its upstream 2 ft take 7.91 % (0.316);
    // the grate then takes 0.479 of the remaining 3.68: 2.08 in all.
    auto longer = inletModel(g, 2, 6);
    setGrate(*longer, 2.0, 2.0);
    longer->CurbOpeningLength = 4.0;
    longer->CurbThroatHeight = 6.0;
    const auto h = analyze(longer, 4.0, nullptr, 3.0);
    EXPECT_WITHIN_1PCT(h->InterceptedFlow, 2.08);
    EXPECT_WITHIN_1PCT(h->ApproachVelocity, 4.74);
    EXPECT_WITHIN_1PCT(h->Efficiency, 2.08 / 4.0);
}

TEST(InletAnalysisEngine, SagWeirAndOrifice)
{
    auto model = inletModel({0.016, 0.02, 0.0, 0.0, 0.0}, 1, 5);
    setGrate(*model, 2.0, 2.0);
    struct Case {
        double flowCfs, depthFt, spreadFt;
        bool weir;
    };
    const Case cases[] = {
        {3.0, 0.303, 15.1, true},   // weir, P 6 ft
        {25.0, 1.35, 67.6, false},  // orifice, A 4 ft²
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flowCfs);
        bool ok = false;
        const auto h = analyze(model, c.flowCfs, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(h->IsInletWeirControl, c.weir);
        EXPECT_WITHIN_1PCT(h->InletDepth, c.depthFt);
        EXPECT_WITHIN_1PCT(h->InletSpread, c.spreadFt);
        EXPECT_WITHIN_1PCT(h->GutterHydraulicIn->GutterSpread, c.spreadFt);
        EXPECT_DOUBLE_EQ(h->InterceptedFlow, c.flowCfs);
        EXPECT_DOUBLE_EQ(h->BypassFlow, 0.0);
        EXPECT_DOUBLE_EQ(h->Efficiency, 1.0);
        EXPECT_DOUBLE_EQ(h->GutterHydraulicOut->GutterSpread, 0.0);
    }

    // A combination: the weir is the grate's (P 6 ft), the orifice the
    // grate's 4 ft² at d plus the 4 ft × 6 in curb opening at its throat's
    // centre, d − 0.25 ft:
    //   25 ft³/s: weir (25/18)^(2/3) = 1.245 ft; orifice d 0.690 ft
    //     (2.68·√(64.4·0.690) + 1.34·√(64.4·0.440) = 17.8 + 7.1 = 24.9): weir.
    //   60 ft³/s: weir (60/18)^(2/3) = 2.231 ft; orifice d 3.543 ft
    //     (2.68·√(64.4·3.543) + 1.34·√(64.4·3.293) = 40.48 + 19.51 = 59.99),
    //     T = 3.543/0.02 = 177.2 ft. (Both areas at d gave 3.459 ft.)
    struct Combined {
        double flowCfs, depthFt;
        bool weir;
    };
    for (const Combined& c : {Combined {25.0, 1.245, true}, Combined {60.0, 3.543, false}}) {
        SCOPED_TRACE(c.flowCfs);
        auto combination = inletModel({0.016, 0.02, 0.0, 0.0, 0.0}, 1, 6);
        setGrate(*combination, 2.0, 2.0);
        combination->CurbOpeningLength = 4.0;
        combination->CurbThroatHeight = 6.0;
        const auto h = analyze(combination, c.flowCfs);
        EXPECT_EQ(h->IsInletWeirControl, c.weir);
        EXPECT_WITHIN_1PCT(h->InletDepth, c.depthFt);
        EXPECT_WITHIN_1PCT(h->InletSpread, c.depthFt / 0.02);
    }
}

// A 10 ft curb opening with a vertical 6 in throat (h 0.5 ft) in a sag,
// Sx 0.02, g 32.2 ft/s², Co 0.67. Weir to d = h (0.5 ft), orifice from
// 1.4 h (0.7 ft) at the lip, the lesser capacity between.
//   Orifice: Q = 0.67·0.5·10·(64.4 do)^0.5 = 3.35 (64.4 do)^0.5, di = do + 0.25.
//   Weir, undepressed: Q = 3.0·10·d^1.5 = 30 d^1.5 (10.61 ft³/s at h,
//   17.57 at 1.4 h); the orifice takes 18.03 ft³/s at 1.4 h.
TEST(InletAnalysisEngine, SagCurbOpeningWeirTransitionOrifice)
{
    struct Case {
        const char* what;
        double swGiven, localDepressionIn, flowCfs, depthFt, spreadFt;
        bool weir;
    };
    const double sw = 0.02 + (2.0 / 12.0) / 2.0; // a gutter depressed 2 in over 2 ft
    const Case cases[] = {
        // (0.5/30)^(2/3) = 0.0652 ft ≤ h: a weir, T 3.26 ft (the orifice's
        // di would be 0.25 ft: no throat runs full at this depth).
        {"low flow", 0.0, 0.0, 0.5, 0.0652, 3.26, true},
        // (3/30)^(2/3) = 0.2154 ft, T 10.77 ft.
        {"weir", 0.0, 0.0, 3.0, 0.2154, 10.77, true},
        // Weir (13/30)^(2/3) = 0.5726 ft > h; orifice do (13/3.35)²/64.4 =
        // 0.2339, di 0.4839 ft: between h and 1.4 h the weir's capacity is
        // the lesser (30·0.5726^1.5 = 13.0 < 3.35·√(64.4·0.3226) = 15.3):
        // 0.5726 ft, T 28.63 ft.
        {"transition", 0.0, 0.0, 13.0, 0.5726, 28.63, true},
        // Weir 0.7061 ft, orifice di 0.6884 ft; at 0.6884 the lesser is the
        // weir's 17.14 ft³/s, at 0.7 ft (1.4 h) the orifice takes 18.03 ≥ 17.8:
        // the water stands at 0.7 ft, T 35.0 ft.
        {"orifice begins", 0.0, 0.0, 17.8, 0.70, 35.0, false},
        // do = (20/3.35)²/64.4 = 35.64/64.4 = 0.5535 ft, di 0.8035 ft ≥ 1.4 h,
        // T 40.17 ft (do alone, 0.5535 ft, gave 27.7 ft).
        {"orifice", 0.0, 0.0, 20.0, 0.8035, 40.17, false},
        // Depressed gutter, a 0.1667 ft: weir 2.3 (10 + 1.8·2) d^1.5 above the
        // normal cross slope, d = (3/31.28)^(2/3) = 0.2095 ≤ h + a; at the
        // curb d + a = 0.3762 ft, T = d/Sx = 10.48 ft.
        {"depressed weir", sw, 0.0, 3.0, 0.3762, 10.48, true},
        // A 2 in local depression on the uniform gutter, 25 ft³/s: weir d
        // (25/31.28)^(2/3) = 0.8612 > h + a = 0.6667; orifice do
        // (25/3.35)²/64.4 = 0.8648, di 1.1148 ft at the lip, which lies 2 in
        // below the flow line: 0.9481 ft at the curb, T 47.41 ft.
        {"depressed orifice", 0.0, 2.0, 25.0, 0.9481, 47.41, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto curb = inletModel({0.016, 0.02, c.swGiven, 2.0, 0.0}, 1, 4);
        curb->CurbOpeningLength = 10.0;
        curb->CurbThroatHeight = 6.0;
        curb->LocalDepression = c.localDepressionIn;
        bool ok = false;
        const auto r = analyze(curb, c.flowCfs, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(r->IsInletWeirControl, c.weir);
        EXPECT_WITHIN_1PCT(r->InletDepth, c.depthFt);
        EXPECT_WITHIN_1PCT(r->InletSpread, c.spreadFt);
        // The gutter's depth and spread, which the callers read, are the same.
        EXPECT_DOUBLE_EQ(r->GutterHydraulicIn->GutterDepth, r->InletDepth);
        EXPECT_DOUBLE_EQ(r->GutterHydraulicIn->GutterSpread, r->InletSpread);
        EXPECT_DOUBLE_EQ(r->InterceptedFlow, c.flowCfs);
    }

    // A depressed opening (the gutter's 2 in over 2 ft) taking 10 ft³/s as a
    // weir: to 12 ft long Eq. 4-30, beyond it Eq. 4-28 with d above the
    // normal cross slope, which takes more than 4-30 would (0.3795 ft).
    const struct {
        double lengthFt, weirDepthFt;
    } openings[] = {
        {12.0, 0.4267}, // (10 / (2.3 (12 + 3.6)))^(2/3)
        {15.0, 0.3669}, // (10 / (3.0 · 15))^(2/3)
    };
    for (const auto& o : openings) {
        SCOPED_TRACE(o.lengthFt);
        auto curb = inletModel({0.016, 0.02, sw, 2.0, 0.0}, 1, 4);
        curb->CurbOpeningLength = o.lengthFt;
        curb->CurbThroatHeight = 6.0;
        bool ok = false;
        const auto r = analyze(curb, 10.0, &ok);
        ASSERT_TRUE(ok);
        EXPECT_TRUE(r->IsInletWeirControl);
        EXPECT_WITHIN_1PCT(r->InletDepth, o.weirDepthFt + 2.0 / 12.0);
        EXPECT_WITHIN_1PCT(r->InletSpread, o.weirDepthFt / 0.02);
    }

    // The orifice equation and its inverse: 3.35·√(64.4·0.5535) = 20.0.
    EXPECT_WITHIN_1PCT(hec22::curbOpeningOrificeFlowCfs(0.5, 10.0, 0.5535), 20.0);
    EXPECT_WITHIN_1PCT(hec22::curbOpeningOrificeCentreHeadFt(20.0, 0.5, 10.0), 0.5535);
    EXPECT_DOUBLE_EQ(hec22::curbOpeningLipDepthFt(0.5535, 0.5), 0.8035);
    EXPECT_DOUBLE_EQ(hec22::curbOpeningOrificeFlowCfs(0.5, 10.0, -0.1), 0.0);

    // The ponded depth never falls as the flow rises, across both limits,
    // undepressed and depressed (a 2 in, W 2 ft).
    for (const double depressionFt : {0.0, 2.0 / 12.0}) {
        double before = 0.0;
        for (double q = 0.25; q <= 40.0; q += 0.25) {
            const double lip = hec22::curbOpeningSagDepth(q, 0.5, 10.0, depressionFt, 2.0).lipDepthFt;
            EXPECT_GE(lip, before - 1e-12) << q;
            EXPECT_GE(hec22::curbOpeningSagCapacityCfs(lip, 0.5, 10.0, depressionFt, 2.0, true), q * (1.0 - 1e-9))
                << q;
            before = lip;
        }
    }
}

TEST(InletAnalysisEngine, RefusesWhatItCannotAnalyse)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        int location, type;
        Gutter gutter;
        double grateFt, curbFt, throatIn, flowCfs;
    };
    const Case cases[] = {
        {"unknown type", 2, 3, kUniform1, 2.0, 0.0, 0.0, 1.0},
        {"unknown location", 0, 5, kUniform1, 2.0, 0.0, 0.0, 1.0},
        {"grate without size", 2, 5, kUniform1, 0.0, 0.0, 0.0, 1.0},
        {"curb opening without throat", 1, 4, kUniform1, 0.0, 10.0, 0.0, 1.0},
        {"combination without throat", 2, 6, kUniform1, 2.0, 2.0, -1.0, 1.0},
        {"flat on grade", 2, 5, {0.016, 0.02, 0.0, 0.0, 0.0}, 2.0, 0.0, 0.0, 1.0},
        {"no Manning n", 2, 5, {0.0, 0.02, 0.0, 0.0, 0.01}, 2.0, 0.0, 0.0, 1.0},
        {"negative flow", 2, 5, kUniform1, 2.0, 0.0, 0.0, -0.5},
        {"flow not a number", 2, 5, kUniform1, 2.0, 0.0, 0.0, nan},
        {"slope not a number", 2, 5, {0.016, nan, 0.0, 0.0, 0.01}, 2.0, 0.0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = inletModel(c.gutter, c.location, c.type);
        setGrate(*model, c.grateFt, c.grateFt);
        model->CurbOpeningLength = c.curbFt;
        model->CurbThroatHeight = c.throatIn;
        bool ok = true;
        const auto h = analyze(model, c.flowCfs, &ok);
        EXPECT_FALSE(ok);
        EXPECT_DOUBLE_EQ(h->InterceptedFlow, 0.0);
    }
    EXPECT_FALSE(InletAnalysisEngine().analyze(nullptr));
}

TEST(InletAnalysisEngine, NoFlowAndSeveralInflows)
{
    auto model = inletModel(kUniform1, 2, 5);
    setGrate(*model, 2.0, 2.0);
    bool ok = false;
    const auto none = analyze(model, 0.0, &ok);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(none->InterceptedFlow, 0.0);
    EXPECT_DOUBLE_EQ(none->Efficiency, 0.0);
    EXPECT_DOUBLE_EQ(none->InletSpread, 0.0);

    // Each inflow of an inlet is analysed on its own; a refused one does
    // not stop the others.
    auto data = std::make_shared<InletAnalysisData>();
    auto small = std::make_shared<InletHydraulicData>();
    auto bad = std::make_shared<InletHydraulicData>();
    auto large = std::make_shared<InletHydraulicData>();
    small->GutterHydraulicIn->DesignFlow = 1.5;
    bad->GutterHydraulicIn->DesignFlow = -1.0;
    large->GutterHydraulicIn->DesignFlow = 3.0;
    for (const auto& h : {small, bad, large})
        data->addInletHydraulicData(model, h);
    EXPECT_FALSE(InletAnalysisEngine().analyze(data));
    EXPECT_WITHIN_1PCT(small->InletSpread, 8.39);
    EXPECT_GT(large->InterceptedFlow, small->InterceptedFlow);
    EXPECT_LT(large->Efficiency, small->Efficiency);
}

} // namespace
