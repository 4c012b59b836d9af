// Hand-worked cases of the girder-line analysis, each to 0.5 %.

#include <GirderLineAnalysis/Distribution.h>
#include <GirderLineAnalysis/GirderDesign.h>
#include <GirderLineAnalysis/LiveLoad.h>
#include <GirderLineAnalysis/Resistance.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace girderline_textbook_test {

using namespace kvon::GirderLine;

constexpr double KipFtToKNm = 1.3558179483;
constexpr double FtToM = 0.3048;
constexpr double KipToKN = 4.4482216152605;

void expectWithin(double actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, std::abs(expected) * 0.005) << what;
}

// 100 ft simple span, HL-93 in kips: truck 1,520 kip-ft at midspan (middle
// axle there), 1,524 at most (middle axle 2.33 ft off midspan), tandem
// 1,200, lane 0.64 × 100² / 8 = 800; a lane with IM 1.33 × 1,520 + 800.
TEST(TextbookChecks, HundredFootSpanLiveLoadMoments)
{
    const BeamLine span({100.0 * FtToM}, false);
    const auto model = LiveLoadModel::usCustomary();
    const auto mid = liveLoadEnvelope(span, 50.0 * FtToM, Effect::Moment, model).maxPositive;
    expectWithin(mid.truck / KipFtToKNm, 1520.0, "truck at midspan");
    expectWithin(mid.tandem / KipFtToKNm, 1200.0, "tandem at midspan");
    expectWithin(mid.lane / KipFtToKNm, 800.0, "lane at midspan");
    expectWithin(mid.withImpact(model.impactFactor) / KipFtToKNm, 2822.0, "LL+IM a lane");

    const auto under = liveLoadEnvelope(span, (50.0 - 2.33) * FtToM, Effect::Moment, model).maxPositive;
    expectWithin(under.truck / KipFtToKNm, 1524.0, "truck, middle axle 2.33 ft off midspan");
    expectWithin(under.truck, 2066.0, "the same in kN·m");
    EXPECT_LT(mid.truck, under.truck);
}

// w = 1.20 klf: wL²/8 = 1,500 kip-ft; Strength I at distribution 1.00:
// 1.25 × 1,500 + 1.75 × 2,822 = 6,813 kip-ft.
TEST(TextbookChecks, HundredFootSpanDeadLoadAndStrengthI)
{
    const BeamLine span({100.0 * FtToM}, false);
    const double w = 1.20 * KipToKN / FtToM;
    const double m = uniformLoadEffect(span, 50.0 * FtToM, w, Effect::Moment);
    expectWithin(m / KipFtToKNm, 1500.0, "wL²/8");
    const auto model = LiveLoadModel::usCustomary();
    const double ll = liveLoadEnvelope(span, 50.0 * FtToM, Effect::Moment, model).maxPositive.withImpact(0.33);
    expectWithin(strengthI(m, 0.0, ll) / KipFtToKNm, 6813.0, "Strength I");
}

// The 35.0 m girder line of the sample bridge: 0.550 m² girders 4.00 m
// apart under a 0.30 m deck with 75 mm of wearing surface: DC 13.0 + 28.3 =
// 41.3 kN/m, M_DC 6,320 kN·m; DW 6.60 kN/m, M_DW 1,010 kN·m.
GirderLineCase thirtyFiveMetreCase()
{
    GirderLineCase c;
    c.spanLengthsM = {35.0};
    c.girderPositionsM = {-4.0, 0.0, 4.0};
    c.girder = 1;
    c.deckLeftM = -6.0;
    c.deckRightM = 6.0;
    c.lanes = 3;
    c.slabThicknessM = 0.30;
    c.wearingThicknessM = 0.075;
    // Our default precast outline: an I 1.6 m deep of 0.550 m².
    c.concreteSection = polygonProperties({-0.355, 0.0, 0.355, 0.0, 0.355, 0.2, 0.1, 0.2, 0.1, 1.44, 0.5, 1.44, 0.5, 1.6,
                                           -0.5, 1.6, -0.5, 1.44, -0.1, 1.44, -0.1, 0.2, -0.355, 0.2});
    return c;
}

