#include "PavementDrainageGraph.h"

#include "RoadXSectionHelper.h"
#include "Utils/PavementDrainageUtils.h"

#include <WaterAndUtility/WaterCore/Utils/TransformUtils.h>

#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>

#include <cmath>
#include <limits>

namespace kvon::WaterModelAPI {

using namespace UtilityModelAPI::ConnectivityUtils;
using WaterCore::OutfallUtils::OutfallHandler;
using WaterCore::OutfallUtils::RoadXSectionHelper;

namespace {

// Plan length below which an outfall pipe is no pipe (metres).
constexpr double MinOutfallPipeLength = 1e-3;

// The section lines of a local frame in model coordinates (stations kept).
std::vector<SectionLine> pdgToModel(const LocalCSTransforms& cs, std::vector<SectionLine> lines)
{
    for (SectionLine& line : lines)
        for (auto& p : line) {
            const Vec3d world = cs.local2WorldPoint({p.x, p.y, p.z});
            p = {world.x, world.y, world.z, p.w};
        }
    return lines;
}

std::shared_ptr<GeometryBuffer> pdgToLocal(const LocalCSTransforms& cs, const std::shared_ptr<GeometryBuffer>& line)
{
    if (!line)
        return nullptr;
    auto local = std::make_shared<GeometryBuffer>(*line);
    DrainageDesignUtils::TransformUtils::world2Local(cs, *local);
    return local;
}

} // namespace

PavementDrainageGraph::PavementDrainageGraph(const WaterCore::PavementDrainageRuleInfo& ruleInfo,
                                             std::shared_ptr<DrainageContentManager> content, bool withOutfalls,
                                             const Database* db, std::shared_ptr<const ModelCore::IRoadModel> road,
                                             std::shared_ptr<GeometryBuffer> topBorder,
                                             std::shared_ptr<GeometryBuffer> otherTopBorder,
                                             const Vec2d& outfallPipeSize)
    : DrainageGraph(ruleInfo, std::wstring()), m_content(std::move(content)), m_outfallPipeSize(outfallPipeSize),
      m_withOutfalls(withOutfalls), m_db(db), m_road(std::move(road)), m_topBorder(std::move(topBorder)),
      m_otherTopBorder(std::move(otherTopBorder))
{
}

PavementDrainageGraph::~PavementDrainageGraph() = default;

bool PavementDrainageGraph::updateEndStructuresInfoList(const std::string& familyId, const std::string& sizeId)
{
    if (!loadEndStructuresInfoList(familyId, sizeId))
        return false;
    PavementDrainageUtils::sortEndStructures(*m_endStructures);
    return !m_endStructures->empty();
}

void PavementDrainageGraph::fillEndStructuresInfoList(const std::string& familyId, const std::string& sizeId)
{
    if (!m_endStructures)
        m_endStructures = std::make_shared<EndStructureList>();
    // In place: the handlers made earlier share the list.
    if (m_content)
        PavementDrainageUtils::readEndStructuresFromLibrary(*m_content, familyId, sizeId, *m_endStructures);
}

bool PavementDrainageGraph::loadEndStructuresInfoList(const std::string& familyId, const std::string& sizeId)
{
    std::string family = familyId, size = sizeId;
    if (!m_content || !PavementDrainageUtils::endStructureFamilyFromRule(m_content, ruleInfo(), family, size))
        return false;
    // Every size of the family.
    fillEndStructuresInfoList(family, std::string());
    return !m_endStructures->empty();
}

PavementDrainageGraph::EndStructure PavementDrainageGraph::getEndStructureInfo(const std::string& sizeId) const
{
    if (!m_content)
        return {EndStructure_None, DrainageEndStructureInfo()};
    return PavementDrainageUtils::getEndStructureInfo(*m_content, sizeId);
}

PavementDrainageGraph::EndStructure PavementDrainageGraph::getDefaultEndStructure() const
{
    const auto water = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
    return PavementDrainageUtils::getDefaultEndStructure(!water || water->isOutfallsEnabled(), m_content, ruleInfo());
}

double PavementDrainageGraph::getOffsetFromRoad(const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                                const Vec3d& point)
{
    return PavementDrainageUtils::getOffsetFromRoad(road, point);
}

std::vector<DrainageDesignUtils::DrainageEndStructuresUtils::DrainageEndStructureHandlerHelper>
PavementDrainageGraph::endStructureHandlers() const
{
    std::vector<DrainageDesignUtils::DrainageEndStructuresUtils::DrainageEndStructureHandlerHelper> outfalls;
    // Where the pipe rule left the outfall pipe's end: the outfall vertex
    // keeps the place it was added at.
    for (const auto& [vertex, entry] : getOutfallHandlersMap())
        if (entry.first)
            outfalls.emplace_back(entry.first, entry.second, getEdgeProperties(entry.second).info.end);
    return outfalls;
}

bool PavementDrainageGraph::outfallSection(const Vec3d& point, const Vec2d& direction, double station,
                                           double roadOffset, bool inlet, Vec3d& pipeEnd,
                                           std::vector<SectionLine>& near, std::vector<SectionLine>& other,
                                           bool& borderFound)
{
    GeometryBuffer border;
    borderFound = m_roadBorder && m_roadBorder(station - 10.0, station + 10.0, border);
    if (!borderFound)
        return false;
    const auto cs = DrainageDesignUtils::TransformUtils::CreateLocalCS(m_db, point);
    if (!cs)
        return false;
    DrainageDesignUtils::TransformUtils::world2Local(*cs, border);
    RoadXSectionHelper section(point, direction, cs, pdgToLocal(*cs, m_topBorder), pdgToLocal(*cs, m_otherTopBorder),
                               roadOffset, inlet);
    if (!section.initComputation(border))
        return false;
    pipeEnd = section.getOutFallPipeEndPt();
    near = pdgToModel(*cs, section.getVecXYZStaVecLCS());
    other = pdgToModel(*cs, section.getVecXYZStaVecOtherSideLCS());
    return true;
}

void PavementDrainageGraph::addOutfalls()
{
    if (!m_withOutfalls)
        return;
    updateEndStructuresInfoList(std::string(), std::string());
    constexpr double none = -std::numeric_limits<double>::infinity();
    // The outfalls added here are not visited.
    const int count = getVerticesCount();
    for (int v = 0; v < count; ++v) {
        const VertexProperties structure = getVertexProperties(v);
        const VertexInfo& at = structure.info;
        if (structure.incoming.empty() || !structure.outgoing.empty() || (at.direction.x == 0.0 && at.direction.y == 0.0)
            || (at.vertexType != VertexType_Inlet && at.vertexType != VertexType_Manhole))
            continue;
        const double roadOffset = getOffsetFromRoad(m_road, at.position);
        Vec3d end;
        std::vector<SectionLine> near, other;
        bool borderFound = false;
        if (!outfallSection(at.position, at.direction, at.value2, roadOffset, at.vertexType == VertexType_Inlet, end,
                            near, other, borderFound)) {
            if (!borderFound)
                return; // without the road's border no further outfall can be placed
            continue;
        }
        auto handler = std::make_shared<OutfallHandler>(at.position, end, at.direction, std::move(near),
                                                        std::move(other), m_endStructures);
        Vec3d e = handler->getOutFallPipeEndPt();
        if (e.x == 0.0 && e.y == 0.0 && e.z == 0.0)
            continue;
        // A structure standing on the border daylights where it stands: no
        // pipe can be made there, and an outfall without one would be a
        // lone vertex of the network.
        if (std::hypot(e.x - at.position.x, e.y - at.position.y) < MinOutfallPipeLength) {
            KVON_LOG(Log::Info, "No outfall at station " << at.value2 << ": the structure stands on the road's border");
            continue;
        }
        adjustByMinSlopeRule(at.position, m_outfallPipeSize, e);
        VertexInfo outfall;
        outfall.position = e;
        outfall.number = at.number;
        outfall.direction = {0.0, 0.0};
        outfall.vertexType = VertexType_Outfall;
        outfall.value1 = outfall.value2 = none;
        bool added = false;
        const int id = AddFeature(outfall, added);
        EdgeInfo pipe;
        pipe.start = at.position;
        pipe.end = e;
        pipe.size = m_outfallPipeSize;
        pipe.value1 = 2.0;
        pipe.value2 = none;
        pipe.linkAttribute = LinkAttribute_None;
        AddFeature(pipe, false, added);
        if (id == -1)
            continue;
        const auto [type, record] = getDefaultEndStructure();
        handler->setOutfallAssetInfo(std::make_shared<OutfallHandler::OutfallStructureInfo>(type, record, roadOffset));
        addOutfallHandler(id, handler);
    }
}

std::shared_ptr<PavementDrainageGraph> createPavementDrainageGraph(const WaterCore::PavementDrainageRuleInfo& ruleInfo,
                                                                   std::shared_ptr<DrainageContentManager> content,
                                                                   bool withOutfalls, const Database* db,
                                                                   std::shared_ptr<const ModelCore::IRoadModel> road,
                                                                   std::shared_ptr<GeometryBuffer> topBorder,
                                                                   std::shared_ptr<GeometryBuffer> otherTopBorder,
                                                                   const Vec2d& outfallPipeSize)
{
    return std::make_shared<PavementDrainageGraph>(ruleInfo, std::move(content), withOutfalls, db, std::move(road),
                                                   std::move(topBorder), std::move(otherTopBorder), outfallPipeSize);
}

} // namespace kvon::WaterModelAPI
