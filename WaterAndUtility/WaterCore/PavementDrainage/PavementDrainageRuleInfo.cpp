#include "PavementDrainageRuleInfo.h"

#include <WaterAndUtility/WaterCore/Rules/InletAnalysisRule.h>
#include <WaterAndUtility/WaterCore/WaterCoreConstants.h>
#include <WaterAndUtility/WaterCore/Rules/PipeSizingRule.h>

#include <Oriv_Data/ModelSettings.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QString>

#include <exception>

namespace kvon::WaterCore::PavementDrainageStandardsUtils {

namespace {

// Two pipe sizes are the same within 0.001.
constexpr double kSlopeTolerance = 1e-6;

bool pdriSame(double a, double b)
{
    return (a - b) * (a - b) <= kSlopeTolerance;
}

} // namespace

bool getPavementDrainageDesignStandard(std::wstring& designStandard, std::wstring& resourcePath)
{
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const int culture = services ? static_cast<int>(services->unitCulture()) : 0;
    designStandard = culture == 1 ? L"PavementDrainage_Imperial" : L"PavementDrainage_Metric";
    if (!services)
        return false;
    resourcePath = services->resourceDataPath();
    return true;
}

bool getAutoInsertDrainageNetwork()
{
    std::wstring designStandard, resourcePath;
    if (!getPavementDrainageDesignStandard(designStandard, resourcePath))
        return false;
    bool ok = false;
    const DrainageDesignStandards standards(designStandard, resourcePath, DrainageStandardsSection, ok);
    bool insert = false;
    return ok && standards.evalAutoInsertDrainageNetwork(insert) && insert;
}

PavementDrainageRuleInfo::PavementDrainageRuleInfo()
{
    init();
}

PavementDrainageRuleInfo::PavementDrainageRuleInfo(const std::wstring& standard, const std::wstring& path)
    : designStandard(standard), resourcePath(path)
{
    init();
}

void PavementDrainageRuleInfo::init()
{
    standardsSection = "PavementDrainage";
    reservedFlag = true;
    minPipeCover = 1.3;
    holdOutfallInvert = false;
    pairDefault = {0.5, 0.5};
    valueA = 0.02;
    valueB = 0.2;
    inletSumpDepth = 0.6;
    pipeDrop = 0.03;
    horizontalOffset = 0.0;
    longitudinalOffset = 0.914;
    defaultNetworkName = L"Drainage Network";
    maxInletSpacing = 100.0;
    pipeSizeSlopes.clear();
    connectorValue = 2.5;
    inletStyle = L"PipeConnector/Metal Junction - Square";
    manholeStyle = L"PipeConnector/Manhole - Round";
    pipelineStyle = L"Pipeline/Metal Pipe";
    pipelineMaterial = L"Concrete";
    inletGlobalFamilyName.clear();
    inletGlobalSizeName.clear();
    manholeGlobalFamilyName.clear();
    manholeGlobalSizeName.clear();
    endStructureGlobalFamilyName.clear();
    endStructureGlobalSizeName.clear();
    pipeNamePrefix.clear();
    inletNamePrefix.clear();
    manholeNamePrefix.clear();
    rainfall = ModelSettings::DefaultRainfallID;
    returnPeriod = 10.0;
}

void PavementDrainageRuleInfo::LoadClp()
{
    try {
        bool named = !designStandard.empty() && !resourcePath.empty();
        if (!named)
            named = getPavementDrainageDesignStandard(designStandard, resourcePath);
        if (named)
            loadFromStandard();
        if (!resourcePath.empty())
            loadFromRules();
    } catch (const std::exception& e) {
        KVON_LOG(Log::Warning, "The pavement drainage standard was not loaded whole: " << e.what());
    } catch (...) {
        KVON_LOG(Log::Warning, "The pavement drainage standard was not loaded whole.");
    }
}

void PavementDrainageRuleInfo::loadFromStandard()
{
    bool ok = false;
    const DrainageDesignStandards standards(designStandard, resourcePath, standardsSection, ok);
    if (!ok)
        return;
    standards.evalMinPipeCover(minPipeCover);
    std::wstring name;
    if (standards.evalDefaultInletStyle(name))
        inletStyle = L"PipeConnector/" + name;
    if (standards.evalDefaultManholeStyle(name))
        manholeStyle = L"PipeConnector/" + name;
    if (standards.evalDefaultPipelineStyle(name))
        pipelineStyle = L"Pipeline/" + name;
    standards.evalDefaultInletSumpDepth(inletSumpDepth);
    standards.evalPipeDrop(pipeDrop);
    standards.evalHorizontalOffset(horizontalOffset);
    standards.evalLongitudinalOffset(longitudinalOffset);
    standards.evalDefaultNetworkName(defaultNetworkName);
    standards.evalDefaultInletGlobalFamilyName(inletGlobalFamilyName);
    standards.evalDefaultInletGlobalSizeName(inletGlobalSizeName);
    standards.evalDefaultManholeGlobalFamilyName(manholeGlobalFamilyName);
    standards.evalDefaultManholeGlobalSizeName(manholeGlobalSizeName);
    standards.evalDefaultEndStructureGlobalFamilyName(endStructureGlobalFamilyName);
    standards.evalDefaultEndStructureGlobalSizeName(endStructureGlobalSizeName);
    standards.evalMaxInletSpacing(maxInletSpacing);
    pipeSizeSlopes = standards.getPipeSizeSlopeValues();
    standards.evalDefaultPipelineMaterial(pipelineMaterial);
    standards.evalDefaultPipelineNamePrefix(pipeNamePrefix);
    standards.evalDefaultInletNamePrefix(inletNamePrefix);
    standards.evalDefaultManholeNamePrefix(manholeNamePrefix);
}

void PavementDrainageRuleInfo::loadFromRules()
{
    // The return period and the rainfall come from the drainage rule
    // templates; a missing template keeps the defaults.
    InletAnalysisRule inletRule;
    if (inletRule.initialize(resourcePath))
        returnPeriod = inletRule.ari();
    else
        KVON_LOG(Log::Warning, "The inlet analysis template is missing or unreadable in "
                                   << QString::fromStdWString(resourcePath) << "; the return period stays "
                                   << returnPeriod << ".");
    PipeSizingRule pipeRule;
    if (pipeRule.initialize(resourcePath)) {
        // A template without a default rainfall keeps the one there is.
        const std::wstring named = Utf8ToW(pipeRule.defaultRainfall());
        if (!named.empty())
            rainfall = named;
    }
}

double PavementDrainageRuleInfo::getMinSlope(double pipeSize) const
{
    if (pipeSizeSlopes.empty())
        return 0.0;
    // A size between two table sizes takes the smaller one's slope; only a
    // size below the first takes the first. (Slopes are small numbers: a
    // slope of 0.0008 is a value, not an absent one.)
    const PipeSlopeValues* previous = nullptr;
    for (const PipeSlopeValues& entry : pipeSizeSlopes) {
        if (pdriSame(entry.pipeSize, pipeSize) || pipeSize * pipeSize <= kSlopeTolerance)
            return entry.minSlope;
        if ((previous ? previous->pipeSize : 0.0) < pipeSize && pipeSize < entry.pipeSize)
            return previous ? previous->minSlope : entry.minSlope;
        previous = &entry;
    }
    return pipeSizeSlopes.back().minSlope;
}

UnitCulture PavementDrainageRuleInfo::getUnitCulture() const
{
    return StringUtils::Contains(designStandard, L"Metric", false) ? UnitCulture(0) : UnitCulture(1);
}

} // namespace kvon::WaterCore::PavementDrainageStandardsUtils
