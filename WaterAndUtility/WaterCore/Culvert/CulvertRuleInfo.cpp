#include "CulvertRuleInfo.h"

#include "CulvertDataUtils.h"

#include <WaterAndUtility/WaterCore/WaterCoreConstants.h>

#include <Oriv_DesignStandards/CulvertAnalysisVecticalUtils.h>
#include <Oriv_DesignStandards/DrainageDesignStandards.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <exception>

namespace kvon::WaterCore {

CulvertRuleInfo::CulvertRuleInfo() { init(); }

CulvertRuleInfo::CulvertRuleInfo(const std::wstring& name, const std::wstring& folder)
    : ruleName(name), standardsFolder(folder)
{
    init();
}

CulvertRuleInfo::~CulvertRuleInfo() = default;

void CulvertRuleInfo::init()
{
    // The members' own initial values, keeping the set's name and folder.
    CulvertRuleInfo fresh{NoInit()};
    fresh.ruleName = ruleName;
    fresh.standardsFolder = standardsFolder;
    *this = fresh;
}

std::shared_ptr<DrainageDesignStandards> CulvertRuleInfo::LoadDesignStandards() const
{
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    std::wstring name = ruleName;
    if (name.empty())
        name = services && services->unitCulture() == UC_Imperial ? CrossDrainageDesignStandard_Imperial
                                                                  : CrossDrainageDesignStandard_Metric;
    std::wstring folder = standardsFolder;
    if (folder.empty() && services)
        folder = services->resourceDataPath();
    if (folder.empty())
        return nullptr;
    bool ok = false;
    auto standards = std::make_shared<DrainageDesignStandards>(name, folder, ruleType, ok);
    return ok ? standards : nullptr;
}

bool CulvertRuleInfo::LoadClp()
{
    try {
        const auto standards = LoadDesignStandards();
        if (!standards)
            return false;
        bool all = standards->evalAutoInsertCulvert(autoInsert);
        all = standards->evalAutoUpdateCulvert(autoUpdate) && all;
        all = standards->evalDefaultCulvertStyle(defaultCulvertStyle) && all;
        all = standards->evalLocateWaterShedTol(watershedTolerance) && all;
        all = standards->evalFreeboardForCulvert(freeboard) && all;
        all = standards->evalMinCulvertCover(minCover) && all;
        all = standards->evalMaxCulvertCover(maxCover) && all;
        all = standards->evalMinCulvertVelocity(minVelocity) && all;
        all = standards->evalMaxCulvertVelocity(maxVelocity) && all;
        // The limits are kept in metres and m/s whatever the set's unit.
        imperialSet = standards->unitCulture() == UC_Imperial;
        if (imperialSet)
            for (double* value : {&freeboard, &minCover, &maxCover, &minVelocity, &maxVelocity})
                *value *= 0.3048;

        DrainageDesignStandards::CulvertDefaults config;
        bool found = false;
        if (configFilterShape != solvane::CulvertShapeNone && configFilterValue > 0)
            found = standards->getCulvertConfigSettings(configFilterValue, configFilterShape, config);
        else if (!familyId.empty())
            found = standards->getContentBasedCulvertConfigSettings(ToUtf8(familyId), config);
        else if (!configNameFilter.empty())
            found = standards->getCulvertConfigSettings(configNameFilter, config);
        if (!found) {
            config = DrainageDesignStandards::CulvertDefaults();
            found = standards->getCulvertConfigSettings(defaultCulvertStyle, config);
        }
        if (!found)
            return false;
        if (!config.styleName.empty())
            defaultCulvertStyle = config.styleName;
        configValue1 = config.values[0];
        configValue4 = config.values[1];
        configValue2 = config.values[2];
        configValue3 = config.values[3];
        configValue5 = config.values[4];
        configReal = config.flow;
        if (familyId.empty())
            familyId = Utf8ToW(config.familyId);

        manningsCoefficients.clear();
        for (const auto category : {solvane::MaterialCategoryConcrete, solvane::MaterialCategoryCorrugatedMetal}) {
            std::array<double, 3> n{0.0, 0.0, 0.0};
            all = standards->getManningsSettings(category, n[0], n[1], n[2]) && all;
            manningsCoefficients[category] = n;
        }
        return all;
    } catch (const std::exception&) {
        return false;
    }
}

std::wstring CulvertRuleInfo::getCulvertManualStyle() const
{
    if (!familyId.empty())
        return CulvertDataUtils::GetContentBasedCulvertStyleStr(familyId);
    if (!defaultCulvertStyle.empty())
        return L"Culvert/" + defaultCulvertStyle;
    return std::wstring();
}

bool CulvertRuleInfo::mannings(solvane::MaterialCategory category, double& defaultN, double& minN, double& maxN) const
{
    if (manningsCoefficients.empty())
        return false;
    const auto found = manningsCoefficients.find(category);
    if (found == manningsCoefficients.end())
        return false;
    defaultN = found->second[0];
    minN = found->second[1];
    maxN = found->second[2];
    return true;
}

bool CulvertRuleInfo::getMCoefForCulvertType(solvane::CulvertMaterialType material, double& defaultN, double& minN,
                                             double& maxN) const
{
    return mannings(CulvertAnalysisVecticalUtils::getMaterialCategory(material), defaultN, minN, maxN);
}

bool CulvertRuleInfo::getMCoefForCulvertType(CulvertType type, double& defaultN, double& minN, double& maxN) const
{
    const auto category = type == CulvertType_Concrete          ? solvane::MaterialCategoryConcrete
                          : type == CulvertType_CorrugatedMetal ? solvane::MaterialCategoryCorrugatedMetal
                                                                : solvane::MaterialCategoryOther;
    return mannings(category, defaultN, minN, maxN);
}

void CulvertRuleInfo::setCulvertConfigFilter(const int& value, const solvane::CulvertShapeType& shape)
{
    configFilterValue = value;
    configFilterShape = shape;
    familyId.clear();
}

void CulvertRuleInfo::setCulvertConfigFilter(const std::wstring& text)
{
    std::wstring guid;
    if (StringUtils::FindGuid(text, guid))
        familyId = guid;
    else
        configNameFilter = StringUtils::Replace(text, L"Culvert/", L"");
}

void CulvertRuleInfo::setCulvertConfigFilterByFamilyId(const std::wstring& id)
{
    if (!id.empty())
        familyId = id;
}

} // namespace kvon::WaterCore
