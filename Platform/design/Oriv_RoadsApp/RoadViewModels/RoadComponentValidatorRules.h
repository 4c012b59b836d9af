#pragma once

// The checks that the road-component stack's rows may name: each reads a
// few properties of the sub-selected component and says whether a typed
// value (already in metres or degrees) fits them.

#include <Oriv_Platform/Units/UnitTypes.h>

#include <functional>
#include <string>
#include <vector>

namespace kvon {

struct RoadComponentValidatorRule {
    const char* name;
    // UT_None: the unit type of the row; UT_Dimensionless: taken as typed.
    UnitType unitType;
    std::vector<const char*> reads;
    std::function<bool(double value, const std::vector<double>& read)> holds;
    // Untranslated; translation context "kvon::RoadComponentStackModule".
    const char* message;

    // Reads each property (false: missing) and checks the value.
    bool check(double value, const std::function<bool(const char*, double&)>& property) const;
};

// In registration order.
const std::vector<RoadComponentValidatorRule>& roadComponentValidatorRules();
const RoadComponentValidatorRule* findRoadComponentValidatorRule(const std::string& name);

} // namespace kvon
