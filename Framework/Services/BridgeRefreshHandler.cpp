/*
 * Collects what a deletion does to bridges and roads, then applies the consequences in one pass.
 * The Add methods run while the doomed features can still be read and fill two maps, one entry per
 * bridge and one state per road, so repeated calls merge. RemovePrimitives reads the collected
 * part ids, and CommitUpdates works through both maps and reports the changed boxes under the last
 * bridge and road class numbers seen.
 */
#include "BridgeRefreshHandler.h"

#include <Framework/Services/StructureRefreshSupport.h>

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>


namespace kvon {

namespace {

template <typename T>
std::shared_ptr<T> bridgeRefreshFeature(int64_t context, const ClassFeatureID& id)
{
    return ModelCore::CacheManager::Instance()->getFeatureAs<T>(context, id);
}

// The cached extent is the 2-D box of the feature's geometry in model
// coordinates, i.e. after its local transforms.
BBox2d bridgeRefreshBox(const ModelCore::IFeature& feature)
{
    return feature.extent();
}

} // namespace

BridgeRefreshHandler::BridgeRefreshHandler(int64_t context) : m_context(context) {}

BridgeRefreshHandler::~BridgeRefreshHandler() = default;

void BridgeRefreshHandler::AddBridgeForRemoval(const ClassFeatureID& bridgeID)
{
    m_bridgeClass = static_cast<short>(bridgeID.classID);
    auto bridge = bridgeRefreshFeature<ModelCore::IBridgeModel>(m_context, bridgeID);
    if (!bridge)
        return;
    StructureRefresh::HideClearanceEnvelopeOf(*bridge);
    std::shared_ptr<ModelCore::IRoadModel> road = bridge->hostRoadModel();
    if (!road)
        return;
    const ClassFeatureID roadID = road->id();
    m_roadClass = static_cast<short>(roadID.classID);

    // The bridge may already have an entry from one of its parts. It is reused and raised to
    // WholeBridge below, and a part added later leaves that kind alone, so the order of the Add
    // calls does not matter.
    auto found = m_bridges.find(bridgeID);
    if (found == m_bridges.end()) {
        found = m_bridges.emplace(bridgeID, RemovalEntry()).first;
        found->second.bridge = bridgeID;
    }
    RemovalEntry& entry = found->second;
    entry.kind = WholeBridge;
    // Copied now because RefreshBridges handles a whole bridge from this entry and its road alone,
    // without loading the bridge again.
    entry.structureIdentifier = bridge->structureIdentifier();
    entry.streetStyle = bridge->streetStyle();
    entry.road = roadID;

    m_roadAreas.push_back(bridgeRefreshBox(*road));
    // A new road starts at 0 and becomes RoadToUpdate. A road already marked RoadDeleted keeps
    // that state, and AddRoadForRemoval overwrites either one, so deletion wins in both orders.
    int& state = m_roads[roadID];
    if (state != RoadDeleted)
        state = RoadToUpdate;
}

void BridgeRefreshHandler::AddBridgeComponentForRemoval(const ClassFeatureID& partID)
{
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(m_context);
    if (!db)
        return;
    const ClassType code = db->GetClassType(partID.classID);
    if (code != Bridge::AbutmentClassType && code != Bridge::PierClassType && code != Bridge::PierFoundationClassType
        && code != Bridge::DeckClassType && code != Bridge::GirderClassType)
        return;
    auto part = bridgeRefreshFeature<ModelCore::IBridgeModelComponent>(m_context, partID);
    if (!part)
        return;

    // A foundation reaches its bridge through its pier, and the pier is told of the loss. The
    // other parts know their bridge directly, but it is told only of abutments and piers; decks
    // and girders are just recorded.
    std::shared_ptr<ModelCore::IBridgeModel> bridge;
    if (code == Bridge::PierFoundationClassType) {
        std::shared_ptr<ModelCore::IBridgeModelComponent> pier = part->ownerComponent();
        bridge = pier ? pier->bridgeModel() : nullptr;
        if (!bridge)
            return;
        pier->componentRemoved(part);
    } else {
        bridge = part->bridgeModel();
        if (!bridge)
            return;
        if (code == Bridge::AbutmentClassType || code == Bridge::PierClassType)
            bridge->componentRemoved(part);
    }

    const ClassFeatureID bridgeID = bridge->id();
    m_bridgeClass = static_cast<short>(bridgeID.classID);
    auto found = m_bridges.find(bridgeID);
    if (found == m_bridges.end()) {
        found = m_bridges.emplace(bridgeID, RemovalEntry()).first;
        found->second.bridge = bridgeID;
        found->second.kind = PartsOnly;
    }
    RemovalEntry& entry = found->second;
    // The flags only ever turn on, so removing a pier and then a girder still leaves piersChanged
    // set.
    entry.piersChanged = entry.piersChanged || code == Bridge::PierClassType;
    entry.abutmentsChanged = entry.abutmentsChanged || code == Bridge::AbutmentClassType;
    entry.parts.insert(partID);
}

void BridgeRefreshHandler::AddRoadForRemoval(const ClassFeatureID& road)
{
    m_roadClass = static_cast<short>(road.classID);
    m_roads[road] = RoadDeleted;
}

void BridgeRefreshHandler::RemovePrimitives()
{
    // Merged into one set, so the primitives of the parts of all bridges go in a single call.
    std::set<ClassFeatureID> parts;
    for (const auto& [bridgeID, entry] : m_bridges)
        parts.insert(entry.parts.begin(), entry.parts.end());
    StructureRefresh::DeletePartPrimitives(m_context, parts);
}

void BridgeRefreshHandler::RefreshBridges()
{
    for (const auto& [bridgeID, entry] : m_bridges) {
        if (entry.kind == PartsOnly) {
            auto bridge = bridgeRefreshFeature<ModelCore::IBridgeModel>(m_context, bridgeID);
            if (!bridge)
                continue;
            // Losing only decks, girders or foundations skips this block: the bridge keeps its
            // automatic setting and adds no area, though its road is still updated below.
            if (entry.piersChanged || entry.abutmentsChanged) {
                // The user's deletion replaces the automatic layout.
                bridge->setAutomatic(false);
                bridge->markEdited(entry.piersChanged, entry.abutmentsChanged);
                m_bridgeAreas.push_back(bridgeRefreshBox(*bridge));
            }
            if (std::shared_ptr<ModelCore::IRoadModel> road = bridge->hostRoadModel()) {
                m_roadClass = static_cast<short>(road->id().classID);
                // The emplace succeeds only for a road without a state. Two damaged bridges on one
                // road therefore add its box once, and a road marked RoadDeleted stays so.
                if (m_roads.emplace(road->id(), RoadToUpdate).second)
                    m_roadAreas.push_back(bridgeRefreshBox(*road));
            }
        } else {
            // The road may have gone together with its bridge; then there is nothing left to
            // detach.
            auto road = bridgeRefreshFeature<ModelCore::IRoadModel>(m_context, entry.road);
            if (!road)
                continue;
            road->removeStructure(entry.structureIdentifier);
            if (!entry.streetStyle.empty() && !road->isComponentRoad() && road->hasStyleAttribute())
                road->removeManualStyle(entry.streetStyle);
        }
    }
}

void BridgeRefreshHandler::CommitUpdates(std::map<short, std::vector<BBox2d>>& areas)
{
    // Has to run first: it still adds to the areas and road states that the next three calls read.
    RefreshBridges();
    StructureRefresh::AppendRegions(areas, m_bridgeClass, m_bridgeAreas);
    StructureRefresh::AppendRegions(areas, m_roadClass, m_roadAreas);
    StructureRefresh::CommitRoadUpdates(m_context, m_roads, RoadToUpdate);
}

} // namespace kvon
