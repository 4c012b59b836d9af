#pragma once

// The cross-drainage (culvert) design settings of a model, read from the
// "CrossDrainage_Metric" or "CrossDrainage_Imperial" design standards:
// automatic insertion and update, the culvert style and configuration,
// freeboard, cover and velocity limits (in metres and m/s: an imperial
// set's feet are converted as it is read), the
// watershed tolerance and Manning's n of the material categories.

#include <Oriv_FlowSolver/CulvertTypes.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace kvon {

class DrainageDesignStandards;

// Material categories by their culvert type: 1 and 2; anything else 0.
enum CulvertType : int { CulvertType_Other = 0, CulvertType_Concrete = 1, CulvertType_CorrugatedMetal = 2 };

namespace WaterCore {

class CulvertRuleInfo {
public:
    CulvertRuleInfo();
    CulvertRuleInfo(const std::wstring& ruleName, const std::wstring& standardsFolder);
    CulvertRuleInfo(const CulvertRuleInfo&) = default;
    CulvertRuleInfo& operator=(const CulvertRuleInfo&) = default;
    virtual ~CulvertRuleInfo();

    void init();
    std::shared_ptr<DrainageDesignStandards> LoadDesignStandards() const;
    bool LoadClp();

    const std::wstring& getFamilyId() const { return familyId; }
    std::wstring getCulvertManualStyle() const;
    bool getMCoefForCulvertType(solvane::CulvertMaterialType material, double& defaultN, double& minN,
                                double& maxN) const;
    bool getMCoefForCulvertType(CulvertType type, double& defaultN, double& minN, double& maxN) const;
    void setCulvertConfigFilter(const int& value, const solvane::CulvertShapeType& shape);
    void setCulvertConfigFilter(const std::wstring& text);
    void setCulvertConfigFilterByFamilyId(const std::wstring& id);

    bool autoInsert = true;
    bool autoUpdate = true;
    double freeboard = 0.3;
    double minCover = 1.0;
    double maxCover = 3.0;
    double minVelocity = 0.6;
    double maxVelocity = 3.0;
    double watershedTolerance = 3.0;
    double ruleReal1 = 10.0;
    double ruleReal2 = 0.02;
    double ruleReal3 = 0.2;
    // The chosen configuration: shape, material category, entrance type,
    // barrel count, its flow and size.
    int32_t configValue1 = 1;
    int32_t configValue2 = 1;
    int32_t configValue3 = 3;
    int32_t configValue4 = 1;
    double configReal = 0.0; // the configuration's flow, in the set's unit
    bool imperialSet = false;  // the loaded set is in feet and ft³/s
    int32_t configValue5 = 100;
    std::string depthFormula = "(dc+d)/2";
    std::map<solvane::MaterialCategory, std::array<double, 3>> manningsCoefficients;
    std::string ruleType = "Culvert";
    std::wstring ruleName;
    std::wstring standardsFolder;
    int32_t ruleInt = 0;
    std::wstring defaultCulvertStyle;
    std::wstring familyId;
    std::wstring configNameFilter;
    int32_t configFilterValue = -1;
    solvane::CulvertShapeType configFilterShape = solvane::CulvertShapeNone;

private:
    struct NoInit {};
    explicit CulvertRuleInfo(NoInit) {}
    bool mannings(solvane::MaterialCategory category, double& defaultN, double& minN, double& maxN) const;
};

} // namespace WaterCore
} // namespace kvon
