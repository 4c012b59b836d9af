#pragma once

// Fixed texts of the water library: where rainfall content lives, the names
// of the drainage design standards and the exported equation line.

#include <string>

namespace kvon {

extern const std::wstring RainfallItemExtension;
extern const std::wstring RainfallRuleFolder;
extern const std::wstring RainfallDataFolderSuffix;

extern const std::wstring CrossDrainageDesignStandard_Metric;
extern const std::wstring CrossDrainageDesignStandard_Imperial;
extern const std::wstring PavementDrainageDesignStandard_Metric;
extern const std::wstring PavementDrainageDesignStandard_Imperial;
extern const std::string DrainageStandardsSection;

extern const std::string EquationFormPrefix;

// The culvert family a culvert style without a family GUID stands for.
extern const std::wstring DefaultCulvertFamilyId;

} // namespace kvon
