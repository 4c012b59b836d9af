#pragma once

// One drainage network while it is designed: structures and pipes in the
// network's frame, the pavement rules answering the adjustment's hooks, the
// pipe-sizing rule (its minimum catch-basin diameter given to the base), and
// an outfall handler per outfall vertex.

#include "PavementDrainageRuleInfo.h"

#include <Oriv_UtilityModelAPI/ConnectivityUtils.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kvon {
class PipeSizingRule;
}
namespace kvon::WaterCore::OutfallUtils {
class OutfallHandler;
}

namespace kvon::WaterModelAPI {

class DrainageGraph : public UtilityModelAPI::ConnectivityUtils::NetworkGraph {
public:
    using OutfallHandler = WaterCore::OutfallUtils::OutfallHandler;
    using EdgeProperties = UtilityModelAPI::ConnectivityUtils::EdgeProperties;

    // The pipe-sizing rule is read from the model-core service's resource
    // folder (an empty folder without the service: the rule reports it).
    DrainageGraph(const WaterCore::PavementDrainageRuleInfo& ruleInfo, const std::wstring& coordinateSystem);
    ~DrainageGraph() override;
    DrainageGraph(const DrainageGraph&) = default;
    DrainageGraph& operator=(const DrainageGraph&) = default;

    const std::map<int, std::pair<std::shared_ptr<OutfallHandler>, int>>& getOutfallHandlersMap() const
    {
        return m_outfallHandlers;
    }
    // False unless the vertex is an outfall with exactly one pipe in; a
    // second handler replaces the first.
    bool addOutfallHandler(int vertexId, const std::shared_ptr<OutfallHandler>& handler);

    std::vector<int> getInletIdList() const;
    std::vector<int> getManholeIdList() const; // outfalls too
    std::vector<int> getPipeIdList() const;

    double getMinCover() override;
    const WaterCore::PavementDrainageRuleInfo& ruleInfo() const { return m_ruleInfo; }
    // Shared by copies of the graph.
    const std::shared_ptr<PipeSizingRule>& pipeSizingRule() const { return m_pipeSizingRule; }

protected:
    void addSupportingComponents() override { addOutfalls(); }
    double getMinPipeSlope(double pipeSize) override;
    double getPipeDropInStructure() override;
    double getInletSumpDepth() override;
    bool adjustByOutfallPipeRule(int vertexId, EdgeProperties& edge) override;
    virtual void addOutfalls() {}

private:
    std::map<int, std::pair<std::shared_ptr<OutfallHandler>, int>> m_outfallHandlers;
    std::shared_ptr<PipeSizingRule> m_pipeSizingRule;
    WaterCore::PavementDrainageRuleInfo m_ruleInfo;
};

} // namespace kvon::WaterModelAPI
