#pragma once

// The analysis of one pavement inlet of a road: its catchment on the road
// surface, the catchment's design flow, the flow bypassing the inlets
// upstream on the same gutter, and the inlet engine's result. Runs on the
// caller's thread; nothing is shared between workflows. Flows in ft³/s,
// spreads and depth in feet, as the analysis managers give them.

#include "InletAnalysisHelper.h"
#include "InletData.h"
#include "WaterSpread.h"

#include <WaterAndUtility/WaterCore/Analysis/CatchmentAnalysisComponents.h>
#include <WaterAndUtility/WaterCore/Analysis/ICatchmentProvider.h>
#include <WaterAndUtility/WaterCore/Analysis/InletAnalysisComponents.h>

#include <Oriv_Platform/ClassFeatureID.h>

#include <memory>
#include <string>
#include <vector>

namespace solvane {
class Rainfall;
}

namespace kvon {

class Database;
class GeometryBuffer;
class InletAnalysisRule;
class InletDataHelper;
class RoadData;
class RoadLineProvider;

namespace analysis {
class CatchmentAnalysisManager;
class InletAnalysisManager;
} // namespace analysis

class PavementInletAnalysisWorkflow {
public:
    using RoadLocationType = WaterCore::RoadUtils::RoadLocationType;
    using RoadLocation = WaterCore::RoadUtils::RoadLocation;

    explicit PavementInletAnalysisWorkflow(api::CoreModel* model);
    virtual ~PavementInletAnalysisWorkflow();

    bool update(const ClassFeatureID& inlet);
    // The road objects are in-out: empty ones are filled, so a caller that
    // analyses many inlets of one road reuses them.
    bool update(const ClassFeatureID& inlet, std::shared_ptr<const ModelCore::IRoadModel>& road,
                std::shared_ptr<RoadData>& roadData, std::shared_ptr<RoadLineProvider>& roadLines,
                const std::vector<RoadLocation>& highLowPoints);
    // The inlet placed on the road helper, draining the road between the
    // stations, with the given flow arriving from upstream.
    bool update(std::shared_ptr<const ModelCore::IRoadModel>& road, const std::shared_ptr<RoadLineProvider>& roadLines,
                double startStation, double endStation, double upstreamBypassFlow, const InletData& inletData,
                const analysis::CatchmentConfig& config);
    // The same on a component road, draining along the gutter at the
    // curb-line offset.
    bool update(std::shared_ptr<const ModelCore::IRoadModel>& road, double curbLineOffset, double startStation,
                double endStation, double upstreamBypassFlow, const InletData& inletData,
                const analysis::CatchmentConfig& config);

    double totalFlow() const { return m_result.DesignFlow; }
    double interceptedFlow() const { return m_result.InterceptedFlow; }
    // Not clamped.
    double bypassFlow() const { return m_result.DesignFlow - m_result.InterceptedFlow; }
    double bypassFlowFromUpstream() const { return m_result.UpstreamBypass; }
    double spread() const { return m_result.MaxSpread; }
    const analysis::InletAnalysisResult& result() const { return m_result; }

    double catchmentArea() const { return m_catchment.Area; }
    double runoffCoefficient() const { return m_catchment.RunoffCoefficient; }
    std::shared_ptr<const GeometryBuffer> catchmentBoundary() const { return m_catchment.Boundary; }
    const InletCatchment& catchment() const { return m_catchment; }
    // Minutes: the catchment's, else the rule's.
    double inletCatchmentToC() const;

    double ari() const { return m_catchmentConfig.ARI; }
    void setARI(double ari) { m_catchmentConfig.ARI = ari; }
    std::wstring rainfallID() const { return m_catchmentConfig.RainfallID; }
    void setRainfallID(const std::wstring& id);
    void setRainfall(const std::shared_ptr<solvane::Rainfall>& rainfall) { m_catchmentConfig.Rainfall = rainfall; }
    double rainfallIntensity(const std::wstring& rainfallID, double ari, double tocMinutes) const;

    RoadLocationType inletLocationType() const;
    void setInletLocationType(RoadLocationType type);
    void setRoadModel(const std::shared_ptr<const ModelCore::IRoadModel>& road);
    std::shared_ptr<InletAnalysisRoadHelper> helper() const { return m_roadHelper; }

    // The spread along the gutter from the last result.
    bool generateWaterSpread(WaterSpread& spread) const;

private:
    struct ChainResult {
        double bypass = 0.0;
        double spread = 0.0;
    };

    bool calculateBypassFromUpstream(const analysis::InletInfo& info, const analysis::CatchmentConfig& config);
    ChainResult bypassChain(InletAnalysisRoadHelper& chainHelper,
                            const std::vector<InletAnalysisRoadHelper::UpstreamInlet>& inlets, double startStation,
                            const analysis::CatchmentConfig& config);
    void fillConfig(const InletCatchment& catchment, const analysis::CatchmentConfig& catchmentConfig,
                    double upstreamBypass, analysis::InletConfig& config) const;
    // Q = upstream bypass + the catchment's flow; false without a catchment
    // result.
    bool addCatchmentFlow(analysis::InletConfig& config, double upstreamBypass);
    // The inlet engine on the catchment just made; logs a missing result
    // at the given level.
    bool analyzePlacedInlet(const InletData& inletData, const analysis::CatchmentConfig& catchmentConfig,
                            double upstreamBypassFlow, int failureLevel);

    api::CoreModel* m_model = nullptr;
    Database* m_db = nullptr;
    std::shared_ptr<analysis::InletAnalysisManager> m_inletManager;
    std::shared_ptr<analysis::CatchmentAnalysisManager> m_catchmentManager;
    analysis::CatchmentConfig m_catchmentConfig;
    std::shared_ptr<InletAnalysisRoadHelper> m_roadHelper;
    std::shared_ptr<InletAnalysisRule> m_rule;
    ClassFeatureID m_inlet;
    analysis::InletAnalysisResult m_result;
    InletCatchment m_catchment;
    std::shared_ptr<InletDataHelper> m_inletDataHelper;
};

} // namespace kvon
