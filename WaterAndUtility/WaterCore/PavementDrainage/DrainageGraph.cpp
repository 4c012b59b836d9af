#include "DrainageGraph.h"

#include "OutfallHandler.h"

#include <WaterAndUtility/WaterCore/Rules/PipeSizingRule.h>

#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon::WaterModelAPI {

using namespace UtilityModelAPI::ConnectivityUtils;

DrainageGraph::DrainageGraph(const WaterCore::PavementDrainageRuleInfo& ruleInfo, const std::wstring& coordinateSystem)
    : NetworkGraph(coordinateSystem), m_pipeSizingRule(std::make_shared<PipeSizingRule>()), m_ruleInfo(ruleInfo)
{
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    // A rule that did not load has said so; its diameter would only be 0.
    if (m_pipeSizingRule->initialize(modelCore ? modelCore->resourceDataPath() : std::wstring()))
        setMinCatchBasinDiameter(m_pipeSizingRule->minCatchBasinDiameter());
}

DrainageGraph::~DrainageGraph() = default;

bool DrainageGraph::addOutfallHandler(int vertexId, const std::shared_ptr<OutfallHandler>& handler)
{
    if (vertexId < 0 || vertexId >= GetVertexCount())
        return false;
    const VertexProperties& vertex = getVertexProperties(vertexId);
    if (vertex.info.vertexType != VertexType_Outfall || vertex.incoming.size() != 1)
        return false;
    m_outfallHandlers[vertexId] = {handler, vertex.incoming.front()};
    return true;
}

std::vector<int> DrainageGraph::getInletIdList() const
{
    std::vector<int> ids;
    VertexInfo info;
    for (int id = 0; id < GetVertexCount(); ++id)
        if (GetFeature(id, info) && info.vertexType == VertexType_Inlet)
            ids.push_back(id);
    return ids;
}

std::vector<int> DrainageGraph::getManholeIdList() const
{
    std::vector<int> ids;
    VertexInfo info;
    for (int id = 0; id < GetVertexCount(); ++id)
        if (GetFeature(id, info) && (info.vertexType == VertexType_Manhole || info.vertexType == VertexType_Outfall))
            ids.push_back(id);
    return ids;
}

std::vector<int> DrainageGraph::getPipeIdList() const
{
    std::vector<int> ids;
    EdgeInfo info;
    for (int id = 0; id < GetEdgeCount(); ++id)
        if (GetFeature(id, info))
            ids.push_back(id);
    return ids;
}

double DrainageGraph::getMinCover() { return m_ruleInfo.minPipeCover; }
double DrainageGraph::getMinPipeSlope(double pipeSize) { return m_ruleInfo.getMinSlope(pipeSize); }
double DrainageGraph::getPipeDropInStructure() { return m_ruleInfo.getPipeDrop(); }
double DrainageGraph::getInletSumpDepth() { return m_ruleInfo.getSumpDepth(); }

bool DrainageGraph::adjustByOutfallPipeRule(int vertexId, EdgeProperties& edge)
{
    const auto it = m_outfallHandlers.find(vertexId);
    if (it == m_outfallHandlers.end() || !it->second.first)
        return false;
    OutfallHandler& handler = *it->second.first;
    handler.resizingOutfallStructure(edge.size());
    handler.computeOutFallPtOnSideSlope(edge.start(), edge.end(), edge.size());
    return true;
}

} // namespace kvon::WaterModelAPI
