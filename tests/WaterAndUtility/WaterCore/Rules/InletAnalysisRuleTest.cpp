// The inlet analysis rule over the shipped template and small templates of
// our own: the values it stores, its caches, how it reads "resolved" and
// numbers, and the intensity that falls back to the rule table.

#include <WaterAndUtility/WaterCore/Rules/InletAnalysisRule.h>

#include "../TestModelCoreServices.h"
#include "RuleTemplateFolder.h"
#include "common/LogCapture.h"

#include <Oriv_ContentManager/ContentLibrary.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

using kvon::InletAnalysisRule;

// The model-core service, naming a local library for the built-in curve.
class LocalLibraryServices : public water_test::ModelCoreServices {
public:
    std::wstring library;
    std::wstring localLibraryDataPath() const override { return library; }
};

// Not in an anonymous namespace: the tests derive from it in the unity build.
class InletAnalysisRuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        services = std::make_shared<LocalLibraryServices>();
        services->library = emptyLibrary.path().toStdWString();
        water_test::ModelCoreServices::registerService(services);
    }
    void TearDown() override { water_test::ModelCoreServices::unregisterService(); }

    void useShippedCurve() { services->library = QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString(); }

    QTemporaryDir emptyLibrary;
    std::shared_ptr<LocalLibraryServices> services;
};

TEST_F(InletAnalysisRuleTest, ShippedTemplateGivesItsDesignValues)
{
    InletAnalysisRule rule;
    ASSERT_TRUE(rule.initialize(water_test::shippedResources()));
    EXPECT_DOUBLE_EQ(rule.ari(), 10.0);
    EXPECT_DOUBLE_EQ(rule.inletCatchmentToC(), 10.0);
    EXPECT_DOUBLE_EQ(rule.crossSlopeX(), 0.02);
    EXPECT_DOUBLE_EQ(rule.crossSlopeW(), 0.08);
    EXPECT_DOUBLE_EQ(rule.gutterWidth(), 2.0);

    const struct {
        const wchar_t* material;
        double runoff, manning;
    } materials[] = {{L"", 0.9, 0.016}, {L"ASPHALT", 0.9, 0.016}, {L"CONCRETE", 0.95, 0.016},
                     {L"GRASS", 0.3, 0.03}, {L"asphalt", 0.0, 0.0}, {L"\"GRASS\"", 0.0, 0.0}};
    for (const auto& m : materials) {
        EXPECT_DOUBLE_EQ(rule.runoffCoefficient(m.material), m.runoff) << QString::fromWCharArray(m.material).toStdString();
        EXPECT_DOUBLE_EQ(rule.manningCoefficient(m.material), m.manning);
    }
    // The surfaces road components drain as; another is the default.
    for (const auto& [definition, material] :
         {std::pair{L"ComponentDefinition/Lane", L"ASPHALT"}, {L"ComponentDefinition/Sidewalk", L"CONCRETE"},
          {L"ComponentDefinition/Sloped Median", L"GRASS"}, {L"ComponentDefinition/Unknown", L"DEFAULT"},
          {L"", L"DEFAULT"}})
        EXPECT_EQ(rule.componentSurfaceMaterial(definition), material);
    // A material set on the component names its surface by a word of its
    // name (any case); one the rule does not know, or a plain colour,
    // leaves the definition's.
    const struct {
        const wchar_t *definition, *material, *surface;
    } own[] = {{L"ComponentDefinition/Curb & Gutter", L"Material/Land Cover/Manicured Grass", L"GRASS"},
               {L"ComponentDefinition/Sidewalk", L"Material/Street/Red asphalt", L"ASPHALT"},
               {L"ComponentDefinition/Unknown", L"Material/Concrete Pavers", L"CONCRETE"},
               {L"ComponentDefinition/Curb & Gutter", L"Material/Red Paint", L"CONCRETE"},
               {L"ComponentDefinition/Lane", L"xB8B5ADFF", L"ASPHALT"},
               {L"ComponentDefinition/Lane", L"Material/Grassland/Stone", L"ASPHALT"}};
    for (const auto& o : own)
        EXPECT_EQ(rule.componentSurfaceMaterial(o.definition, o.material), o.surface)
            << QString::fromWCharArray(o.material).toStdString();

    const struct {
        const wchar_t* roadType;
        double speed, lane, shoulder;
        bool sag;
        double spread;
    } spreads[] = {{L"Freeway", 45, 8, 0, false, 3},   {L"Freeway", 60, 12, 8, false, 8},
                   {L"Freeway", 60, 12, 10, true, 13}, {L"Arterial", 60, 12, 4, false, 4},
                   {L"Collector", 30, 11, 0, true, 5.5}, {L"Local", 30, 12.5, 0, false, 6.0}};
    for (const auto& s : spreads)
        EXPECT_DOUBLE_EQ(rule.maxAllowableSpread(s.roadType, s.speed, s.lane, s.shoulder, s.sag), s.spread)
            << QString::fromWCharArray(s.roadType).toStdString() << " " << s.speed << " " << s.shoulder;
}