TEST(TextbookChecks, ThirtyFiveMetreSpanDeadLoads)
{
    const GirderLineCase c = thirtyFiveMetreCase();
    expectWithin(c.concreteSection.areaM2, 0.550, "the outline's area");
    const auto r = analyseGirderLine(c);
    expectWithin(r.tributaryWidthM, 4.00, "tributary width");
    expectWithin(r.dcKNPerM, 41.3, "DC");
    expectWithin(r.dwKNPerM, 6.60, "DW");
    const BeamLine line(c.spanLengthsM, false);
    expectWithin(uniformLoadEffect(line, 17.5, r.dcKNPerM, Effect::Moment), 6320.0, "M_DC");
    expectWithin(uniformLoadEffect(line, 17.5, r.dwKNPerM, Effect::Moment), 1010.0, "M_DW");
    EXPECT_TRUE(r.errors.empty());
    EXPECT_GT(r.strands, 1);
}

// The fewest strands: with each strand n/(n-1) times as strong, n-1 carry
// what n did and n-2 still fall short, so exactly n-1 are chosen.
TEST(TextbookChecks, TheFewestStrandsAreChosen)
{
    GirderLineCase c = thirtyFiveMetreCase();
    const int n = analyseGirderLine(c).strands;
    ASSERT_GT(n, 2);
    c.jackingMPa *= double(n) / double(n - 1);
    EXPECT_EQ(analyseGirderLine(c).strands, n - 1);
}

// Spacing 4.00 m (13.1 ft): shear 0.36 + S/25 = 0.885 one lane, 0.2 + S/12 -
// (S/35)² = 1.15 two; lever rule for an interior girder, one truck (wheels on
// the girder and 1.8 m off): 1.2 × 0.775 = 0.930; two trucks (wheels at
// -1.8, 0, 1.2 and 3.0 m): 1.0 × (0.275 + 0.5 + 0.35 + 0.125) = 1.25.
TEST(TextbookChecks, DistributionFactorsAtFourMetres)
{
    const double s = 4.0 / FtToM;
    expectWithin(shearFactorOneLane(s), 0.885, "shear, one lane");
    expectWithin(shearFactorTwoLanes(s), 1.15, "shear, two lanes");
    const std::vector<double> girders{-8.0, -4.0, 0.0, 4.0, 8.0};
    expectWithin(leverRule(girders, 2, -10.0, 10.0, 1), 0.930, "lever rule, one lane");
    int lanes = 0;
    expectWithin(leverRule(girders, 2, -10.0, 10.0, 2, &lanes), 1.25, "lever rule, two lanes");
    EXPECT_EQ(lanes, 2);

    // Five girders 4 m apart on a 35 m span are in the tables' range; three
    // are not (Nb < 4), nor an exterior girder: both take the lever rule.
    // Moment, L 35 m (114.8 ft), ts 0.30 m (11.81 in), Kg 0.4 m^4 (961,000
    // in^4): Kg / (12 L ts^3) = 0.4234; one lane 0.06 + 0.9745 × 0.5217 ×
    // 0.9176 = 0.526; two 0.075 + 1.2139 × 0.6480 × 0.9176 = 0.797.
    const double l = 35.0 / FtToM, ts = 0.30 / 0.0254, kg = 0.4 / std::pow(0.0254, 4);
    expectWithin(momentFactorOneLane(s, l, ts, kg), 0.526, "moment, one lane");
    expectWithin(momentFactorTwoLanes(s, l, ts, kg), 0.797, "moment, two lanes");
    const auto interior = distributionFactors(girders, 2, -10.0, 10.0, 35.0, 0.30, 0.4, 5);
    EXPECT_TRUE(interior.byTables);
    expectWithin(interior.moment, 0.797, "the larger governs");
    expectWithin(interior.shear, 1.15, "tables govern the interior girder's shear");
    const auto threeGirders = distributionFactors({-4.0, 0.0, 4.0}, 1, -6.0, 6.0, 35.0, 0.30, 0.4, 3);
    EXPECT_FALSE(threeGirders.byTables);
    expectWithin(threeGirders.shear, leverRule({-4.0, 0.0, 4.0}, 1, -6.0, 6.0, 3), "three girders: lever rule");
    EXPECT_FALSE(distributionFactors(girders, 0, -10.0, 10.0, 35.0, 0.30, 0.4, 5).byTables);
}

