#include "TunnelRefreshHandler.h"

#include <Framework/Services/StructureRefreshSupport.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ITunnelModel.h>


namespace kvon {

namespace {

template <typename T>
std::shared_ptr<T> tunnelRefreshFeature(int64_t context, const ClassFeatureID& id)
{
    return ModelCore::CacheManager::Instance()->getFeatureAs<T>(context, id);
}

// The cached extent is the road geometry's 2-D box in model coordinates,
// i.e. after the road's own box transform.
BBox2d tunnelRefreshRoadBox(const ModelCore::IRoadModel& road)
{
    return road.extent();
}

} // namespace

TunnelRefreshHandler::TunnelRefreshHandler(int64_t context) : m_context(context) {}

TunnelRefreshHandler::~TunnelRefreshHandler() = default;

void TunnelRefreshHandler::AddRoadForRemoval(const ClassFeatureID& road)
{
    m_roadClass = static_cast<short>(road.classID);
    m_roads[road] = RoadDeleted;
}

void TunnelRefreshHandler::AddTunnelForRemoval(const ClassFeatureID& tunnelID)
{
    m_tunnelClass = static_cast<short>(tunnelID.classID);
    auto tunnel = tunnelRefreshFeature<ModelCore::ITunnelModel>(m_context, tunnelID);
    if (!tunnel)
        return;
    StructureRefresh::HideClearanceEnvelopeOf(*tunnel);
    std::shared_ptr<ModelCore::IRoadModel> road = tunnel->hostRoadModel();
    if (!road)
        return;
    const ClassFeatureID roadID = road->id();
    m_roadClass = static_cast<short>(roadID.classID);

    TunnelRecord& record = m_tunnels[tunnelID];
    record.tunnel = tunnelID;
    record.road = roadID;
    record.state = WholeTunnel;
    record.name = tunnel->name();

    m_roadRegions.push_back(tunnelRefreshRoadBox(*road));
    int& state = m_roads[roadID];
    if (state != RoadDeleted)
        state = RoadToUpdate;
}

void TunnelRefreshHandler::AddTunnelComponentForRemoval(const ClassFeatureID& partID)
{
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(m_context);
    if (!db || db->GetClassType(partID.classID) != Tunnel::ComponentClassTypeNumber)
        return;
    auto segment = tunnelRefreshFeature<ModelCore::IStructureComponentPart>(m_context, partID);
    if (!segment)
        return;
    auto tunnel = std::dynamic_pointer_cast<ModelCore::ITunnelModel>(segment->ownerFeature());
    if (!tunnel)
        return;
    tunnel->componentRemoved(segment);

    const ClassFeatureID tunnelID = tunnel->id();
    m_tunnelClass = static_cast<short>(tunnelID.classID);
    auto found = m_tunnels.find(tunnelID);
    if (found == m_tunnels.end()) {
        found = m_tunnels.emplace(tunnelID, TunnelRecord()).first;
        found->second.tunnel = tunnelID;
    }
    found->second.parts.insert(partID);
}

void TunnelRefreshHandler::RemovePrimitives()
{
    std::set<ClassFeatureID> parts;
    for (const auto& [tunnelID, record] : m_tunnels)
        parts.insert(record.parts.begin(), record.parts.end());
    StructureRefresh::DeletePartPrimitives(m_context, parts);
}

void TunnelRefreshHandler::RefreshTunnels()
{
    for (const auto& [tunnelID, record] : m_tunnels) {
        if (record.state == PartsOnly) {
            auto tunnel = tunnelRefreshFeature<ModelCore::ITunnelModel>(m_context, tunnelID);
            std::shared_ptr<ModelCore::IRoadModel> road = tunnel ? tunnel->hostRoadModel() : nullptr;
            if (!road)
                continue;
            m_roadClass = static_cast<short>(road->id().classID);
            if (m_roads.emplace(road->id(), RoadToUpdate).second)
                m_roadRegions.push_back(tunnelRefreshRoadBox(*road));
        } else if (auto road = tunnelRefreshFeature<ModelCore::IRoadModel>(m_context, record.road)) {
            road->removeTunnel(record.name);
        }
    }
}

void TunnelRefreshHandler::CommitUpdates(std::map<short, std::vector<BBox2d>>& regions)
{
    RefreshTunnels();
    StructureRefresh::AppendRegions(regions, m_tunnelClass, m_tunnelRegions);
    StructureRefresh::AppendRegions(regions, m_roadClass, m_roadRegions);
    StructureRefresh::CommitRoadUpdates(m_context, m_roads, RoadToUpdate);
}

} // namespace kvon
