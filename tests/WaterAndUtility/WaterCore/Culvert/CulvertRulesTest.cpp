// The culvert rule read from the shipped cross-drainage standards, style
// strings, display names, the irregular-section normal depth and the checks
// of an analysed culvert against the rule.

#include <WaterAndUtility/WaterCore/Culvert/AdditionalCulvertAnalysisUtils.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertDataUtils.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertOpsUtils.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertRuleInfo.h>

#include <Oriv_FlowSolver/CulvertAnalysisUtils.h>
#include <Oriv_FlowSolver/CulvertHydrologyData.h>
#include <Oriv_FlowSolver/CulvertModelData.h>

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace kvon;
using namespace kvon::WaterCore;
using namespace solvane;
namespace Ops = kvon::WaterModelAPI::DrainageDesignUtils::CulvertOpsUtils;

// Exercises the culvert design rules and the lookups and calculations around them against the
// resource folder the build defines as ORIV_SHIPPED_RESOURCES. A CulvertRuleInfo is named after a
// standard and holds defaults until LoadClp fills it; its length and velocity limits are then in
// metres whichever standard was read. CulvertDataUtils turns family ids into style strings and
// back, and the fixture loads the entrance types before its depth, name and analysis tests run.
// The last test joins the two sides: a culvert in feet is analysed first and then validated
// against a rule held in metres.
const std::wstring kResources = QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();

TEST(CulvertRuleInfoTest, ReadsTheShippedStandardsInMetres)
{
    CulvertRuleInfo metric(L"CrossDrainage_Metric", kResources);
    ASSERT_TRUE(metric.LoadClp());
    EXPECT_TRUE(metric.autoInsert);
    EXPECT_TRUE(metric.autoUpdate);
    EXPECT_DOUBLE_EQ(metric.freeboard, 0.3);
    EXPECT_DOUBLE_EQ(metric.minCover, 0.3);
    EXPECT_DOUBLE_EQ(metric.maxCover, 10.0);
    EXPECT_DOUBLE_EQ(metric.maxVelocity, 4.5);
    EXPECT_DOUBLE_EQ(metric.watershedTolerance, 3.0);
    EXPECT_EQ(metric.getFamilyId(), L"f0b4b0b2-325a-42fc-8aa2-9279841375ae");
    EXPECT_EQ(metric.configValue1, CulvertShapeCircular);
    EXPECT_EQ(metric.configValue5, 900);
    EXPECT_DOUBLE_EQ(metric.configReal, 1.0);
    EXPECT_FALSE(metric.imperialSet);
    EXPECT_EQ(metric.getCulvertManualStyle(),
              L"Culvert/Parts/DrainageStructure/Culvert/f0b4b0b2-325a-42fc-8aa2-9279841375ae.PraxItem");
    double n = 0, lo = 0, hi = 0;
    // The coefficient and its range come back through the three output arguments, so the return
    // value has to be checked before they are used.
    ASSERT_TRUE(metric.getMCoefForCulvertType(CulvertMaterialConcreteBox, n, lo, hi));
    EXPECT_EQ(std::vector<double>({n, lo, hi}), std::vector<double>({0.012, 0.011, 0.013}));
    ASSERT_TRUE(metric.getMCoefForCulvertType(CulvertType_CorrugatedMetal, n, lo, hi));
    EXPECT_DOUBLE_EQ(n, 0.024);
    EXPECT_FALSE(metric.getMCoefForCulvertType(CulvertMaterialPlastic, n, lo, hi)); // category 0 has none

    CulvertRuleInfo imperial(L"CrossDrainage_Imperial", kResources);
    ASSERT_TRUE(imperial.LoadClp());
    // The imperial standard's limits are converted while loading: 1 ft of freeboard becomes 0.3048
    // m and 15 ft/s becomes 4.572 m/s. The configValue and configReal fields checked below are not
    // converted and keep the standard's own unit, which imperialSet tells the reader.
    EXPECT_DOUBLE_EQ(imperial.freeboard, 0.3048);
    EXPECT_DOUBLE_EQ(imperial.maxVelocity, 15 * 0.3048);
    EXPECT_EQ(imperial.configValue5, 36);
    EXPECT_DOUBLE_EQ(imperial.configReal, 35.0); // ft³/s: placement converts it
    EXPECT_TRUE(imperial.imperialSet);
}

TEST(CulvertRuleInfoTest, FailedLoadsAndFiltersKeepWhatTheyShould)
{
    CulvertRuleInfo missing(L"NoSuchStandard", kResources);
    double n = 0, lo = 0, hi = 0;
    // Asked before any load, the rule has no coefficients to give and answers false.
    EXPECT_FALSE(missing.getMCoefForCulvertType(CulvertMaterialConcretePipe, n, lo, hi));
    EXPECT_FALSE(missing.LoadClp());
    // A failed load leaves the defaults standing, so the rule still holds usable limits such as
    // 3.0 m/s.
    EXPECT_DOUBLE_EQ(missing.maxVelocity, 3.0);
    EXPECT_EQ(missing.configValue3, 3);

    CulvertRuleInfo rule(L"CrossDrainage_Metric", kResources);
    // A style string without a family id sets the name filter to the text after "Culvert/". One
    // that carries an id sets familyId instead, with the braces stripped, and leaves the earlier
    // name filter in place.
    rule.setCulvertConfigFilter(L"Culvert/Concrete Pipe Culvert");
    EXPECT_EQ(rule.configNameFilter, L"Concrete Pipe Culvert");
    rule.setCulvertConfigFilter(L"Culvert/Parts/x/{0e5cd645-c1a5-57af-b444-588cbc8db875}.PraxItem");
    EXPECT_EQ(rule.familyId, L"0e5cd645-c1a5-57af-b444-588cbc8db875");
    EXPECT_EQ(rule.configNameFilter, L"Concrete Pipe Culvert");
    // An empty id is ignored and does not clear the family chosen before.
    rule.setCulvertConfigFilterByFamilyId(L"");
    EXPECT_EQ(rule.familyId, L"0e5cd645-c1a5-57af-b444-588cbc8db875");
    // A value filter of 0 is no filter; the unknown family falls back to the style.
    rule.setCulvertConfigFilter(0, CulvertShapeCircular);
    EXPECT_TRUE(rule.familyId.empty());
    EXPECT_TRUE(rule.LoadClp());
    EXPECT_EQ(rule.getFamilyId(), L"f0b4b0b2-325a-42fc-8aa2-9279841375ae");
}

TEST(CulvertDataUtilsTest, StyleStringsCarryTheFamilyId)
{
    EXPECT_EQ(CulvertDataUtils::GetContentBasedCulvertStyleStr(L"abc"),
              L"Culvert/Parts/DrainageStructure/Culvert/abc.PraxItem");
    // An empty id gives an empty string, not a path with a blank file name.
    EXPECT_EQ(CulvertDataUtils::GetContentBasedCulvertStyleStr(L""), L"");
    const std::wstring guid = L"0e5cd645-c1a5-57af-b444-588cbc8db875";
    EXPECT_EQ(CulvertDataUtils::ParseFamilyIdFromStyleString(CulvertDataUtils::GetContentBasedCulvertStyleStr(guid)),
              guid);
    EXPECT_FALSE(CulvertDataUtils::IsContentBasedStyleString(L"Culvert/Concrete Pipe Culvert"));
    // A style that carries no id resolves to a default family, the same one the metric standard
    // gives above.
    EXPECT_EQ(CulvertDataUtils::ParseFamilyIdFromStyleString(L"Culvert/Concrete Pipe Culvert"),
              L"f0b4b0b2-325a-42fc-8aa2-9279841375ae");
}

class CulvertAnalysisNamesTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the fixture; the call needs no instance, so one load
    // serves each test here.
    static void SetUpTestSuite() { ASSERT_TRUE(CulvertAnalysisUtils::LoadEntranceTypes(kResources)); }
};

