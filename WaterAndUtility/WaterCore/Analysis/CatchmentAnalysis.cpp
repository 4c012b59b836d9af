/*
 * Computes a catchment's peak flow from its area, runoff coefficient and rainfall intensity.
 * process fixes the duration that enters the configuration's id, and run takes its duration from
 * the same durationFor, so id and calculation follow one rule. The intensity comes from the
 * configured rainfall, or from the inlet rule when that yields nothing. run also replaces
 * m_config, whose attached rainfall rainfallIntensity reads, so the outcome of a direct call to
 * rainfallIntensity can depend on the run before it.
 */
#include "CatchmentAnalysis.h"

#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>
#include <WaterAndUtility/WaterCore/Rules/InletAnalysisRule.h>
#include <WaterAndUtility/WaterCore/Utils/DrainageUtils.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_HydrologyEngine/HydrologyFormulas.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_StormSeries/Rainfall.h>

#include <cmath>

namespace kvon {
namespace analysis {

namespace {

bool catchmentGiven(double value)
{
    // True for a magnitude above 0.0001, so 0 and tiny remainders count as not given. NaN fails
    // the comparison and counts as not given too; a negative value such as -5 counts as given.
    return value * value > 1e-8;
}

double secondsToMinutes(double seconds)
{
    return seconds * 0.016666666666666666;
}

} // namespace

CatchmentAnalysisManager::CatchmentAnalysisManager(const api::CoreModel* model)
    : m_model(model), m_rule(std::make_shared<InletAnalysisRule>())
{
    if (m_model && !m_model->getModelDataFolder().empty())
        init(File::ConcatPaths(File::ConcatPaths(m_model->getModelDataFolder(), L"Resources/Analysis/"),
                               CatchmentInfo::GetRootName()));
    // The rule is initialised before its period is read below, and with an empty path when the
    // service is missing.
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    m_rule->initialize(services ? services->resourceDataPath() : std::wstring());
    m_config.ARI = m_rule->ari();
}

CatchmentAnalysisManager::~CatchmentAnalysisManager() = default;

double CatchmentAnalysisManager::durationFor(const CatchmentInfo& info, const CatchmentConfig& config) const
{
    // TOC is in seconds, the other two sources in minutes. A TOC of 900 gives 15 whatever the
    // configuration says; with a TOC of 0 and a Duration of 20 the result is 20.
    if (catchmentGiven(info.TOC))
        return secondsToMinutes(info.TOC);
    return catchmentGiven(config.Duration) ? config.Duration : m_rule->inletCatchmentToC();
}

std::shared_ptr<CatchmentAnalysisManager::Record> CatchmentAnalysisManager::process(const CatchmentInfo& info,
                                                                                    const CatchmentConfig& config)
{
    // The duration used names the configuration: the rule's when neither the
    // catchment nor the caller gives one, none when the catchment has its own.
    CatchmentConfig used = config;
    // The catchment's own time is already part of its object hash. Leaving the unused Duration in
    // would give one result several ids: callers passing 10 and 20 minutes would store it twice.
    used.Duration = catchmentGiven(info.TOC) ? 0.0 : durationFor(info, config);
    return BaseAnalysisManager::process(info, used);
}

std::shared_ptr<CatchmentAnalysisResult> CatchmentAnalysisManager::run(const CatchmentInfo& info,
                                                                      const CatchmentConfig& config)
{
    // Must come before the intensity is asked for, since rainfallIntensity looks for the attached
    // rainfall in m_config.
    m_config = config;
    const double areaAcres = UnitConverter::UnitToUnit(UOM_Hectare, UOM_Acre, info.Area);
    const double duration = durationFor(info, config);
    const double intensity = rainfallIntensity(m_config.RainfallID, m_config.ARI, duration);
    // Written as a negation so that a NaN intensity is reported as well.
    if (!(intensity > 0.0))
        KVON_LOG(Log::Warning, "The rainfall gives no intensity for " << m_config.ARI << " years and " << duration
                                                                        << " min; the catchment's flow is 0.");
    if (!catchmentGiven(info.RunoffC))
        KVON_LOG(Log::Debug, "Found 0.0 runoff Coefficient while analyzing inlet... ");
    // For 2 ha (4.94 acres), a coefficient of 0.5 and 3 in/h, the formula in the header gives
    // 1.008 x 0.5 x 3 x 4.94, about 7.5 ft³/s.
    const double q = ModelCore::ModelWater::rationalPeakFlowCfs(info.RunoffC, intensity, areaAcres);
    // No runoff, no area or no rain is a flow of 0, stored like any other;
    // only a flow that is no number or below 0 comes from values that make
    // no catchment, and is refused.
    if (!std::isfinite(q) || q < 0.0) {
        KVON_LOG(Log::Warning, "The catchment gives no flow (area " << info.Area << " ha, runoff coefficient "
                                                                   << info.RunoffC << ", intensity " << intensity
                                                                   << " in/h); it is not analysed.");
        return nullptr;
    }
    auto result = std::make_shared<CatchmentAnalysisResult>();
    result->RainfallIntensity = intensity;
    result->Q = q;
    return result;
}

double CatchmentAnalysisManager::rainfallIntensity(const std::wstring& rainfallID, double ari,
                                                   double durationMin) const
{
    double intensity = 0.0;
    if (!rainfallID.empty()) {
        std::shared_ptr<solvane::Rainfall> rainfall = m_config.Rainfall;
        // The id is compared so that a curve attached for another rainfall is not used for this
        // one.
        if (!rainfall || rainfall->id() != rainfallID)
            rainfall = RainfallManager::Instance().getRainfall(rainfallID);
        if (rainfall)
            intensity = ModelCore::ModelWater::DrainageUtils::calculateInMinute(rainfall, ari, durationMin,
                                                                               solvane::RainfallUnit_InchPerHour);
    }
    // An empty id, an unknown rainfall and an intensity of 0 all end up at the rule. A negative
    // intensity passes here, and run then refuses the negative flow it leads to.
    if (catchmentGiven(intensity))
        return intensity;
    return m_rule->rainfallIntensity(ari, durationMin);
}

} // namespace analysis
} // namespace kvon
