// The checks the road-component stack's rows name, each against the
// component values it reads: bounds inclusive or strict as the messages
// say, a missing value or a zero divisor refused.

#include <Oriv_RoadsApp/RoadViewModels/RoadComponentValidatorRules.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using kvon::findRoadComponentValidatorRule;

// Drives a table of rule name, value and expected verdict through findRoadComponentValidatorRule
// and the check of the rule it returns. The check takes the edited value directly and pulls the
// component's other values by key through a callback, here backed by one of two maps. Two rules
// are then run with a callback that finds nothing, and a name in the wrong case must find no rule.
TEST(RoadComponentValidatorRules, EachRuleHoldsOnlyInsideItsBounds)
{
    // Width 2.0 over BatterHeight 1.0 is an angle of 63.43 degrees, so 63.0 passes and 63.5 fails;
    // CurbHeight 0.25 over GutterWidth 1.0 is 25 percent, a strict bound that refuses 25.0 itself.
    const std::map<std::string, double> curb = {{"Depth", 0.3},      {"CurbHeight", 0.25}, {"CurbDepth", 0.5},
                                                {"GutterWidth", 1.0}, {"Width", 2.0},       {"BatterHeight", 1.0}};
    // BatterHeight and GutterWidth, the two divisors, are zero here, so an angle of 10 or a slope
    // of 1 is refused whatever its size.
    const std::map<std::string, double> flat = {{"Width", 2.0}, {"BatterHeight", 0.0}, {"CurbDepth", 0.5},
                                                {"CurbHeight", 0.25}, {"GutterWidth", 0.0}};
    const struct {
        const char* rule;
        double value;
        const std::map<std::string, double>* values;
        bool holds;
    } cases[] = {
        {"DepthBelowValidator", 0.01, &curb, true},       {"DepthBelowValidator", 0.3, &curb, true},
        {"DepthBelowValidator", 0.0099, &curb, false},    {"DepthBelowValidator", 0.3001, &curb, false},
        {"BackHeightValidator", 0.0, &curb, true},        {"BackHeightValidator", 0.3, &curb, true},
        {"BackHeightValidator", -0.001, &curb, false},    {"BatterCurbHeightValidator", 0.25, &curb, false},
        {"BatterCurbHeightValidator", 0.2501, &curb, true}, {"BatterHeightValidator", 0.25, &curb, true},
        {"BatterHeightValidator", 0.26, &curb, false},    {"BatterAngleValidator", 63.0, &curb, true},
        {"BatterAngleValidator", 63.5, &curb, false},     {"BatterAngleValidator", -30.0, &curb, true},
        {"BatterAngleValidator", -90.0, &curb, false},    {"BatterAngleValidator", 90.0, &curb, false},
        {"BatterAngleValidator", 10.0, &flat, false},     {"GutterSlopeValidator", 24.99, &curb, true},
        {"GutterSlopeValidator", 25.0, &curb, false},     {"GutterSlopeValidator", 1.0, &flat, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.value));
        const kvon::RoadComponentValidatorRule* rule = findRoadComponentValidatorRule(c.rule);
        // A null rule ends the whole test here, before the call through it below.
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->check(c.value,
                              [&](const char* key, double& v) {
                                  const auto it = c.values->find(key);
                                  // Returning false, with v untouched, is how the rule learns that
                                  // the value is missing.
                                  if (it == c.values->end())
                                      return false;
                                  v = it->second;
                                  return true;
                              }),
                  c.holds);
    }
    // A value the component does not have makes every rule refuse.
    for (const char* name : {"DepthBelowValidator", "GutterSlopeValidator"})
        EXPECT_FALSE(findRoadComponentValidatorRule(name)->check(0.1, [](const char*, double&) { return false; }));
    EXPECT_EQ(findRoadComponentValidatorRule("depthbelowvalidator"), nullptr);
}

} // namespace