TEST_F(CulvertAnalysisNamesTest, NormalDepthOfAnIrregularSection)
{
    using Point = AdditionalCulvertAnalysisUtils::SectionPoint;
    // Each point is offset, elevation and roughness. The channel has a 3 m bed, is 3 m deep and
    // has banks of 2 across to 1 up.
    std::vector<Point> trapezoid{{0, 103, 0.035}, {6, 100, 0.035}, {9, 100, 0.035}, {15, 103, 0.035}};
    double depth = -1;
    ASSERT_TRUE(AdditionalCulvertAnalysisUtils::calcNormalDepthAtIrregularSection(trapezoid, 10.0, 0.002, true, depth));
    // By Manning's equation in SI units, a depth of 1.44 m gives an area of 8.47 m², a wetted
    // perimeter of 9.44 m and a flow of about 10 m³/s. The tolerance is 1 % of the depth.
    EXPECT_NEAR(depth, 1.44, 0.0144);
    double kept = -1;
    // Filled to the brim at 3 m the section carries about 48 m³/s, so 50 has no normal depth
    // inside it. The call fails and leaves the output alone.
    EXPECT_FALSE(AdditionalCulvertAnalysisUtils::calcNormalDepthAtIrregularSection(trapezoid, 50.0, 0.002, true, kept));
    EXPECT_EQ(kept, -1);

    // The same channel drawn with 20 and with 21 points.
    std::vector<Point> twenty{{0, 103, 0.035}};
    // Splits the flat bed without changing the shape: 17 points from x = 6 to about 8.82, which
    // with the first point and the two below make 20.
    for (int i = 0; i < 17; ++i)
        twenty.push_back({6 + 3.0 * i / 17, 100, 0.035});
    twenty.push_back({9, 100, 0.035});
    twenty.push_back({15, 103, 0.035});
    ASSERT_EQ(twenty.size(), 20u);
    ASSERT_TRUE(AdditionalCulvertAnalysisUtils::calcNormalDepthAtIrregularSection(twenty, 10.0, 0.002, true, depth));
    EXPECT_NEAR(depth, 1.44, 0.0144);
    // The extra point lies on the left bank's straight line, so the geometry is unchanged and the
    // count of 21 alone makes the call fail.
    twenty.insert(twenty.begin() + 1, Point{3, 101.5, 0.035});
    EXPECT_FALSE(AdditionalCulvertAnalysisUtils::calcNormalDepthAtIrregularSection(twenty, 10.0, 0.002, true, kept));
    EXPECT_FALSE(AdditionalCulvertAnalysisUtils::calcNormalDepthAtIrregularSection({}, 10.0, 0.002, true, kept));
}

TEST_F(CulvertAnalysisNamesTest, DisplayNamesAndTheirReverseLookups)
{
    AdditionalCulvertAnalysisUtils names;
    // Even None or a number cast to the enum yields a readable name, so a caller never has to
    // handle an empty text in these cases.
    EXPECT_EQ(names.getDisplayShapeName(CulvertShapeNone, false), L"Circular Concrete");
    EXPECT_EQ(names.getDisplayTailwaterName(static_cast<CulvertTailwaterType>(42), false), L"(dc+D)/2");
    EXPECT_EQ(names.getDisplayEntranceName(static_cast<CulvertEntranceType>(7), false), L"Square Edge With Headwall");
    EXPECT_EQ(names.getTailwaterEnumByDisplayName(L"Crown"), CulvertTailwaterCrown);

    names.setTranslatedDisplayMaterialName(CulvertMaterialConcreteBox, L"Betonrahmen");
    EXPECT_EQ(names.getDisplayMaterialName(CulvertMaterialConcreteBox, true), L"Betonrahmen");
    EXPECT_EQ(names.getDisplayMaterialName(CulvertMaterialConcreteBox, false), L"Concrete Box");
    // Once a translation is set, the reverse lookup goes by the translated text. The built-in name
    // stops matching and gives None.
    EXPECT_EQ(names.getMaterialEnumByDisplayName(L"Betonrahmen", CulvertShapeNone), CulvertMaterialConcreteBox);
    EXPECT_EQ(names.getMaterialEnumByDisplayName(L"Concrete Box", CulvertShapeNone), CulvertMaterialNone);
    AdditionalCulvertAnalysisUtils copy = names;
    EXPECT_EQ(copy.getDisplayMaterialName(CulvertMaterialConcreteBox, true), L"Betonrahmen");

    const std::wstring metalHeadwall = names.getDisplayEntranceName(CulvertEntranceMetalHeadwall, false);
    EXPECT_EQ(names.getEntranceEnumByDisplayName(metalHeadwall, CulvertMaterialNone), CulvertEntranceMetalHeadwall);
    EXPECT_EQ(names.getEntranceEnumByDisplayName(metalHeadwall, CulvertMaterialMetalPipe), CulvertEntranceMetalHeadwall);
    // Not a concrete entrance, and the only match: its value all the same.
    EXPECT_EQ(names.getEntranceEnumByDisplayName(metalHeadwall, CulvertMaterialConcretePipe), CulvertEntranceMetalHeadwall);
    EXPECT_EQ(names.getEntranceEnumByDisplayName(L"no such", CulvertMaterialNone), CulvertEntranceNone);
}