// 20 strands (2,800 mm², fpu 1,860 MPa), dp 1,750 mm, flange 4,000 mm, f'c
// 30 MPa (beta1 0.832): c 60.7 mm, fps 1,842 MPa, Mn 8,900 kN·m.
TEST(TextbookChecks, PrestressedFlexuralResistance)
{
    expectWithin(beta1(30.0), 0.832, "beta1");
    const auto f = prestressedFlexure(20 * 140e-6, 1860.0, 1.750, 4.000, 30.0);
    expectWithin(f.cM * 1000.0, 60.7, "c");
    expectWithin(f.fpsMPa, 1842.0, "fps");
    expectWithin(f.mnKNm, 8900.0, "Mn");
}

// Flanges 400 × 20 and 500 × 30, web 1,500 × 12, Fy 345 MPa, slab 4,000 ×
// 250 at 30 MPa: the plastic axis 139 mm below the slab top, Mp 15,300 kN·m.
TEST(TextbookChecks, SteelCompositePlasticMoment)
{
    const PlateGirder g{0.400, 0.020, 1.500, 0.012, 0.500, 0.030};
    const auto mp = compositePlasticMoment(g, 345.0, 4.000, 0.250, 30.0);
    expectWithin(mp.neutralAxisFromSlabTopM * 1000.0, 139.0, "plastic neutral axis");
    expectWithin(mp.mpKNm, 15300.0, "Mp");
    // D/tw = 125 > 1.40 sqrt(Ek/Fy) = 75.4: C = 1.57 / 125² × Ek/Fy = 0.291.
    expectWithin(steelWebShearResistanceKN(g, 345.0), 0.291 * 0.58 * 345.0 * 1.5 * 0.012 * 1000.0, "Vn");
}

// Two equal continuous spans: a unit load mid-span gives -3PL/32 over the
// pier, and a uniform load -wL²/8 there.
TEST(TextbookChecks, ContinuousBeamSupportMoments)
{
    const BeamLine line({20.0, 20.0}, true);
    expectWithin(line.momentInfluence(20.0, 10.0), -3.0 * 20.0 / 32.0, "pier moment, point load");
    expectWithin(uniformLoadEffect(line, 20.0, 10.0, Effect::Moment), -10.0 * 400.0 / 8.0, "pier moment, uniform");
    const auto model = LiveLoadModel::metric();
    const auto pier = liveLoadEnvelope(line, 20.0, Effect::Moment, model);
    EXPECT_LT(pier.maxNegative.twoTrucks, 0.0) << "two trucks count over the pier";
    EXPECT_LT(pier.maxNegative.withImpact(model.impactFactor), 0.0);
}

// HL-93 shear on simple spans, metric set (kN, m): an axle on the section
// takes the whole unit jump there, the ordinate 1 - x/L just right of it for
// the most positive shear, -x/L just left for the most negative. Truck 145
// and 145 kN 4.3 m apart with 35 kN 4.3 m ahead (it counts only when on the
// span); tandem 2 × 110 kN 1.2 m apart; lane 9.3 kN/m on the positive part,
// 9.3 × ½ × (1 - x/L) × (L - x); LL+IM 1.33 × max(truck, tandem) + lane.
struct SimpleSpanShear {
    double spanM, xM;
    double truck, tandem, lane, llim;
    const char* what;
};

