/*
 * Fills in the design values and styles of a bioretention cell, from constants in the constructor
 * and then, if loadClp is called and succeeds, from the storage standards. Lengths are converted
 * on the way in, so the getters give millimetres for the storm and metres for the layers with
 * either source. The styles come from setDefaultStyles alone.
 */
#include "BioretentionRuleInfo.h"

#include "StorageRuleSlots.h"

#include <Oriv_Platform/Units/UnitConverter.h>

namespace kvon::storage::core {

const wchar_t* const BioretentionRuleInfo::WaterMaterialDefaultValue = L"Material/Water/Water Shader";
const wchar_t* const BioretentionRuleInfo::MaterialGravelDefaultValue = L"Material/Land Cover/Gravel - Small Grey";
const wchar_t* const BioretentionRuleInfo::MaterialGrassDefaultValue = L"Material/Land Cover/Manicured Grass";
const wchar_t* const BioretentionRuleInfo::MaterialStoneDefaultValue = L"Material/Land Cover/Border Stone";
const wchar_t* const BioretentionRuleInfo::DesignStandards_Metric = L"Bioretention_Metric";
const wchar_t* const BioretentionRuleInfo::DesignStandards_Imperial = L"Bioretention_Imperial";

// The constants are in inches and feet but the members are metric: the 1.5 in storm is kept as
// 38.1 mm, 0.5 ft of ponding as 0.1524 m, and 2 ft of filter or gravel as 0.6096 m.
BioretentionRuleInfo::BioretentionRuleInfo()
    : waterQualityStorm(UnitConverter::UnitToUnit(UOM_Inch, UOM_Millimeter, WaterQualityStormDefault)),
      runoffCoefficient(RunoffCoefficientDefault),
      pondingDepth(UnitConverter::UnitToMeters(UOM_Foot, PondingDepthDefault)),
      filterDepth(UnitConverter::UnitToMeters(UOM_Foot, FilterDepthDefault)), filterPorosity(FilterPorosity),
      gravelDepth(UnitConverter::UnitToMeters(UOM_Foot, GravelDepth)), gravelPorosity(GravelPorosity)
{
    setDefaultStyles(drainageBasinStyle, insideGrading, outsideGrading);
}

void BioretentionRuleInfo::setDefaultStyles(DrainageBasinStyle& basin, GradingStyle& inside, GradingStyle& outside)
{
    basin.bufferWidth = 0.0;
    basin.bankWidth = 0.0;
    basin.waterLevelOffset = 0.0;
    basin.aboveGround = false;
    basin.surfaceMaterial = WaterMaterialDefaultValue;
    basin.bankMaterial = MaterialGravelDefaultValue;
    basin.bottomMaterial = MaterialGrassDefaultValue;
    for (GradingStyle* grading : {&inside, &outside}) {
        grading->type = 1;
        grading->cutRun = GradingRunDefaultValue;
        grading->cutRise = GradingRiseDefaultValue;
        grading->fillRun = GradingRunDefaultValue;
        grading->fillRise = GradingRiseDefaultValue;
        grading->cutMaterial = MaterialGrassDefaultValue;
        grading->fillMaterial = MaterialGrassDefaultValue;
    }
}

bool BioretentionRuleInfo::loadClp()
{
    using detail::SlotUnit;
    try {
        const auto standards = detail::openStorageStandards(DesignStandards_Imperial, "Bioretention");
        if (!standards)
            return false;
        // Values are gathered here and copied to the members only once all seven were read, so a
        // failure midway cannot mix defaults with standards. The order of units must match v: slot
        // 21 fills v[0], the storm, and slot 27 fills v[6], the gravel porosity.
        double v[7] = {};
        const SlotUnit units[7] = {SlotUnit::Millimetres, SlotUnit::Ratio,  SlotUnit::Metres, SlotUnit::Metres,
                                   SlotUnit::Ratio,       SlotUnit::Metres, SlotUnit::Ratio};
        bool ok = true;
        // readSlot stands left of && so that it runs for all seven slots, even after one has
        // failed.
        for (int i = 0; i < 7; ++i)
            ok = detail::readSlot(*standards, 21 + i, units[i], v[i]) && ok;
        if (!ok)
            return false;
        waterQualityStorm = v[0];
        runoffCoefficient = v[1];
        pondingDepth = v[2];
        filterDepth = v[3];
        filterPorosity = v[4];
        gravelDepth = v[5];
        gravelPorosity = v[6];
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace kvon::storage::core
