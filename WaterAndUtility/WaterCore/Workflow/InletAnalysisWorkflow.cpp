/*
 * Runs a pavement inlet analysis in three stages: the road helper finds the catchment, the
 * catchment manager turns it into runoff, and the inlet manager analyses the inlet with that
 * runoff plus the bypass from upstream. For a placed feature, the bypass comes from analysing the
 * upstream inlets one after another; the overloads that take stations are given it by the caller.
 * The latest catchment and result are kept as members, and the water spread is drawn from both, so
 * an update has to succeed before a spread is generated.
 */
#include "InletAnalysisWorkflow.h"

#include "InletDataHelper.h"

#include <WaterAndUtility/WaterCore/Analysis/CatchmentAnalysis.h>
#include <WaterAndUtility/WaterCore/Analysis/InletAnalysis.h>
#include <WaterAndUtility/WaterCore/Rules/InletAnalysisRule.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <algorithm>
#include <cmath>

namespace kvon {

// A null model still constructs, but the database and inlet data helper stay unset, and the update
// by feature then refuses to run.
PavementInletAnalysisWorkflow::PavementInletAnalysisWorkflow(api::CoreModel* model)
    : m_model(model), m_inlet(-1, -1)
{
    // Without the service the rule is initialised with an empty path instead of failing here.
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    m_rule = std::make_shared<InletAnalysisRule>();
    m_rule->initialize(services ? services->resourceDataPath() : std::wstring());
    if (m_model) {
        m_db = m_model->Db();
        m_inletDataHelper = std::make_shared<InletDataHelper>(m_model);
    }
    // The helper starts without a road, road data or lines; these arrive with each update.
    m_roadHelper = std::make_shared<InletAnalysisRoadHelper>(m_model, m_rule, nullptr, nullptr, nullptr,
                                                             std::vector<RoadLocation>());
    m_inletManager = std::make_shared<analysis::InletAnalysisManager>(m_model);
    // The inlet's head packs the catchment record the workflow made: one
    // manager knows it without reading it back.
    m_catchmentManager = m_inletManager->catchmentManager();
    m_roadHelper->useAnalysisManagers(m_inletManager);
}

PavementInletAnalysisWorkflow::~PavementInletAnalysisWorkflow() = default;

// For callers with no road at hand: the road, its data and its lines start out null and are
// dropped on return. A caller analysing several inlets can use the longer overload and keep them.
bool PavementInletAnalysisWorkflow::update(const ClassFeatureID& inlet)
{
    std::shared_ptr<const ModelCore::IRoadModel> road;
    std::shared_ptr<RoadData> roadData;
    std::shared_ptr<RoadLineProvider> roadLines;
    return update(inlet, road, roadData, roadLines, std::vector<RoadLocation>());
}

bool PavementInletAnalysisWorkflow::update(const ClassFeatureID& inlet,
                                           std::shared_ptr<const ModelCore::IRoadModel>& road,
                                           std::shared_ptr<RoadData>& roadData,
                                           std::shared_ptr<RoadLineProvider>& roadLines,
                                           const std::vector<RoadLocation>& highLowPoints)
{
    // Stored before the checks because the bypass calculation looks for this ID among the upstream
    // inlets. A refused call therefore still changes it.
    m_inlet = inlet;
    if (!m_model || !m_db || !m_inletManager || !m_catchmentManager || !m_inletDataHelper || !inlet.isValid()) {
        KVON_LOG(Log::Error, "Failed to call PavementInletAnalysisWorkflow::update...");
        return false;
    }
    // Has to come first: the bypass step below reads the upstream inlets, location type and
    // station range from this same helper.
    if (!m_roadHelper->calculateCatchment(inlet, road, roadData, roadLines, highLowPoints, m_catchment))
        return false;
    if (!m_roadHelper->getCatchmentConfig(inlet, m_catchmentConfig))
        return false;
    analysis::InletInfo info;
    if (!m_inletManager->getAssetInfo(inlet, info))
        return false;
    m_inletDataHelper->getInletData(inlet, info.inletData);
    if (!calculateBypassFromUpstream(info, m_catchmentConfig))
        return false;

    analysis::InletConfig config;
    // The bypass was written to m_result by the step just above, so it goes into the configuration
    // before m_result is replaced further down.
    fillConfig(m_catchment, m_catchmentConfig, m_result.UpstreamBypass, config);
    if (!addCatchmentFlow(config, m_result.UpstreamBypass))
        return false;
    const auto record = m_inletManager->analyze(inlet, config);
    if (!record || !record->getResult())
        return false;
    // Copied so that the spreads can be replaced without touching the result held by the record.
    analysis::InletAnalysisResult result = *record->getResult();
    // The chain's spreads upstream are the workflow's, not the stored run's.
    result.UpstreamSpread = m_result.UpstreamSpread;
    result.UpstreamSpread2 = m_result.UpstreamSpread2;
    m_result = result;
    return true;
}

// For an inlet described by its data and a stretch of road, not by a feature. No upstream chain is
// walked, so the given bypass must already hold everything arriving from upstream.
bool PavementInletAnalysisWorkflow::update(std::shared_ptr<const ModelCore::IRoadModel>& road,
                                           const std::shared_ptr<RoadLineProvider>& roadLines, double startStation,
                                           double endStation, double upstreamBypassFlow, const InletData& inletData,
                                           const analysis::CatchmentConfig& catchmentConfig)
{
    // Written so that NaN fails too.
    if (!road || !roadLines || !inletData.isValid() || !m_inletManager || !m_catchmentManager
        || !(upstreamBypassFlow >= 0.0)) {
        KVON_LOG(Log::Error, "Failed to call PavementInletAnalysisWorkflow::update...");
        return false;
    }
    if (!m_roadHelper->calculateCatchment(road, roadLines, startStation, endStation, inletData, m_catchment)) {
        KVON_LOG(Log::Warning, "Failed to call initRoadInfoByInlet and calculateInletUpstreamAndCatchment");
        return false;
    }
    // Reads m_catchment, so it may only follow a successful catchment calculation.
    return analyzePlacedInlet(inletData, catchmentConfig, upstreamBypassFlow, Log::Warning);
}

bool PavementInletAnalysisWorkflow::update(std::shared_ptr<const ModelCore::IRoadModel>& road, double curbLineOffset,
                                           double startStation, double endStation, double upstreamBypassFlow,
                                           const InletData& inletData,
                                           const analysis::CatchmentConfig& catchmentConfig)
{
    // An invalid inlet is refused by the inlet analysis itself.
    if (!road || !m_inletManager || !m_catchmentManager || !(upstreamBypassFlow >= 0.0)) {
        KVON_LOG(Log::Error, "Failed to call PavementInletAnalysisWorkflow::update...");
        return false;
    }
    if (!m_roadHelper->calculateCurblineCatchment(road, curbLineOffset, startStation, endStation, inletData,
                                                  m_catchment)) {
        KVON_LOG(Log::Error, "Failed to calculate curb line catchment.");
        return false;
    }
    return analyzePlacedInlet(inletData, catchmentConfig, upstreamBypassFlow, Log::Error);
}

// Shared ending of the two station overloads. The inlet is analysed from its data alone, with no
// feature ID, and m_result is replaced only on success, so a failure keeps the previous result.
// The given level applies only to the inlet analysis; a failed catchment flow returns without a
// message here.
bool PavementInletAnalysisWorkflow::analyzePlacedInlet(const InletData& inletData,
                                                       const analysis::CatchmentConfig& catchmentConfig,
                                                       double upstreamBypassFlow, Log::Level failureLevel)
{
    analysis::InletInfo info;
    info.inletData = inletData;
    analysis::InletConfig config;
    fillConfig(m_catchment, catchmentConfig, upstreamBypassFlow, config);
    if (!addCatchmentFlow(config, upstreamBypassFlow))
        return false;
    const auto result = m_inletManager->analyze(info, config);
    if (!result) {
        KVON_LOG(failureLevel, "Failed to process analysis..");
        return false;
    }
    m_result = *result;
    return true;
}

// Leaves the flow Q and the catchment record hash unset. The caller completes them, either through
// addCatchmentFlow or, for upstream inlets, by setting Q to zero.
void PavementInletAnalysisWorkflow::fillConfig(const InletCatchment& catchment,
                                               const analysis::CatchmentConfig& catchmentConfig,
                                               double upstreamBypass, analysis::InletConfig& config) const
{
    config.Catchment.Area = catchment.Area;
    config.Catchment.Boundary = catchment.Boundary;
    config.Catchment.RunoffC = catchment.RunoffCoefficient;
    config.Catchment.TOC = catchment.TimeOfConcentration;
    config.CatchmentConfiguration = catchmentConfig;
    config.InletLocation = catchment.InletLocation;
    config.Gutter = catchment.Gutter.Gutter;
    config.UpstreamBypassFlow = upstreamBypass;
}

bool PavementInletAnalysisWorkflow::addCatchmentFlow(analysis::InletConfig& config, double upstreamBypass)
{
    const auto record = m_catchmentManager->process(config.Catchment, config.CatchmentConfiguration);
    if (!record || !record->getResult())
        return false;
    // The inlet's total flow: with a bypass of 0.5 and a catchment flow of 1.2, Q is 1.7.
    config.Q = upstreamBypass + record->getResult()->Q;
    config.catchment_record_hash = record->getHashID();
    return true;
}

// Finds the flow that upstream inlets let past, and the spread they leave. On grade there is one
// chain of inlets; in a sag there can be two, one from each end of the station range. Any other
// location type fails.
bool PavementInletAnalysisWorkflow::calculateBypassFromUpstream(const analysis::InletInfo& info,
                                                                const analysis::CatchmentConfig& config)
{
    (void)info;
    if (!m_inlet.isValid() || !m_inletManager || !m_inletDataHelper || !m_roadHelper) {
        KVON_LOG(Log::Error, "Failed to get bypass flow...");
        return false;
    }
    // The upstream inlets' catchments go to a second helper, so the first
    // keeps the analysed inlet's.
    InletAnalysisRoadHelper chainHelper(m_model, m_rule, nullptr, nullptr, nullptr, std::vector<RoadLocation>());
    chainHelper.shareRoad(*m_roadHelper);
    // A copy, so reversing it below leaves the helper's own order alone.
    auto inlets = m_roadHelper->upstreamInlets();
    const RoadLocationType type = m_roadHelper->locationType();
    const std::vector<double> stations = m_roadHelper->stationRange();

    if (type == WaterCore::RoadUtils::OnGrade) {
        // The list counts the analysed inlet too, so fewer than two entries means there is no
        // chain to walk.
        if (inlets.size() >= 2 && !stations.empty()) {
            // The chain must run from the farthest inlet down to the analysed one, which
            // bypassChain expects last. A list of self, B, C becomes C, B, self.
            if (inlets.front().inlet == m_inlet)
                std::reverse(inlets.begin(), inlets.end());
            const ChainResult chain = bypassChain(chainHelper, inlets, stations.front(), config);
            m_result.UpstreamBypass = chain.bypass;
            m_result.UpstreamSpread = chain.spread;
        }
        return true;
    }
    if (!WaterCore::RoadUtils::IsSag(type))
        return false;
    // The only entry is taken as the inlet itself, so no bypass is calculated and the station
    // range isn't needed.
    if (inlets.size() == 1)
        return true;
    if (inlets.empty() || stations.size() < 2) {
        KVON_LOG(Log::Error,
                 "Failed to calculate bypass flow for inlet at sag because of invalid upstreamInlets.size()...");
        return false;
    }
    // The inlet's position splits the list into those before it, reached from the first station,
    // and those after it, reached from the second.
    const auto self = std::find_if(inlets.begin(), inlets.end(),
                                   [this](const InletAnalysisRoadHelper::UpstreamInlet& u) { return u.inlet == m_inlet; });
    if (self == inlets.end()) {
        KVON_LOG(Log::Error, "Failed to calculate bypass flow because of missing ref inlet at sag point...");
        return false;
    }
    // Every other inlet lies after this one, so the chain is turned round to start at the second
    // station, and its spread goes to the second upstream spread.
    if (self == inlets.begin()) {
        std::reverse(inlets.begin(), inlets.end());
        const ChainResult chain = bypassChain(chainHelper, inlets, stations[1], config);
        m_result.UpstreamBypass = chain.bypass;
        m_result.UpstreamSpread2 = chain.spread;
    } else if (self + 1 == inlets.end()) {
        const ChainResult chain = bypassChain(chainHelper, inlets, stations[0], config);
        m_result.UpstreamBypass = chain.bypass;
        m_result.UpstreamSpread = chain.spread;
    } else {
        // Both parts include the analysed inlet as their end mark. From A, B, self, C, D come the
        // chains A, B, self and D, C, self. Their bypasses add up, 0.2 and 0.3 giving 0.5, while
        // the spreads stay apart, one for each side.
        const std::vector<InletAnalysisRoadHelper::UpstreamInlet> first(inlets.begin(), self + 1);
        const ChainResult one = bypassChain(chainHelper, first, stations[0], config);
        std::vector<InletAnalysisRoadHelper::UpstreamInlet> second(self, inlets.end());
        std::reverse(second.begin(), second.end());
        const ChainResult other = bypassChain(chainHelper, second, stations[1], config);
        m_result.UpstreamBypass = one.bypass + other.bypass;
        m_result.UpstreamSpread = one.spread;
        m_result.UpstreamSpread2 = other.spread;
    }
    return true;
}

// Walks the inlets from far to near, handing each one's bypass to the next. The last entry is the
// inlet being analysed and is not processed here; it only closes the chain.
PavementInletAnalysisWorkflow::ChainResult
PavementInletAnalysisWorkflow::bypassChain(InletAnalysisRoadHelper& chainHelper,
                                           const std::vector<InletAnalysisRoadHelper::UpstreamInlet>& inlets,
                                           double startStation, const analysis::CatchmentConfig& config)
{
    ChainResult chain;
    double start = startStation;
    // Written as i + 1 < size because size - 1 would wrap round on an empty list.
    for (size_t i = 0; i + 1 < inlets.size(); ++i) {
        const ClassFeatureID& id = inlets[i].inlet;
        analysis::InletInfo info;
        if (!m_inletManager->getAssetInfo(id, info)) {
            KVON_LOG(Log::Warning, "Failed to get inlet information (ID: " << id.featureID << ")");
            // Skipping leaves both the bypass and the start station as they were, so the next
            // inlet's catchment reaches back over this one. With a start of 100 and a skipped
            // inlet at 150, an inlet at 200 drains 100 to 200.
            continue;
        }
        InletCatchment catchment;
        // Chain inlets are treated as on grade even when the analysed inlet sits in a sag.
        if (!chainHelper.calculateCatchment(id, start, WaterCore::RoadUtils::OnGrade, catchment)) {
            KVON_LOG(Log::Warning, "Failed to get inlet catchment information (ID: " << id.featureID << ")");
            continue;
        }
        info.inletData = chainHelper.inletData();
        analysis::InletConfig inletConfig;
        fillConfig(catchment, config, chain.bypass, inletConfig);
        inletConfig.Q = 0.0; // the manager adds the catchment's flow to the bypass
        if (const auto result = m_inletManager->analyze(info, inletConfig)) {
            // What is not intercepted runs on: a design flow of 2.0 with 1.5 intercepted passes
            // 0.5. It replaces the earlier bypass and isn't added to it, since that is already
            // part of the design flow.
            chain.bypass = result->DesignFlow - result->InterceptedFlow;
            chain.spread = result->DownstreamSpread;
        }
        // The next catchment begins where this inlet sits, so the stretches don't overlap.
        start = inlets[i].station;
    }
    return chain;
}

double PavementInletAnalysisWorkflow::inletCatchmentToC() const
{
    const double t = m_catchment.TimeOfConcentration;
    // Squaring tests the size of the value, so anything within 0.0001 of zero counts as not set
    // and the rule's own time is used. Otherwise the value is divided by sixty: 600 gives 10.
    if (t * t > 1e-8)
        return t * 0.016666666666666666;
    return m_rule ? m_rule->inletCatchmentToC() : 0.0;
}

void PavementInletAnalysisWorkflow::setRainfallID(const std::wstring& id)
{
    if (id != m_catchmentConfig.RainfallID)
        m_catchmentConfig.RainfallID = id;
}

// Gives zero when there is no inlet manager.
double PavementInletAnalysisWorkflow::rainfallIntensity(const std::wstring& rainfallID, double ari,
                                                        double tocMinutes) const
{
    return m_inletManager ? m_inletManager->rainfallIntensity(rainfallID, ari, tocMinutes) : 0.0;
}

PavementInletAnalysisWorkflow::RoadLocationType PavementInletAnalysisWorkflow::inletLocationType() const
{
    return m_roadHelper->locationType();
}

// The road helper holds the only copy of the type; the bypass calculation and the water spread
// both read it from there.
void PavementInletAnalysisWorkflow::setInletLocationType(RoadLocationType type)
{
    m_roadHelper->setLocationType(type);
}

void PavementInletAnalysisWorkflow::setRoadModel(const std::shared_ptr<const ModelCore::IRoadModel>& road)
{
    m_roadHelper->setRoadModel(road);
}

// Combines the last catchment with the last result. An update replaces the catchment before its
// analysis runs, so after a failed update the two may belong to different inlets.
bool PavementInletAnalysisWorkflow::generateWaterSpread(WaterSpread& spread) const
{
    WaterSpreadInput analysed;
    analysed.MaxSpread = m_result.MaxSpread;
    analysed.UpstreamSpread = m_result.UpstreamSpread;
    analysed.DownstreamSpread = m_result.DownstreamSpread;
    analysed.UpstreamSpread2 = m_result.UpstreamSpread2;
    analysed.MaxDepth = m_result.MaxDepth;
    return m_roadHelper->generateWaterSpread(m_catchment, analysed, m_roadHelper->locationType(), spread);
}

} // namespace kvon