TEST_F(CulvertAnalysisNamesTest, AnalysedCulvertIsCheckedAgainstTheRuleInItsUnit)
{
    auto model = std::make_shared<CulvertModelData>();
    model->Rise = 3.0;
    model->Length = 100.0;
    model->InletInvert = 101.0;
    model->OutletInvert = 100.0;
    model->ManningN = 0.012;
    auto flow = std::make_shared<CulvertHydrologyData>();
    flow->DesignFlow = 60;
    flow->TailwaterType = CulvertTailwaterConstantElevation;
    flow->TailwaterElevation = 102.0;
    // Validation reads what the analysis stored, so this has to succeed first. The crest height
    // can be changed afterwards without analysing again.
    ASSERT_TRUE(CulvertAnalysisUtils::Analyze(model, flow)); // HW 4.86 ft, outlet 11.4 ft/s, normal 11.4 ft/s

    CulvertRuleInfo rule; // 0.3 m freeboard, cover 1-3 m, velocity 0.6-3 m/s (9.84 ft/s)
    // Crest less the 3 ft rise is the cover: 8 ft leaves 5 ft (1.52 m, within 1-3 m), 4 ft leaves
    // 0.30 m and 14 ft leaves 3.35 m. For freeboard the crest must reach 4.86 + 0.98 = 5.84 ft,
    // which 4 ft does not. The 11.4 ft/s exceeds 9.84 in each case.
    struct { double crest; bool level, coverLow, coverHigh, fast; } cases[] = {
        {8.0, false, false, false, true},
        {4.0, true, true, false, true},
        {14.0, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crest);
        model->RoadCrestHeight = c.crest;
        Ops::CulvertValidationResults results;
        // True means that at least one limit is broken, not that the culvert passes.
        EXPECT_TRUE(Ops::validateCulvertAnalysisData(rule, flow, model, results));
        EXPECT_EQ(results.firstLevelAboveFreeboard, c.level);
        EXPECT_EQ(results.coverBelowMinimum, c.coverLow);
        EXPECT_EQ(results.coverAboveMaximum, c.coverHigh);
        EXPECT_EQ(results.firstVelocityAboveMaximum, c.fast);
        EXPECT_EQ(results.secondVelocityAboveMaximum, c.fast);
        EXPECT_FALSE(results.firstVelocityBelowMinimum);
    }
    rule.maxVelocity = 4.5; // 14.8 ft/s
    model->RoadCrestHeight = 8.0;
    Ops::CulvertValidationResults passing;
    EXPECT_FALSE(Ops::validateCulvertAnalysisData(rule, flow, model, passing));

    Ops::CulvertValidationResults untouched;
    // Without hydrology data nothing is checked: the false matches that of a passing culvert, and
    // the flags keep their initial values.
    EXPECT_FALSE(Ops::validateCulvertAnalysisData(rule, nullptr, model, untouched));
    EXPECT_FALSE(untouched.firstLevelAboveFreeboard || untouched.coverBelowMinimum || untouched.firstVelocityAboveMaximum);
}

} // namespace
