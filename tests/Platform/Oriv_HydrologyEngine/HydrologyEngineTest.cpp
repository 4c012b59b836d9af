#include <Oriv_HydrologyEngine/BioretentionSizing.h>
#include <Oriv_HydrologyEngine/HydrologyFormulas.h>
#include <Oriv_HydrologyEngine/HydrologyMethodFactory.h>
#include <Oriv_HydrologyEngine/HydrologyMethods.h>
#include <Oriv_HydrologyEngine/ModifiedRationalMethodCalculator.h>

#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace kvon::ModelCore::ModelWater;

namespace {

// i = 73.0 / (10.5 + t)^0.84 in/h, the built-in 10-year curve.
double tenYearCurve(double, double durationMin)
{
    return 73.0 / std::pow(10.5 + durationMin, 0.84);
}

constexpr double kSiteAcres = 40469.0 / 4046.8564224; // 10.0 ac

} // namespace

// A 10-acre site, C 0.2 / 30 min before, 0.7 / 5 min after: i(30) = 3.26 in/h,
// Qpre = 0.2 · 1.008 · 3.26 · 10 = 6.57 ft³/s; post peak 0.7 · 1.008 · 7.30 · 10 = 51.5 ft³/s
// (1.459 m³/s, as C i A / 360 gives in m³/s from 185.5 mm/h and 4.047 ha);
// critical duration 74 min (i 1.76, Qp 12.4), V = 60 · (12.4 · 74 − 6.57 · 79/2) = 39,470 ft³.
TEST(ModifiedRationalMethod, HandWorkedSite)
{
    const double qpre = 0.2 * 1.008 * tenYearCurve(10, 30) * kSiteAcres;
    EXPECT_NEAR(qpre, 6.57, 0.01);
    ModifiedRationalMethodCalculator calculator(10, kSiteAcres, 0.7, qpre, 5, 0.0, tenYearCurve);
    double storage = -1;
    ASSERT_TRUE(calculator.calculate(storage));
    EXPECT_NEAR(calculator.postDevelopmentPeakFlowCfs(), 51.5, 0.1);
    EXPECT_NEAR(calculator.postDevelopmentPeakFlowCfs() * 0.3048 * 0.3048 * 0.3048,
                0.7 * (7.302 * 25.4) * (kSiteAcres * 0.40468564224) / 360.0, 0.001);
    EXPECT_EQ(calculator.criticalDurationMin(), 74);
    EXPECT_NEAR(storage, 39470, 100);
    const struct {
        double durationMin, volumeCft;
    } neighbours[] = {{30, 34490}, {120, 37320}};
    for (const auto& n : neighbours) {
        const double v = ModifiedRationalMethodCalculator::storageForDurationCft(
            0.7, tenYearCurve(10, n.durationMin), kSiteAcres, qpre, n.durationMin, 5);
        EXPECT_NEAR(v, n.volumeCft, 150) << n.durationMin;
        EXPECT_LT(v, storage);
    }
}

TEST(ModifiedRationalMethod, ReleaseAboveInflowNeedsNoStorage)
{
    ModifiedRationalMethodCalculator calculator(10, kSiteAcres, 0.2, 500.0, 10, 0.0, tenYearCurve);
    double storage = -1;
    ASSERT_TRUE(calculator.calculate(storage));
    EXPECT_EQ(storage, 0.0);
    EXPECT_EQ(calculator.criticalDurationMin(), 10); // the first of the (all negative) largest
}

// A curve that gives nothing somewhere in the search fails it: no storage is
// reported as zero storage.
TEST(ModifiedRationalMethod, MissingIntensityFails)
{
    const struct {
        const char* name;
        ModifiedRationalMethodCalculator::IntensityFunction curve;
        int tocMin;
    } cases[] = {
        {"zero everywhere", [](double, double) { return 0.0; }, 5},
        {"zero after two hours", [](double a, double t) { return t > 120 ? 0.0 : tenYearCurve(a, t); }, 5},
        {"negative", [](double, double) { return -1.0; }, 5},
        {"no curve", nullptr, 5},
        {"no time of concentration", tenYearCurve, 0},
    };
    for (const auto& c : cases) {
        oriv::test::LogCapture log(kvon::Log::Error);
        ModifiedRationalMethodCalculator calculator(10, kSiteAcres, 0.7, 6.52, c.tocMin, 0.0, c.curve);
        double storage = -1;
        EXPECT_FALSE(calculator.calculate(storage)) << c.name;
        EXPECT_EQ(storage, 0.0) << c.name;
        EXPECT_EQ(calculator.postDevelopmentPeakFlowCfs(), 0.0) << c.name;
        EXPECT_EQ(log.count(), 1u) << c.name;
    }
}

// 12.0 ha = 29.65 ac, C 0.3, i(20 min) = 4.14 in/h: Q = 0.3 · 1.008 · 4.14 · 29.65 = 37.1 ft³/s.
TEST(HydrologyFormulas, RationalPeakFlow)
{
    const double acres = 120000.0 / 4046.8564224;
    EXPECT_NEAR(tenYearCurve(10, 20), 4.14, 0.005);
    EXPECT_NEAR(rationalPeakFlowCfs(0.3, tenYearCurve(10, 20), acres), 37.1, 0.05);
}

// TR-55 chapter 2, P = 101.6 mm (4 in).
TEST(HydrologyFormulas, NrcsRunoffDepth)
{
    EXPECT_NEAR(potentialMaximumRetentionMm(72), 98.8, 0.05);
    const struct {
        double rainfallMm, curveNumber, runoffMm;
    } cases[] = {
        {101.6, 72, 37.1}, // 1.46 in
        {101.6, 81, 53.9},
        {101.6, 100, 101.6}, // impervious: all of it runs off
        {15, 72, 0.0},       // below the initial abstraction 19.8 mm
        {101.6, 0, 0.0},
        {101.6, 101, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(nrcsRunoffDepthMm(c.rainfallMm, c.curveNumber), c.runoffMm, 0.05)
            << c.rainfallMm << " mm, CN " << c.curveNumber;
}

TEST(HydrologyFormulas, CompositeCurveNumber)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, double>> pieces;
        double whole;
        int expected;
    } cases[] = {
        {"two pieces", {{60, 40}, {80, 60}}, 100, 72},
        {"half covered, rest at 74: 74.5 rounds up", {{75, 50}}, 100, 75},
        {"nothing covered", {}, 100, 74},
        {"overlaps cover more than the whole: no default share", {{70, 60}, {90, 60}}, 100, 96},
        {"four pieces of a 12-ha watershed", {{75, 3}, {83, 3}, {55, 3}, {70, 3}}, 12, 71},
        {"no area", {{75, 50}}, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compositeCurveNumber(c.pieces, c.whole), c.expected) << c.name;
}

TEST(HydrologyMethods, FactoryKindsAndParameters)
{
    EXPECT_EQ(HydrologyMethodFactory::createHydrologyMethod(3), nullptr);
    EXPECT_EQ(HydrologyMethodFactory::createHydrologyMethod(-1), nullptr);
    for (int type : {0, 1, 2})
        EXPECT_EQ(HydrologyMethodFactory::createHydrologyMethod(type)->getMethodType(), type);

    const HydrologyParameters rational = {
        {L"RunoffCoefficient", kvon::Dom(0.3)}, {L"TimeOfConcentration", kvon::Dom(20)}, {L"ReturnPeriod", kvon::Dom(10)}};
    const auto method = HydrologyMethodFactory::createHydrologyMethod(1, rational);
    ASSERT_TRUE(method);
    EXPECT_EQ(method->getMethodName(), L"Rational method");
    EXPECT_EQ(method->getParameters().at(L"TimeOfConcentration").asDouble(), 20.0);
    // A copy through the parameters gives the same method.
    const auto copy = HydrologyMethodFactory::createHydrologyMethod(1, method->getParameters());
    ASSERT_TRUE(copy);
    EXPECT_NEAR(std::static_pointer_cast<RationalHydrologyMethod>(copy)->peakFlowCfs(4.14, 29.65), 37.1, 0.05);

    const struct {
        const char* name;
        int type;
        HydrologyParameters parameters;
    } refused[] = {
        {"rational without a return period", 1, {{L"RunoffCoefficient", kvon::Dom(0.3)}, {L"TimeOfConcentration", kvon::Dom(20)}}},
        {"rational C above 1", 1, {{L"RunoffCoefficient", kvon::Dom(1.5)}, {L"TimeOfConcentration", kvon::Dom(20)}, {L"ReturnPeriod", kvon::Dom(10)}}},
        {"rational text", 1, {{L"RunoffCoefficient", kvon::Dom("0.3")}, {L"TimeOfConcentration", kvon::Dom(20)}, {L"ReturnPeriod", kvon::Dom(10)}}},
        {"curve number negative depth", 2, {{L"RainfallDepth", kvon::Dom(-1.0)}}},
        {"curve number no depth", 2, {}},
    };
    for (const auto& r : refused)
        EXPECT_EQ(HydrologyMethodFactory::createHydrologyMethod(r.type, r.parameters), nullptr) << r.name;

    // A refused set leaves the method as it was.
    CurveNumberHydrologyMethod nrcs;
    ASSERT_TRUE(nrcs.setParameters({{L"RainfallDepth", kvon::Dom(101.6)}}));
    EXPECT_FALSE(nrcs.setParameters({{L"RainfallDepth", kvon::Dom(std::nan(""))}}));
    EXPECT_NEAR(nrcs.runoffDepthMm(81), 53.9, 0.05);
    EXPECT_EQ(CurveNumberHydrologyMethod().runoffDepthMm(81), 0.0);

    // User defined keeps whatever it is given.
    const auto user = HydrologyMethodFactory::createHydrologyMethod(0, {{L"Peak", kvon::Dom("see report")}});
    ASSERT_TRUE(user);
    EXPECT_EQ(user->getParameters().at(L"Peak").asString(), "see report");
}

// Defaults: storm 38.1 mm, C 0.9, ponding 0.1524 m, filter 0.6096 m at 0.25, gravel 0.6096 m at 0.4.
TEST(BioretentionSizing, DefaultLayers)
{
    const BioretentionLayers layers{0.1524, 0.6096, 0.25, 0.6096, 0.4};
    const struct {
        double siteM2, volumeM3, areaM2;
    } cases[] = {{1000, 34.29, 62.5}, {4046.8564224, 138.8, 252.9}}; // 1 ac: 4,900 ft³, 2,720 ft²
    for (const auto& c : cases) {
        const double volume = waterQualityVolumeM3(c.siteM2, 38.1, 0.9);
        EXPECT_NEAR(volume, c.volumeM3, 0.05) << c.siteM2;
        const auto area = bioretentionAreaRequiredM2(volume, layers);
        ASSERT_TRUE(area.has_value());
        EXPECT_NEAR(*area, c.areaM2, 0.1) << c.siteM2;
    }
    EXPECT_FALSE(bioretentionAreaRequiredM2(34.29, BioretentionLayers{}).has_value());
    EXPECT_FALSE(bioretentionAreaRequiredM2(34.29, BioretentionLayers{-0.1, 0, 0, 0, 0}).has_value());
}
