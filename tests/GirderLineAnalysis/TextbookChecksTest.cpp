// Hand-worked cases of the girder-line analysis, each to 0.5 %.

#include <GirderLineAnalysis/Distribution.h>
#include <GirderLineAnalysis/GirderDesign.h>
#include <GirderLineAnalysis/LiveLoad.h>
#include <GirderLineAnalysis/Resistance.h>

#include <gtest/gtest.h>

#include <cmath>

namespace girderline_textbook_test {

using namespace kvon::GirderLine;

constexpr double KipFtToKNm = 1.3558179483;
constexpr double FtToM = 0.3048;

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
    const double w = 1.20 * 4.4482216152605 / FtToM;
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

} // namespace girderline_textbook_test
