#include "DrainageBasinRuleInfo.h"

#include "BioretentionRuleInfo.h"
#include "StorageRuleSlots.h"

#include <Oriv_Platform/Units/UnitConverter.h>

namespace kvon::storage::core {

const wchar_t* const DrainageBasinRuleInfo::WaterMaterialDefaultValue = BioretentionRuleInfo::WaterMaterialDefaultValue;
const wchar_t* const DrainageBasinRuleInfo::MaterialGravelDefaultValue =
    BioretentionRuleInfo::MaterialGravelDefaultValue;
const wchar_t* const DrainageBasinRuleInfo::MaterialGrassDefaultValue = BioretentionRuleInfo::MaterialGrassDefaultValue;
const wchar_t* const DrainageBasinRuleInfo::MaterialStoneDefaultValue = BioretentionRuleInfo::MaterialStoneDefaultValue;
const wchar_t* const DrainageBasinRuleInfo::DesignStandards_Metric = L"DrainageBasin_Metric";
const wchar_t* const DrainageBasinRuleInfo::DesignStandards_Imperial = L"DrainageBasin_Imperial";

void DrainageBasinRuleInfo::init()
{
    freeboardHeight = UnitConverter::UnitToMeters(UOM_Foot, FreeboardHeightDefaultValueFeet);
    maxDepth = UnitConverter::UnitToMeters(UOM_Foot, MaxDepthDefaultValueFeet);
    bermHeight = UnitConverter::UnitToMeters(UOM_Foot, BermHeightDefaultValueFeet);
    bermWidth = UnitConverter::UnitToMeters(UOM_Foot, BermWithDefaultValueFeet);
    bermSlope = SlopeDefaultValue;
    bottomSlope = SlopeDefaultValue;
    BioretentionRuleInfo::setDefaultStyles(drainageBasinStyle, insideGrading, outsideGrading);
}

void DrainageBasinRuleInfo::getElevations(double groundElevation, double& topElevation, double& bottomElevation) const
{
    topElevation = groundElevation + bermHeight;
    bottomElevation = topElevation - freeboardHeight - maxDepth;
}

bool DrainageBasinRuleInfo::loadClp()
{
    using detail::SlotUnit;
    try {
        const std::wstring name = detail::isImperialModel() ? DesignStandards_Imperial : DesignStandards_Metric;
        const auto standards = detail::openStorageStandards(name, "DrainageBasin");
        if (!standards)
            return false;
        // Slots 1-4 are lengths (3 the berm width, 4 its height), 5-12 ratios.
        double v[13] = {};
        bool ok = true;
        for (int slot = 1; slot <= 12; ++slot)
            ok = detail::readSlot(*standards, slot, slot <= 4 ? SlotUnit::Metres : SlotUnit::Ratio, v[slot]) && ok;
        std::wstring surface, bank, bottom, grading;
        ok = detail::readSlot(*standards, 13, surface) && ok;
        ok = detail::readSlot(*standards, 14, bank) && ok;
        ok = detail::readSlot(*standards, 15, bottom) && ok;
        ok = detail::readSlot(*standards, 16, grading) && ok;
        if (!ok)
            return false;
        freeboardHeight = v[1];
        maxDepth = v[2];
        bermWidth = v[3];
        bermHeight = v[4];
        bermSlope = v[5];
        bottomSlope = v[6];
        outsideGrading.type = 1;
        outsideGrading.cutRun = v[7];
        outsideGrading.cutRise = v[8];
        outsideGrading.fillRun = v[9];
        outsideGrading.fillRise = v[10];
        insideGrading.type = 1;
        insideGrading.cutRun = v[11];
        insideGrading.cutRise = v[12];
        drainageBasinStyle.surfaceMaterial = surface;
        drainageBasinStyle.bankMaterial = bank;
        drainageBasinStyle.bottomMaterial = bottom;
        for (GradingStyle* g : {&insideGrading, &outsideGrading})
            g->cutMaterial = g->fillMaterial = grading;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

ModelCore::ModelStorage::BasinGrading DrainageBasinRuleInfo::ToBasinGrading(const GradingStyle& style)
{
    ModelCore::ModelStorage::BasinGrading g;
    g.cutRun = style.cutRun;
    g.cutRise = style.cutRise;
    g.fillRun = style.fillRun;
    g.fillRise = style.fillRise;
    g.cutMaterial = style.cutMaterial;
    g.fillMaterial = style.fillMaterial;
    return g;
}

} // namespace kvon::storage::core
