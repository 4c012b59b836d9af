#pragma once

// Checks of an analysed culvert against the culvert design rule.

#include <memory>

namespace solvane {
class CulvertHydrologyData;
class CulvertModelData;
} // namespace solvane

namespace kvon::WaterCore {
class CulvertRuleInfo;
}

namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertOpsUtils {

// Each flag is true when its check failed; the caller starts them false.
struct CulvertValidationResults {
    bool firstLevelAboveFreeboard = false;  // governing headwater above the crest less freeboard
    bool coverBelowMinimum = false;
    bool coverAboveMaximum = false;
    bool secondLevelAboveFreeboard = false; // the other control's headwater
    bool firstVelocityBelowMinimum = false; // outlet velocity
    bool firstVelocityAboveMaximum = false;
    bool secondVelocityBelowMinimum = false; // normal-depth velocity
    bool secondVelocityAboveMaximum = false;
};

// True when any check failed. The rule's limits (metres, m/s) are
// converted to the records' unit (feet for DataUnit 0, else metres).
bool validateCulvertAnalysisData(const WaterCore::CulvertRuleInfo& rule,
                                 const std::shared_ptr<solvane::CulvertHydrologyData>& hydrology,
                                 const std::shared_ptr<solvane::CulvertModelData>& model,
                                 CulvertValidationResults& results);

} // namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertOpsUtils
