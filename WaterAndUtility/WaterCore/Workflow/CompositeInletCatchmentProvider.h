#pragma once

// Where an inlet's catchment comes from: the road helper when the inlet lies
// on a road, else what its last stored analysis used, else fixed defaults
// (both marked as no road catchment, so the panel can say why).

#include <WaterAndUtility/WaterCore/Analysis/ICatchmentProvider.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kvon {

class InletAnalysisRoadHelper;
class InletAnalysisRule;
class RoadData;
class RoadLineProvider;
struct WaterSpread;

namespace analysis {
class CatchmentAnalysisManager;
class InletAnalysisManager;
} // namespace analysis
struct WaterSpreadInput;

namespace api {
class CoreModel;
}
namespace ModelCore {
class IRoadModel;
}

class CompositeInletCatchmentProvider : public ICatchmentProvider {
public:
    // Shown for a default catchment.
    static const wchar_t* const OffRoadNote;

    // Without a rule the provider makes one from the resource-data folder.
    CompositeInletCatchmentProvider(api::CoreModel* model, const std::shared_ptr<InletAnalysisRule>& rule);
    ~CompositeInletCatchmentProvider() override;

    std::shared_ptr<InletAnalysisRule> rule() const { return m_rule; }

    bool calculateCatchment(const ClassFeatureID& inlet, InletCatchment& catchment) override;
    bool getCatchmentConfig(const ClassFeatureID& inlet, analysis::CatchmentConfig& config) override;
    // Always true: area, runoff coefficient and time of concentration of the
    // catchment the inlet's head record names, or the defaults.
    bool catchmentFromRecords(const ClassFeatureID& inlet, InletCatchment& catchment);
    // The spread along the road catchment last calculated for this inlet
    // from its analysed spreads (feet); false for a default catchment.
    bool generateWaterSpread(const ClassFeatureID& inlet, const InletCatchment& catchment,
                             const WaterSpreadInput& analysed, WaterSpread& spread);

    // Reads stored analyses through the caller's managers instead of its own.
    void useManagers(const std::shared_ptr<analysis::InletAnalysisManager>& inlets);

private:
    std::unique_ptr<InletAnalysisRoadHelper> roadHelper(const std::shared_ptr<const ModelCore::IRoadModel>& road) const;
    // Made on first use: most catchments come from the road.
    bool makeManagers();

    api::CoreModel* m_model = nullptr;
    std::shared_ptr<InletAnalysisRule> m_rule;
    std::shared_ptr<analysis::CatchmentAnalysisManager> m_catchmentManager;
    std::shared_ptr<analysis::InletAnalysisManager> m_inletManager;
    std::unique_ptr<InletAnalysisRoadHelper> m_lastHelper;
    ClassFeatureID m_lastInlet;
    // What a road's inlets share, made once per road for the provider's
    // life (one sizing asks every inlet of the road): its data, lines and
    // high and low points.
    struct RoadPieces;
    mutable std::map<std::pair<int64_t, int64_t>, std::shared_ptr<const RoadPieces>> m_roads;
};

} // namespace kvon
