/*
 * Joins structures and pipes by position into a network and finds the outfall and the pipe a
 * structure drains by. init fills the maps and joints, then assignDrains searches upstream from
 * the outfalls and records the drains that the path and order queries read. The foundation held by
 * the network keeps catchments and rainfall, and checks structure ids through a pointer back to
 * the network. Catchments have to be set after init, which clears them. The update methods replace
 * data but leave joints and drains as init made them.
 */
#include "DrainageNetwork.h"

#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <set>

namespace solvane {

namespace {

constexpr double JoinDistance = 1.0; // m, in plan

// The structure nearest in plan to a pipe end, within the joining distance.
std::wstring nearestStructure(const std::map<std::wstring, StructureInfoEx>& structures, const Vec3& point)
{
    std::wstring best;
    // Starting at the limit lets one test serve as range check and as search for the minimum. A
    // structure exactly 1.0 m away still joins, and of two at equal distance the later id wins. No
    // match leaves an empty id, read by init as an unjoined end.
    double bestDistance = JoinDistance;
    for (const auto& [id, s] : structures) {
        const double d = std::hypot(s.position.x - point.x, s.position.y - point.y);
        if (d <= bestDistance) {
            bestDistance = d;
            best = id;
        }
    }
    return best;
}

} // namespace

bool NetworkAnalysisFounation::setupCatchment(const std::wstring& structureId, const CatchmentInfo& catchment)
{
    StructureInfoEx structure;
    if (!m_network || !m_network->getStructure(structureId, structure))
        return false;
    m_catchments[structureId] = catchment;
    return true;
}

bool NetworkAnalysisFounation::setupRainfallConfig(const RainfallConfig& config)
{
    // The return period is kept even when the load below fails. A failed load also replaces an
    // earlier rainfall with null, so intensityAt then gives 0.
    m_returnPeriod = config.getReturnPeriod();
    m_rainfall = RainfallGenerator::buildCustomRainfall(config.getRainfallFilePath(), RainfallGenerator::SourceType_PraxItem,
                                                        config.getEquationParser());
    if (!m_rainfall)
        KVON_LOG(kvon::Log::Error, L"The drainage network has no rainfall: " << config.getRainfallFilePath()
                                                                             << L" cannot be read");
    return m_rainfall != nullptr;
}

double NetworkAnalysisFounation::intensityAt(double durationSec) const
{
    return m_rainfall ? m_rainfall->calculate(m_returnPeriod, durationSec, RainfallUnit_MillimeterPerHour) : 0.0;
}

DrainageNetwork::DrainageNetwork()
{
    // The foundation is a member and copying is deleted, so this raw pointer stays valid as long
    // as the foundation itself.
    m_foundation.m_network = this;
}

DrainageNetwork::~DrainageNetwork() = default;

bool DrainageNetwork::init(const NetworkInfo& info)
{
    // Clearing comes before the empty check, so a call that returns false leaves an empty network.
    // The rainfall is kept.
    m_structures.clear();
    m_pipes.clear();
    m_drains.clear();
    m_foundation.m_catchments.clear();
    if (info.empty())
        return false;
    for (const StructureInfo& node : info.nodes()) {
        StructureInfoEx structure;
        // Assigns the base part; the pipe id lists belong to the derived part and fill as the
        // pipes are joined below.
        static_cast<StructureInfo&>(structure) = node;
        m_structures.emplace(node.id, std::move(structure));
    }
    for (const PipeInfo& link : info.links()) {
        PipeInfoEx pipe;
        static_cast<PipeInfo&>(pipe) = link;
        pipe.fromStructureId = nearestStructure(m_structures, link.start);
        pipe.toStructureId = nearestStructure(m_structures, link.end);
        if (!pipe.fromStructureId.empty())
            m_structures[pipe.fromStructureId].outPipeIds.push_back(link.id);
        if (!pipe.toStructureId.empty())
            m_structures[pipe.toStructureId].inPipeIds.push_back(link.id);
        m_pipes.emplace(link.id, std::move(pipe));
    }
    assignDrains();
    return true;
}

void DrainageNetwork::assignDrains()
{
    // Outfalls lowest first, then in engine order: a structure keeps the
    // first outfall that reaches it.
    std::vector<std::wstring> outfalls = getOutfallIDs();
    // Outfalls at equal level stay in ascending id order, because getOutfallIDs walks a sorted map
    // and the sort is stable.
    std::stable_sort(outfalls.begin(), outfalls.end(), [this](const std::wstring& a, const std::wstring& b) {
        return m_structures.at(a).position.z < m_structures.at(b).position.z;
    });
    for (const std::wstring& outfall : outfalls) {
        // An outfall upstream of a lower one already has a drain and starts no search of its own.
        if (m_drains.count(outfall))
            continue;
        m_drains[outfall] = Drain{outfall, std::wstring(), 0};
        // Breadth-first, so the first visit to a structure is by the fewest pipes. With outfalls
        // at 10 m and 12 m, a structure that reaches both is marked from the one at 10 m and
        // skipped in the second search.
        std::deque<std::wstring> queue{outfall};
        while (!queue.empty()) {
            const std::wstring at = queue.front();
            queue.pop_front();
            const int depth = m_drains[at].depth;
            for (const std::wstring& pipeId : m_structures.at(at).inPipeIds) {
                const std::wstring& from = m_pipes.at(pipeId).fromStructureId;
                // Skipping marked structures also ends the search on loops.
                if (from.empty() || m_drains.count(from))
                    continue;
                m_drains[from] = Drain{outfall, pipeId, depth + 1};
                queue.push_back(from);
            }
        }
    }
}

std::vector<std::wstring> DrainageNetwork::getStructureIDs() const
{
    std::vector<std::wstring> ids;
    for (const auto& entry : m_structures)
        ids.push_back(entry.first);
    return ids;
}

std::vector<std::wstring> DrainageNetwork::getPipeIDs() const
{
    std::vector<std::wstring> ids;
    for (const auto& entry : m_pipes)
        ids.push_back(entry.first);
    return ids;
}

std::vector<std::wstring> DrainageNetwork::getOutfallIDs() const
{
    std::vector<std::wstring> ids;
    for (const auto& [id, s] : m_structures)
        if (s.type == VertexType_Outfall)
            ids.push_back(id);
    return ids;
}

bool DrainageNetwork::getStructure(const std::wstring& id, StructureInfoEx& structure) const
{
    const auto it = m_structures.find(id);
    if (it == m_structures.end())
        return false;
    structure = it->second;
    return true;
}

bool DrainageNetwork::getPipe(const std::wstring& id, PipeInfoEx& pipe) const
{
    const auto it = m_pipes.find(id);
    if (it == m_pipes.end())
        return false;
    pipe = it->second;
    return true;
}

std::vector<std::wstring> DrainageNetwork::getBreadthFirstSearch(const std::wstring& outfallId) const
{
    std::vector<std::wstring> pipes;
    if (!m_structures.count(outfallId))
        return pipes;
    std::set<std::wstring> seen{outfallId};
    std::set<std::wstring> taken;
    std::deque<std::wstring> queue{outfallId};
    while (!queue.empty()) {
        const std::wstring at = queue.front();
        queue.pop_front();
        for (const std::wstring& pipeId : m_structures.at(at).inPipeIds) {
            // Pipes and structures are tracked apart: two parallel pipes between the same
            // structures are both listed, while the structure above them is queued once.
            if (!taken.insert(pipeId).second)
                continue;
            pipes.push_back(pipeId);
            const std::wstring& from = m_pipes.at(pipeId).fromStructureId;
            if (!from.empty() && seen.insert(from).second)
                queue.push_back(from);
        }
    }
    return pipes;
}

std::vector<std::wstring> DrainageNetwork::getFlowPathCandidateIDs(const std::wstring& start) const
{
    std::vector<std::wstring> path;
    const Drain* drain = drainOf(start);
    // A step leads to a structure one less deep, so the walk ends at depth 0 even in a network
    // with loops.
    while (drain && !drain->outletPipe.empty()) {
        const std::wstring& next = m_pipes.at(drain->outletPipe).toStructureId;
        path.push_back(next);
        drain = drainOf(next);
    }
    return path;
}

std::vector<std::wstring> DrainageNetwork::getFlowPathStructureIDs(const std::wstring& start,
                                                                   const std::wstring& end) const
{
    if (!m_structures.count(start))
        return {};
    std::vector<std::wstring> path{start};
    if (start == end)
        return path;
    for (const std::wstring& next : getFlowPathCandidateIDs(start)) {
        path.push_back(next);
        if (next == end)
            return path;
    }
    return {};
}

bool DrainageNetwork::updateStructure(const StructureInfo& structure)
{
    const auto it = m_structures.find(structure.id);
    if (it == m_structures.end())
        return false;
    // Assigning the base part keeps the pipe id lists. A changed type or level does not move the
    // drains; that takes a new init.
    static_cast<StructureInfo&>(it->second) = structure;
    return true;
}

bool DrainageNetwork::updatePipe(const PipeInfo& pipe)
{
    const auto it = m_pipes.find(pipe.id);
    if (it == m_pipes.end())
        return false;
    static_cast<PipeInfo&>(it->second) = pipe;
    return true;
}

const DrainageNetwork::Drain* DrainageNetwork::drainOf(const std::wstring& structureId) const
{
    const auto it = m_drains.find(structureId);
    // The pointer leads into m_drains and is void after the next init.
    return it == m_drains.end() ? nullptr : &it->second;
}

std::vector<std::wstring> DrainageNetwork::drainOrder() const
{
    std::vector<std::wstring> ids;
    for (const auto& entry : m_drains)
        ids.push_back(entry.first);
    // A structure lies one deeper than the one it drains to, so whatever drains into it comes
    // before it. The analyses accumulate flow in this order and walk it backwards for the grade
    // lines.
    std::stable_sort(ids.begin(), ids.end(), [this](const std::wstring& a, const std::wstring& b) {
        return m_drains.at(a).depth > m_drains.at(b).depth;
    });
    return ids;
}

} // namespace solvane