TEST(TextbookChecks, SimpleSpanShearTakesTheWholeJumpAtTheSection)
{
    const SimpleSpanShear cases[] = {
        // L 10, support: 145 × 1 + 145 × (1 - 4.3/10) + 35 × (1 - 8.6/10)
        // = 145 + 82.65 + 4.90 = 232.55; tandem 110 + 110 × 0.88 = 206.80;
        // lane 9.3 × 10/2 = 46.50; 1.33 × 232.55 + 46.50 = 355.79.
        {10.0, 0.0, 232.55, 206.80, 46.50, 355.79, "10 m span, at the support (truck)"},
        // L 10, x 2.5: 145 × 0.75 + 145 × (1 - 6.8/10) = 108.75 + 46.40 =
        // 155.15 (the 35 kN axle off the span); tandem 110 × 0.75 + 110 ×
        // 0.63 = 151.80; lane 9.3 × ½ × 0.75 × 7.5 = 26.16; 1.33 × 155.15 +
        // 26.16 = 232.51.
        {10.0, 2.5, 155.15, 151.80, 26.16, 232.51, "10 m span, quarter point (truck)"},
        // L 6, support: truck 145 + 145 × (1 - 4.3/6) = 186.08; tandem 110 +
        // 110 × 0.8 = 198.00; lane 9.3 × 3 = 27.90; 1.33 × 198 + 27.9 = 291.24.
        {6.0, 0.0, 186.08, 198.00, 27.90, 291.24, "6 m span, at the support (tandem)"},
        // L 6, x 1.5: truck 145 × 0.75 + 145 × (1 - 5.8/6) = 113.58; tandem
        // 110 × 0.75 + 110 × (1 - 2.7/6) = 82.5 + 60.5 = 143.00; lane 9.3 ×
        // ½ × 0.75 × 4.5 = 15.69; 1.33 × 143 + 15.69 = 205.88.
        {6.0, 1.5, 113.58, 143.00, 15.69, 205.88, "6 m span, quarter point (tandem)"},
    };
    const auto model = LiveLoadModel::metric();
    for (const auto& c : cases) {
        const BeamLine span({c.spanM}, false);
        const auto pos = liveLoadEnvelope(span, c.xM, Effect::Shear, model).maxPositive;
        SCOPED_TRACE(c.what);
        expectWithin(pos.truck, c.truck, "truck");
        expectWithin(pos.tandem, c.tandem, "tandem");
        expectWithin(pos.lane, c.lane, "lane");
        expectWithin(pos.withImpact(model.impactFactor), c.llim, "LL+IM");
        // The far support mirrors the near one: the most negative shear there
        // takes the left side of the jump.
        if (c.xM == 0.0) {
            const auto far = liveLoadEnvelope(span, c.spanM, Effect::Shear, model).maxNegative;
            expectWithin(far.withImpact(model.impactFactor), -c.llim, "LL+IM at the far support");
        }
    }

    // L 10, x 2.5, most negative: the axle just left of the section, -0.25.
    // Truck -145 × 0.25 = -36.25 (the others off the span); tandem -110 ×
    // 0.25 - 110 × 0.13 = -41.80; lane -9.3 × ½ × 0.25 × 2.5 = -2.906;
    // 1.33 × -41.80 - 2.906 = -58.50.
    const auto neg = liveLoadEnvelope(BeamLine({10.0}, false), 2.5, Effect::Shear, model).maxNegative;
    expectWithin(neg.truck, -36.25, "truck, most negative");
    expectWithin(neg.tandem, -41.80, "tandem, most negative");
    expectWithin(neg.lane, -2.906, "lane, most negative");
    expectWithin(neg.withImpact(model.impactFactor), -58.50, "LL+IM, most negative");

    // 100 ft span in kips, support: 32 + 32 × 0.86 + 8 × 0.72 = 65.28 kip;
    // lane 0.64 × 50 = 32.0 kip; 1.33 × 65.28 + 32.0 = 118.8 kip.
    const auto us = LiveLoadModel::usCustomary();
    const auto hundred = liveLoadEnvelope(BeamLine({100.0 * FtToM}, false), 0.0, Effect::Shear, us).maxPositive;
    expectWithin(hundred.truck / KipToKN, 65.28, "100 ft span, truck");
    expectWithin(hundred.lane / KipToKN, 32.0, "100 ft span, lane");
    expectWithin(hundred.withImpact(us.impactFactor) / KipToKN, 118.8, "100 ft span, LL+IM");
}

