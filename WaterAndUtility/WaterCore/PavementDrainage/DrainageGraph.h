#pragma once

// One drainage network while it is designed: structures and pipes in the
// network's frame, the pavement rules answering the adjustment's hooks, and
// an outfall handler per outfall vertex.

#include "PavementDrainageRuleInfo.h"

#include <Oriv_UtilityModelAPI/ConnectivityUtils.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kvon::WaterCore::OutfallUtils {
class OutfallHandler;
}

namespace kvon::WaterModelAPI {

class DrainageGraph : public UtilityModelAPI::ConnectivityUtils::NetworkGraph {
public:
    using OutfallHandler = WaterCore::OutfallUtils::OutfallHandler;
    using EdgeProperties = UtilityModelAPI::ConnectivityUtils::EdgeProperties;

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

protected:
    void addSupportingComponents() override { addOutfalls(); }
    double getMinPipeSlope(double pipeSize) override;
    double getPipeDropInStructure() override;
    double getInletSumpDepth() override;
    bool adjustByOutfallPipeRule(int vertexId, EdgeProperties& edge) override;
    virtual void addOutfalls() {}

private:
    std::map<int, std::pair<std::shared_ptr<OutfallHandler>, int>> m_outfallHandlers;
    WaterCore::PavementDrainageRuleInfo m_ruleInfo;
};

} // namespace kvon::WaterModelAPI
