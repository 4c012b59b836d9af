/*
 * Keeps a fixed table of named checks for typed component values and runs them. A caller finds a
 * rule by name and calls check() with the value and a function that supplies properties; check()
 * collects the properties the rule lists and passes them to its predicate in that order.
 */
#include "RoadComponentValidatorRules.h"

#include "RoadComponentPropertiesViewModel.h"

#include <cmath>

namespace kvon {

namespace {

// Inclusive bounds hold for a typed value that unit conversion moved by a rounding error.
constexpr double kRcvrEps = 1e-9;

} // namespace

using VM = RoadComponentPropertiesViewModel;

// Fails closed: a missing reader, a missing property or a value that is not finite gives false
// without calling the predicate.
bool RoadComponentValidatorRule::check(double value, const std::function<bool(const char*, double&)>& property) const
{
    std::vector<double> read;
    for (const char* key : reads) {
        double v = 0.0;
        if (!property || !property(key, v))
            return false;
        read.push_back(v);
    }
    return std::isfinite(value) && holds(value, read);
}

// Built once on first call and never changed, so pointers into it stay valid. In each predicate
// p[i] is the i-th key of that rule's list; reorder both together.
const std::vector<RoadComponentValidatorRule>& roadComponentValidatorRules()
{
    static const std::vector<RoadComponentValidatorRule> rules = {
        {"DepthBelowValidator", UT_Length, {VM::Depth},
         [](double v, const std::vector<double>& p) { return v >= 0.01 - kRcvrEps && v <= p[0] + kRcvrEps; },
         "Enter a value between 0.01 and Depth"},
        {"BatterHeightValidator", UT_None, {VM::CurbHeight},
         [](double v, const std::vector<double>& p) { return v >= 0.01 - kRcvrEps && v <= p[0] + kRcvrEps; },
         "Enter a value between 0.01 and Curb Height"},
        {"BatterCurbHeightValidator", UT_Length, {VM::CurbHeight},
         [](double v, const std::vector<double>& p) { return v > p[0]; }, "Enter a value greater than Curb Height"},
        // A batter of no height has no angle to check against: refused.
        {"BatterAngleValidator", UT_Angle, {VM::Width, VM::BatterHeight},
         [](double v, const std::vector<double>& p) {
             // The range test comes first because the tangent repeats every 180 degrees, and the
             // height test guards the division. With width and batter height both 0.3 the ratio is
             // 1, so 44 degrees passes and 46 fails.
             return v > -90.0 && v < 90.0 && p[1] > 0.0 && std::tan(v * 0.017453292519943295) < p[0] / p[1];
         },
         "Enter a value to make tan(Batter Angle) less than Width/Batter Height"},
        {"BackHeightValidator", UT_Length, {VM::Depth},
         [](double v, const std::vector<double>& p) { return v >= -kRcvrEps && v <= p[0] + kRcvrEps; },
         "Enter a value between 0.0 and Depth"},
        // The slope is typed as a percentage whatever the length unit; a
        // gutter of no width is refused.
        {"GutterSlopeValidator", UT_Dimensionless, {VM::CurbDepth, VM::CurbHeight, VM::GutterWidth},
         [](double v, const std::vector<double>& p) { return p[2] > 0.0 && v * 0.01 < (p[0] - p[1]) / p[2]; },
         "Enter a value less than (Depth - Curb Height)/Gutter Width"},
    };
    return rules;
}

// Compares the text of the names; an unknown name gives null, which the caller has to test for.
const RoadComponentValidatorRule* findRoadComponentValidatorRule(const std::string& name)
{
    for (const RoadComponentValidatorRule& rule : roadComponentValidatorRules())
        if (name == rule.name)
            return &rule;
    return nullptr;
}

} // namespace kvon
