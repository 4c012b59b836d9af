// The pipe sizing rule over the shipped template and small templates of our
// own: single values, Manning coefficients and the three table queries.

#include <WaterAndUtility/WaterCore/Rules/PipeSizingRule.h>

#include "RuleTemplateFolder.h"
#include "common/LogCapture.h"

#include <gtest/gtest.h>

using kvon::PipeSizingRule;

TEST(PipeSizingRuleTest, ShippedTemplateGivesItsValues)
{
    PipeSizingRule rule;
    ASSERT_TRUE(rule.initialize(water_test::shippedResources()));
    // In metres: the sizing adds the grout to a pipe's outer diameter.
    EXPECT_DOUBLE_EQ(rule.groutThickness(), 0.025);
    EXPECT_DOUBLE_EQ(rule.minCatchBasinDiameter(), 1.2);
    EXPECT_DOUBLE_EQ(rule.minimalDistance(), 1.0);
    EXPECT_EQ(rule.defaultRainfall(), "IDF/13DC308D-3D1F-472A-A4A4-5C962DD7BB9D");
    EXPECT_EQ(rule.pipeTailwaterCondition(), solvane::PipeTailwater_AverageCriticalAndDiameter);
    EXPECT_EQ(rule.calcManningCoeff("Concrete"), std::make_tuple(0.013, 0.011, 0.015));
    EXPECT_EQ(rule.calcManningCoeff("concrete"), std::make_tuple(0.0, 0.0, 0.0));

    const auto headLoss = rule.getFlowAngleHeadLossCoeffMap();
    ASSERT_EQ(headLoss.count(solvane::VertexType_AccessHole), 1u);
    EXPECT_DOUBLE_EQ(headLoss.at(solvane::VertexType_AccessHole).at(90.0), 1.02);
    EXPECT_EQ(headLoss.count(solvane::VertexType_Inlet), 1u);
    EXPECT_FALSE(rule.getMinStructureSizeMap().empty());
    EXPECT_FALSE(rule.getPipeWallThicknessMap().empty());
}

TEST(PipeSizingRuleTest, WithoutATemplateEveryQueryGivesNothing)
{
    oriv::test::LogCapture log(kvon::Log::Warning);
    water_test::RuleTemplateFolder folder;
    PipeSizingRule rule;
    EXPECT_FALSE(rule.initialize(folder.path()));
    EXPECT_EQ(log.count(kvon::Log::Error, L"The template file does not exist."), 1u);
    EXPECT_EQ(rule.groutThickness(), 0.0);
    EXPECT_EQ(rule.defaultRainfall(), "");
    EXPECT_EQ(rule.pipeTailwaterCondition(), solvane::PipeTailwater_Default);
    EXPECT_EQ(rule.calcManningCoeff("Concrete"), std::make_tuple(0.0, 0.0, 0.0));
    EXPECT_TRUE(rule.getFlowAngleHeadLossCoeffMap().empty());
    EXPECT_TRUE(rule.getMinStructureSizeMap().empty());
    EXPECT_EQ(log.count(kvon::Log::Warning, L"Failed to get MinStructureSizeMap from CLIPS file."), 1u);

    ASSERT_TRUE(folder.write(QStringLiteral("PipeSizing.template"), "not json"));
    EXPECT_FALSE(rule.initialize(folder.path()));
    EXPECT_EQ(log.count(kvon::Log::Error, L"Exception: Failed to initialize for PipeSizingRule."), 1u);
}

TEST(PipeSizingRuleTest, TableRowsAreKeptByTypeMaterialAndResolved)
{
    water_test::RuleTemplateFolder folder;
    ASSERT_TRUE(folder.write(QStringLiteral("PipeSizing.template"), R"({
      "globals": {"DefaultPipeTailwaterCondition": "Crown"},
      "tables": {
        "PipeManningsCoeff": [{"when": {"Material": "PVC"}, "then": {"Mannings-Default": 0.01, "Mannings-Min": 0.009, "Mannings-Max": 0.011, "Resolved": false}}],
        "HeadLossCoeff": [
          {"then": {"StructureType": "Inlet", "InflowOutflowAngle": 0, "HeadLossCoeff": 0.5}},
          {"then": {"StructureType": "Inlet", "InflowOutflowAngle": 0, "HeadLossCoeff": 0.9}},
          {"then": {"StructureType": "Junction", "InflowOutflowAngle": 30, "HeadLossCoeff": 0.3}},
          {"then": {"StructureType": "AccessHole", "InflowOutflowAngle": 45, "HeadLossCoeff": 0.4, "Resolved": false}}],
        "StructureSize": [
          {"then": {"Material": "Concrete", "PipeSize": 12, "StructSize": 48}},
          {"then": {"Material": "PVC", "PipeSize": 15, "StructSize": 48}}],
        "WallThickness": [
          {"then": {"Material": "Concrete", "Innersize": 12, "Thickness": 2}},
          {"then": {"Material": "Concrete", "Innersize": "wide", "Thickness": 2}}]
      }})"));
    oriv::test::LogCapture log(kvon::Log::Warning);
    PipeSizingRule rule;
    ASSERT_TRUE(rule.initialize(folder.path()));
    // Only the exact texts map; unresolved coefficients are zeros.
    EXPECT_EQ(rule.pipeTailwaterCondition(), solvane::PipeTailwater_Default);
    EXPECT_EQ(rule.calcManningCoeff("PVC"), std::make_tuple(0.0, 0.0, 0.0));

    // Only inlets: one vertex type, the first coefficient of an angle.
    const auto headLoss = rule.getFlowAngleHeadLossCoeffMap();
    ASSERT_EQ(headLoss.size(), 1u);
    ASSERT_EQ(headLoss.count(solvane::VertexType_Inlet), 1u);
    EXPECT_EQ(headLoss.at(solvane::VertexType_Inlet), (std::map<double, double>{{0.0, 0.5}}));

    const solvane::MinStructureSizeMap sizes = rule.getMinStructureSizeMap();
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_DOUBLE_EQ(sizes.values().begin()->first, 0.3048);
    EXPECT_DOUBLE_EQ(sizes.values().begin()->second, 1.2192);

    // One size that is no number fails the whole query.
    EXPECT_TRUE(rule.getPipeWallThicknessMap().empty());
    EXPECT_EQ(log.count(kvon::Log::Warning, L"Failed to get PipeWallThicknessMap from CLIPS file."), 1u);
}
