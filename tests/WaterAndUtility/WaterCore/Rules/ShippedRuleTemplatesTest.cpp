// The shipped drainage rule templates read through the rule system with the
// table, argument and output names the inlet analysis and pipe sizing rules
// use, so that their values are known to read.

#include <Quorv_RuleSystem/ModelTemplateDataSource.h>
#include <Quorv_RuleSystem/RuleRuntime.h>
#include <Quorv_RuleSystem/RuleSession.h>

#include <gtest/gtest.h>

#include <QString>

namespace {

using RuleSystem::RuleValueMap;

std::shared_ptr<RuleSystem::RuleSession> load(const wchar_t* name)
{
    auto session = RuleSystem::Utils::CreateRuleRuntime()->CreateRuleSession();
    session->AddDataSource(
        RuleSystem::ModelTemplateDataSource(name, QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards/Drainage").toStdWString()));
    return session;
}

double one(RuleSystem::RuleSession& session, const char* table, const RuleValueMap& arguments, const char* output)
{
    session.Reset();
    const RuleValueMap result = session.Evaluate(table, arguments, {output, "resolved"}, false);
    EXPECT_TRUE(!result.empty() && result.at("resolved").asTruth()) << table;
    return result.empty() ? -1.0 : result.at(output).asNumber();
}

TEST(ShippedRuleTemplatesTest, InletAnalysisValues)
{
    const auto session = load(L"InletAnalysis.template");
    const RuleValueMap freeway{{"road_type", "Freeway"}};
    EXPECT_DOUBLE_EQ(one(*session, "ARI", freeway, "ari"), 10);
    EXPECT_DOUBLE_EQ(one(*session, "ToC", {{"material", "ASPHALT"}}, "toc"), 10);
    EXPECT_DOUBLE_EQ(one(*session, "CrossSlopeX", freeway, "slope"), 0.02);
    EXPECT_DOUBLE_EQ(one(*session, "CrossSlopeW", freeway, "slope"), 0.08);
    EXPECT_DOUBLE_EQ(one(*session, "GutterWidth", freeway, "width"), 2.0);
    EXPECT_DOUBLE_EQ(one(*session, "RainfallIntensity", {{"ari", 10}}, "intensity"), 5.77);

    const struct {
        const char* material;
        double runoff, manning;
    } materials[] = {{"DEFAULT", 0.9, 0.016}, {"ASPHALT", 0.9, 0.016}, {"CONCRETE", 0.95, 0.016}, {"GRASS", 0.3, 0.03}};
    for (const auto& m : materials) {
        const RuleValueMap result = session->Evaluate("RunoffManningCoeff", {{"material", m.material}},
                                                      {"runoff_coefficient", "manning_coefficient", "resolved"}, false);
        ASSERT_FALSE(result.empty()) << m.material;
        EXPECT_DOUBLE_EQ(result.at("runoff_coefficient").asNumber(), m.runoff) << m.material;
        EXPECT_DOUBLE_EQ(result.at("manning_coefficient").asNumber(), m.manning) << m.material;
    }
    EXPECT_TRUE(session->Evaluate("RunoffManningCoeff", {{"material", "\"DEFAULT\""}}, {"resolved"}, false).empty());

    // Design spread (ft) after the design-spread table: high-volume roads the
    // shoulder (+ 3 ft up to 45 mph and at sags), others half a lane.
    const struct {
        const char* road;
        double speed, lane, shoulder;
        const char* sag;
        double spread;
    } spreads[] = {
        {"Freeway", 45, 8, 0, "FALSE", 3},     {"Freeway", 65, 12, 10, "FALSE", 10},
        {"Freeway", 40, 12, 8, "FALSE", 11},   {"Arterial", 65, 12, 6, "TRUE", 9},
        {"Collector", 40, 12, 4, "FALSE", 6},  {"Collector", 55, 12, 8, "FALSE", 8},
        {"Collector", 55, 11, 8, "TRUE", 5.5}, {"Local", 25, 10, 0, "FALSE", 5},
        {"Unnamed", 25, 8, 0, "TRUE", 4},
    };
    for (const auto& s : spreads)
        EXPECT_DOUBLE_EQ(one(*session, "MaxAllowableSpread",
                             {{"road_type", s.road}, {"design_speed", s.speed}, {"lane_width", s.lane},
                              {"shoulder_width", s.shoulder}, {"sag", s.sag}},
                             "spread"),
                         s.spread)
            << s.road << " " << s.speed << " " << s.shoulder << " " << s.sag;
}

TEST(ShippedRuleTemplatesTest, PipeSizingValues)
{
    const auto session = load(L"PipeSizing.template");
    EXPECT_EQ(session->GetGlobal("DefaultApplicationRainfall").asText(), "IDF/13DC308D-3D1F-472A-A4A4-5C962DD7BB9D");
    EXPECT_EQ(session->GetGlobal("DefaultPipeTailwaterCondition").asText(), "average-dc-D");
    for (const char* global : {"SizeGroutThickness", "MinCatchBasinDiameter", "SizeMinDistance"})
        EXPECT_GT(session->GetGlobal(global).asNumber(), 0) << global;

    const RuleValueMap concrete = session->Evaluate("PipeManningsCoeff", {{"Material", "Concrete"}},
                                                    {"Mannings-Default", "Mannings-Min", "Mannings-Max", "Resolved"}, false);
    ASSERT_FALSE(concrete.empty());
    EXPECT_DOUBLE_EQ(concrete.at("Mannings-Default").asNumber(), 0.013);
    EXPECT_LT(concrete.at("Mannings-Min").asNumber(), concrete.at("Mannings-Max").asNumber());

    const RuleValueMap heads =
        session->Evaluate("HeadLossCoeff", {}, {"StructureType", "InflowOutflowAngle", "HeadLossCoeff", "Resolved"}, true);
    const auto& types = heads.at("StructureType").list();
    ASSERT_EQ(types.size(), heads.at("HeadLossCoeff").list().size());
    EXPECT_EQ(types.front().asText(), "AccessHole");
    EXPECT_EQ(types.back().asText(), "Inlet");

    const RuleValueMap sizes = session->Evaluate("StructureSize", {}, {"Material", "PipeSize", "StructSize", "Resolved"}, true);
    ASSERT_FALSE(sizes.at("PipeSize").list().empty());
    EXPECT_DOUBLE_EQ(sizes.at("PipeSize").list()[0].asNumber(), 12);
    EXPECT_DOUBLE_EQ(sizes.at("StructSize").list()[0].asNumber(), 48);
    const RuleValueMap walls = session->Evaluate("WallThickness", {}, {"Material", "Innersize", "Thickness", "Resolved"}, true);
    ASSERT_EQ(walls.at("Innersize").list().size(), walls.at("Thickness").list().size());
    EXPECT_EQ(walls.at("Material").list()[0].asText(), "Concrete");
}

} // namespace