TEST_F(InletAnalysisRuleTest, AMissingTemplateFailsAndLeavesEveryValueZero)
{
    oriv::test::LogCapture log(kvon::Log::Error);
    water_test::RuleTemplateFolder folder;
    InletAnalysisRule rule;
    EXPECT_FALSE(rule.initialize(folder.path()));
    // No folder at all: nothing is looked for relative to the process.
    EXPECT_FALSE(InletAnalysisRule().initialize(L""));
    EXPECT_EQ(log.count(kvon::Log::Error, L"The template file does not exist."), 2u);
    EXPECT_EQ(rule.ari(), 0.0);
    EXPECT_EQ(rule.inletCatchmentToC(), 0.0);
    EXPECT_EQ(rule.crossSlopeX(), 0.0);
    EXPECT_EQ(rule.gutterWidth(), 0.0);
    // The initial keys answer their stored zeros.
    EXPECT_EQ(rule.maxAllowableSpread(L"Freeway", 45, 8, 0, false), 0.0);
    EXPECT_EQ(rule.rainfallIntensity(0, 0), 0.0);
    EXPECT_EQ(rule.runoffCoefficient(L""), 0.0);
    // A broken template is an exception of the rule system, caught.
    ASSERT_TRUE(folder.write(QStringLiteral("InletAnalysis.template"), "{\"tables\": [1, 2"));
    EXPECT_FALSE(rule.initialize(folder.path()));
    EXPECT_EQ(log.count(kvon::Log::Error, L"Exception: Failed to initialize."), 1u);
}

// "resolved" read as truth and values read as numbers, one table per case.
TEST_F(InletAnalysisRuleTest, ResolvedAndNumbersAreReadAsTheRuleSystemReadsThem)
{
    water_test::RuleTemplateFolder folder;
    ASSERT_TRUE(folder.write(QStringLiteral("InletAnalysis.template"), R"({"tables": {
        "ARI": [{"then": {"ari": 25, "resolved": "True"}}],
        "ToC": [{"then": {"toc": "12.5", "resolved": 1}}],
        "CrossSlopeX": [{"then": {"slope": 0.03, "resolved": "1"}}],
        "CrossSlopeW": [{"then": {"slope": 0.07, "resolved": "yes"}}],
        "GutterWidth": [{"then": {"width": "wide"}}],
        "MaxAllowableSpread": [{"then": {"spread": 7, "resolved": "TRUE"}}],
        "RunoffManningCoeff": [{"when": {"material": "DEFAULT"}, "then": {"runoff_coefficient": 0.8, "manning_coefficient": 0.014, "resolved": "true"}}]
    }})"));
    oriv::test::LogCapture log(kvon::Log::Warning);
    InletAnalysisRule rule;
    ASSERT_TRUE(rule.initialize(folder.path()));
    EXPECT_DOUBLE_EQ(rule.ari(), 25.0);               // "True"
    EXPECT_DOUBLE_EQ(rule.inletCatchmentToC(), 12.5); // integer 1, text number
    EXPECT_EQ(rule.crossSlopeX(), 0.0);               // the text "1" is not true
    EXPECT_EQ(rule.crossSlopeW(), 0.0);
    EXPECT_EQ(rule.gutterWidth(), 0.0);               // not a number: logged
    EXPECT_EQ(log.count(kvon::Log::Warning, L"Failed to get information of GutterWidth from CLIPS file."), 1u);
    EXPECT_DOUBLE_EQ(rule.maxAllowableSpread(L"Freeway", 45, 8, 0, false), 7.0);
    EXPECT_DOUBLE_EQ(rule.runoffCoefficient(L""), 0.8);
    EXPECT_DOUBLE_EQ(rule.manningCoefficient(L""), 0.014);
    // A table the template lacks is a failed query: 0, logged (once while
    // initialising, once now).
    EXPECT_EQ(rule.rainfallIntensity(10, 10), 0.0);
    EXPECT_EQ(log.count(kvon::Log::Warning, L"Failed to get information of rainfallIntensity from CLIPS file."), 2u);
    // A standard that names no material surfaces: the component's material
    // is passed over quietly (the definition's table is missing too).
    EXPECT_EQ(rule.componentSurfaceMaterial(L"ComponentDefinition/Lane", L"Material/Grass"), L"DEFAULT");
    EXPECT_EQ(log.count(kvon::Log::Warning, L"Failed to get the surface of a material from the inlet rule."), 0u);
}

TEST_F(InletAnalysisRuleTest, CachedKeysWithinTheToleranceAskTheRulesNoMore)
{
    water_test::RuleTemplateFolder folder;
    // A speed above 45 by more than 1e-8 answers 99, so a cached answer shows.
    ASSERT_TRUE(folder.write(QStringLiteral("InletAnalysis.template"), R"({"tables": {
        "MaxAllowableSpread": [{"when": {"design_speed": {"max": 45}}, "then": {"spread": 3}},
                               {"then": {"spread": 99}}],
        "RunoffManningCoeff": [{"when": {"material": "DEFAULT"}, "then": {"runoff_coefficient": 0.9, "manning_coefficient": 0.016}},
                               {"when": {"material": "GRASS"}, "then": {"runoff_coefficient": 0.3, "manning_coefficient": 0.03}}]
    }})"));
    InletAnalysisRule rule;
    ASSERT_TRUE(rule.initialize(folder.path()));
    EXPECT_DOUBLE_EQ(rule.maxAllowableSpread(L"Freeway", 45.000001, 8, 0, false), 3.0);
    EXPECT_DOUBLE_EQ(rule.maxAllowableSpread(L"Freeway", 45.0001, 8, 0, false), 99.0);
    EXPECT_DOUBLE_EQ(rule.maxAllowableSpread(L"Freeway", 45.0, 8, 0, false), 3.0);
    EXPECT_DOUBLE_EQ(rule.maxAllowableSpread(L"Freeway", 45.0, 8, 0, true), 3.0);

    // One evaluation refreshes both coefficients; copies share the session.
    EXPECT_DOUBLE_EQ(rule.manningCoefficient(L"GRASS"), 0.03);
    EXPECT_DOUBLE_EQ(rule.runoffCoefficient(L"GRASS"), 0.3);
    InletAnalysisRule copy = rule;
    EXPECT_DOUBLE_EQ(copy.runoffCoefficient(L""), 0.9);
    EXPECT_DOUBLE_EQ(copy.runoffCoefficient(L"GRASS"), 0.3);
}

// The built-in curve answers first; the rule's table only where the curve
// gives (nearly) nothing, for the period and duration asked.
TEST_F(InletAnalysisRuleTest, IntensityFromTheBuiltInCurveElseFromTheRuleTable)
{
    water_test::RuleTemplateFolder folder;
    ASSERT_TRUE(folder.write(QStringLiteral("InletAnalysis.template"), R"({"tables": {
        "ARI": [{"then": {"ari": 10}}],
        "ToC": [{"then": {"toc": 10}}],
        "RainfallIntensity": [{"when": {"ari": 10}, "then": {"intensity": 1.5}},
                              {"when": {"ari": 25, "toc": {"max": 20}}, "then": {"intensity": 2.5}}]
    }})"));
    {
        InletAnalysisRule rule; // no built-in curve in the library
        ASSERT_TRUE(rule.initialize(folder.path()));
        const struct {
            double ari, toc, intensity;
        } cases[] = {{10, 10, 1.5}, {25, 15, 2.5}, {25, 30, 0.0}, {50, 10, 0.0}};
        for (const auto& c : cases)
            EXPECT_DOUBLE_EQ(rule.rainfallIntensity(c.ari, c.toc), c.intensity) << c.ari << " y, " << c.toc << " min";
    }
    useShippedCurve();
    InletAnalysisRule rule;
    ASSERT_TRUE(rule.initialize(folder.path()));
    // 73.0 / (10.5 + 15)^0.84 and 84.0 / (11 + 10)^0.83 in/h.
    EXPECT_NEAR(rule.rainfallIntensity(10, 15), 4.81, 0.005);
    EXPECT_NEAR(rule.rainfallIntensity(25, 10), 6.71, 0.005);
    // No such period on the curve: the rule's table.
    EXPECT_DOUBLE_EQ(rule.rainfallIntensity(5.01, 10), 0.0);
}
