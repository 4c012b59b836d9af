#include "CulvertOpsUtils.h"

#include "CulvertRuleInfo.h"

#include <Oriv_FlowSolver/CulvertHydrologyData.h>
#include <Oriv_FlowSolver/CulvertModelData.h>
#include <Oriv_Platform/Units/UnitConverter.h>

namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertOpsUtils {

bool validateCulvertAnalysisData(const WaterCore::CulvertRuleInfo& rule,
                                 const std::shared_ptr<solvane::CulvertHydrologyData>& hydrology,
                                 const std::shared_ptr<solvane::CulvertModelData>& model,
                                 CulvertValidationResults& results)
{
    if (!model || !hydrology)
        return false;
    const bool feet = model->DataUnit == solvane::DataUnitFeet;
    const Unit length = feet ? UOM_Foot : UOM_Meter;
    const double fb = UnitConverter::MetersToUnit(length, rule.freeboard);
    const double cmin = UnitConverter::MetersToUnit(length, rule.minCover);
    const double cmax = UnitConverter::MetersToUnit(length, rule.maxCover);
    // Velocities convert like lengths: m/s to ft/s.
    const double vmin = UnitConverter::MetersToUnit(length, rule.minVelocity);
    const double vmax = UnitConverter::MetersToUnit(length, rule.maxVelocity);

    const double a = model->Rise, b = model->RoadCrestHeight, c = model->InletInvert, d = model->OutletInvert;
    const double v = hydrology->Headwater;
    const double u = hydrology->ControlType == solvane::CulvertControlOutlet ? hydrology->InletHeadwater
                                                                              : hydrology->OutletHeadwater;
    const double p = hydrology->OutletVelocity, q = hydrology->NormalDepthVelocity;

    bool any = false;
    auto flag = [&any](bool& f, bool failed) {
        if (failed)
            f = any = true;
    };
    flag(results.firstLevelAboveFreeboard, !(v <= b - fb));
    flag(results.coverBelowMinimum, c + a > c + b - cmin);
    flag(results.coverAboveMaximum, !(d + a >= c + b - cmax));
    flag(results.secondLevelAboveFreeboard, !(u <= b - fb));
    flag(results.firstVelocityBelowMinimum, p < vmin);
    flag(results.firstVelocityAboveMaximum, !(p <= vmax));
    flag(results.secondVelocityBelowMinimum, q < vmin);
    flag(results.secondVelocityAboveMaximum, !(q <= vmax));
    return any;
}

} // namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertOpsUtils
