#pragma once

// The pavement-drainage defaults of the design standard in force: styles,
// part families and sizes, name prefixes, cover, drops, offsets, spacing, the
// minimum slope by pipe size, the rainfall and the return period. Starts from
// built-in defaults; LoadClp overwrites what the standard defines. Lengths are
// in the standard's unit (metres for "PavementDrainage_Metric", feet for
// "PavementDrainage_Imperial").

#include <Oriv_DesignStandards/DrainageDesignStandards.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <string>
#include <utility>
#include <vector>

namespace kvon::WaterCore::PavementDrainageStandardsUtils {

// The standard of the application's unit culture and its resource data
// folder; true when the model-core service answered (without it only the
// name is set, metric).
bool getPavementDrainageDesignStandard(std::wstring& designStandard, std::wstring& resourcePath);
// Whether a new road gets a drainage network of its own.
bool getAutoInsertDrainageNetwork();

struct PavementDrainageRuleInfo {
    PavementDrainageRuleInfo();
    PavementDrainageRuleInfo(const std::wstring& designStandard, const std::wstring& resourcePath);

    void init();
    // Fills the record from the standard (and the drainage rule templates);
    // what they do not define keeps its value. Never throws.
    void LoadClp();

    double getSumpDepth() const { return inletSumpDepth; }
    double getPipeDrop() const { return pipeDrop; }
    double getHorizontalOffset() const { return horizontalOffset; }
    double getLongitudinalOffset() const { return longitudinalOffset; }
    std::wstring getDefaultNetworkName() const { return defaultNetworkName; }
    std::wstring getInletGlobalFamilyName() const { return inletGlobalFamilyName; }
    std::wstring getInletGlobalSizeName() const { return inletGlobalSizeName; }
    std::wstring getManholeGlobalFamilyName() const { return manholeGlobalFamilyName; }
    std::wstring getManholeGlobalSizeName() const { return manholeGlobalSizeName; }
    std::wstring getEndStructureGlobalFamilyName() const { return endStructureGlobalFamilyName; }
    std::wstring getEndStreuctureGlobalSizeName() const { return endStructureGlobalSizeName; }
    const std::wstring& getPipeNamePrefix() const { return pipeNamePrefix; }
    const std::wstring& getInletNamePrefix() const { return inletNamePrefix; }
    const std::wstring& getManholeNamePrefix() const { return manholeNamePrefix; }
    // The slope of the table size equal to `pipeSize` (within 0.001), else
    // of the next smaller one; the first below the table, the last above it.
    double getMinSlope(double pipeSize) const;
    // Metric when the standard's name contains "Metric".
    UnitCulture getUnitCulture() const;

    std::string standardsSection;
    bool reservedFlag;
    double minPipeCover;
    bool holdOutfallInvert;
    std::pair<double, double> pairDefault;
    double valueA;
    double valueB;
    double inletSumpDepth;
    double pipeDrop;
    double horizontalOffset;
    double longitudinalOffset;
    std::wstring defaultNetworkName;
    double maxInletSpacing;
    std::vector<PipeSlopeValues> pipeSizeSlopes;
    double connectorValue;
    std::wstring inletStyle;
    std::wstring manholeStyle;
    std::wstring pipelineStyle;
    std::wstring pipelineMaterial;
    std::wstring inletGlobalFamilyName;
    std::wstring inletGlobalSizeName;
    std::wstring manholeGlobalFamilyName;
    std::wstring manholeGlobalSizeName;
    std::wstring endStructureGlobalFamilyName;
    std::wstring endStructureGlobalSizeName;
    std::wstring designStandard;
    std::wstring resourcePath;
    std::wstring pipeNamePrefix;
    std::wstring inletNamePrefix;
    std::wstring manholeNamePrefix;
    std::wstring rainfall;
    double returnPeriod;

private:
    void loadFromStandard();
    void loadFromRules();
};

} // namespace kvon::WaterCore::PavementDrainageStandardsUtils

namespace kvon::WaterCore {
using PavementDrainageStandardsUtils::PavementDrainageRuleInfo;
}