// A uniform load's shear takes the jump at the section whole too: w = 10
// kN/m on 10 m gives w (L/2 - x): 50 kN at the support, 25 at the quarter
// point, -50 at the far support.
TEST(TextbookChecks, UniformLoadShearTakesTheWholeJump)
{
    const BeamLine span({10.0}, false);
    expectWithin(uniformLoadEffect(span, 0.0, 10.0, Effect::Shear), 50.0, "at the support");
    expectWithin(uniformLoadEffect(span, 2.5, 10.0, Effect::Shear), 25.0, "quarter point");
    expectWithin(uniformLoadEffect(span, 2.52, 10.0, Effect::Shear), 24.8, "off the sampling grid");
    expectWithin(uniformLoadEffect(span, 10.0, 10.0, Effect::Shear), -50.0, "far support");
}

// Two continuous spans of 20 m, constant EI, metric HL-93 (kN, m). A unit
// load u from the outer support of either span gives over the pier
// M_B = -u (L² - u²) / (4 L²) = -u (400 - u²) / 1600 (three-moment equation).
TEST(TextbookChecks, TwoSpanContinuousPierMomentAndShear)
{
    const BeamLine line({20.0, 20.0}, true);
    const auto model = LiveLoadModel::metric();

    // Lane over both spans: 2 ∫ M_B du = -2 L² / 16 = -L²/8; 9.3 × 400 / 8 = -465.0 kN·m.
    const auto pier = liveLoadEnvelope(line, 20.0 - 1e-6, Effect::Moment, model).maxNegative;
    expectWithin(pier.lane, -465.0, "lane, pier moment");

    // 90 % of two trucks 15 m apart (rear axle of one to the front of the
    // other) and of the lane. Axles from the left end: 35 at 2.5, 145 at 6.8
    // and 11.1; 35 at 26.1, 145 at 30.4 and 34.7 (u = 13.9, 9.6, 5.3 from the
    // far end). Ordinates: 2.5 × 393.75 / 1600 = 0.6152; 6.8 × 353.76 / 1600
    // = 1.5035; 11.1 × 276.79 / 1600 = 1.9202; 13.9 × 206.79 / 1600 = 1.7965;
    // 9.6 × 307.84 / 1600 = 1.8470; 5.3 × 371.91 / 1600 = 1.2320. Trucks:
    // 35 × 2.4117 + 145 × 6.5027 = 84.41 + 942.89 = 1,027.3; 0.9 × (1.33 ×
    // 1,027.3 + 465.0) = 0.9 × 1,831.3 = 1,648.2 kN·m hogging.
    expectWithin(pier.twoTrucks, -1648.2, "90 % of two trucks and the lane");
    // One truck (about -571.6 kN·m) with IM and the lane makes -1,225: the two trucks govern.
    expectWithin(pier.withImpact(model.impactFactor), -1648.2, "two trucks govern");

    // Shear just left of the pier: V = -u/L + M_B/L in the near span, M_B/L
    // in the far one. Rear axle on the pier (-1.000), 145 at u 15.7: -0.785
    // - 15.7 × 153.51 / 32000 = -0.8603; 35 at u 11.4: -0.57 - 11.4 × 270.04
    // / 32000 = -0.6662. Truck -145 × 1.8603 - 35 × 0.6662 = -293.06 kN.
    // Lane: -(L/2 + L/16 + L/16) × 9.3 = -12.5 × 9.3 = -116.25 kN.
    // LL+IM 1.33 × -293.06 - 116.25 = -506.02 kN.
    const auto left = liveLoadEnvelope(line, 20.0 - 1e-6, Effect::Shear, model).maxNegative;
    expectWithin(left.truck, -293.06, "truck, just left of the pier");
    expectWithin(left.lane, -116.25, "lane, just left of the pier");
    expectWithin(left.withImpact(model.impactFactor), -506.02, "LL+IM, just left of the pier");
    // Just right of it the same by symmetry, with the axle on the right side of the jump.
    const auto right = liveLoadEnvelope(line, 20.0, Effect::Shear, model).maxPositive;
    expectWithin(right.truck, 293.06, "truck, just right of the pier");
    expectWithin(right.withImpact(model.impactFactor), 506.02, "LL+IM, just right of the pier");

    // The pier's reaction under a uniform 10 kN/m: 5wL/8 from each side,
    // 10 wL/8 = 1.25 × 10 × 20 = 250 kN.
    const double vLeft = uniformLoadEffect(line, 20.0 - 1e-6, 10.0, Effect::Shear);
    const double vRight = uniformLoadEffect(line, 20.0, 10.0, Effect::Shear);
    expectWithin(vLeft, -125.0, "uniform, just left of the pier");
    expectWithin(vRight - vLeft, 250.0, "uniform, the pier's reaction");
}

// A span that fails says which check governs, by how much and where; the
// shear of a prestressed girder also says the input gives no stirrups. The
// 35 m line's shear near its support: Vu over 0.9 Vn with minimum stirrups
// only is well over 1 (its Vn is the report's).
TEST(TextbookChecks, AFailingSpanSaysWhatGoverns)
{
    const auto real = analyseGirderLine(thirtyFiveMetreCase());
    const Ratio* largest = nullptr;
    for (const auto& r : real.ratios)
        if (!largest || r.ratio > largest->ratio)
            largest = &r;
    ASSERT_TRUE(largest);
    ASSERT_EQ(largest->what, "Strength I shear");
    ASSERT_GT(largest->ratio, 1.0);
    char expected[128];
    std::snprintf(expected, sizeof expected, "Strength I shear governs: %.2f at %.2f m from the span's start, more than 1",
                  largest->ratio, largest->positionM);
    const std::string note = governingNote(real, GirderKind::Prestressed, 0);
    EXPECT_EQ(note.rfind(expected, 0), 0u) << note;
    EXPECT_NE(note.find("no stirrups"), std::string::npos) << note;

    // Spans apart; flexure governing says nothing of stirrups; a passing span
    // and one without ratios say nothing; a steel girder's shear has no note on stirrups.
    GirderLineResult made;
    made.ratios = {{5, 2, 1, 1.20, 17.5, 1, "Strength I flexure"}, {4, 2, 0, 0.90, 3.5, 1, "Strength I shear"},
                   {4, 2, 0, 0.99, 3.5, 0, "Strength I shear"}, {4, 2, 0, 1.50, 2.0, 2, "Strength I shear"}};
    struct Case {
        GirderKind kind;
        int span;
        const char* note;
    } cases[] = {
        {GirderKind::Prestressed, 1,
         "Strength I flexure governs: 1.20 at 17.50 m from the span's start, more than 1, so the girder does not "
         "satisfy it."},
        {GirderKind::Prestressed, 0, ""},
        {GirderKind::Prestressed, 3, ""},
        {GirderKind::Steel, 2,
         "Strength I shear governs: 1.50 at 2.00 m from the span's start, more than 1, so the girder does not satisfy "
         "it."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(governingNote(made, c.kind, c.span), c.note) << "span " << c.span;
}

} // namespace girderline_textbook_test
