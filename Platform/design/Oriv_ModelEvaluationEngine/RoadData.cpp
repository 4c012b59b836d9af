#include "RoadData.h"

#include <Oriv_TransportationModel/RoadWidthSolver.h>

#include <cmath>

namespace kvon {

RoadData::RoadData(ClassFeatureID id, std::shared_ptr<const ModelCore::IRoadModel> road,
                   std::shared_ptr<RoadWidthSolver> widths, RoadLanes lanes)
    : m_id(id), m_road(std::move(road)), m_widths(std::move(widths)), m_lanes(std::move(lanes))
{
}

int RoadData::getLaneCount(int side) const
{
    if (side != 1 && side != -1)
        return 0;
    return static_cast<int>((side > 0 ? m_lanes.right : m_lanes.left).size());
}

bool RoadData::getLaneOffsets(int side, int index, double& start, double& end) const
{
    if (index < 0 || index >= getLaneCount(side))
        return false;
    const auto& lane = (side > 0 ? m_lanes.right : m_lanes.left)[static_cast<size_t>(index)];
    start = lane.first;
    end = lane.second;
    return true;
}

namespace {

// One side's lanes (from the alignment outward; offsets signed by `sign`)
// with `extra` metres added outside or taken from the outside in.
void roadDataWidenSide(std::vector<std::pair<double, double>>& side, double extra, double laneWidth, double sign)
{
    constexpr double tiny = 1e-9;
    if (extra > tiny && !side.empty() && laneWidth > 0.0) {
        for (double edge = side.back().second; extra > tiny; extra -= laneWidth) {
            const double width = std::min(extra, laneWidth);
            side.emplace_back(edge, edge + sign * width);
            edge += sign * width;
        }
        return;
    }
    for (double taken = -extra; taken > tiny && !side.empty();) {
        auto& lane = side.back();
        const double width = std::fabs(lane.second - lane.first);
        if (width > taken + tiny) {
            lane.second -= sign * taken;
            return;
        }
        taken -= width;
        side.pop_back();
    }
}

} // namespace

RoadLanes RoadData::Widened(const RoadLanes& lanes, double left, double right, double laneWidth)
{
    RoadLanes out = lanes;
    roadDataWidenSide(out.left, left, laneWidth, -1.0);
    roadDataWidenSide(out.right, right, laneWidth, 1.0);
    return out;
}

double RoadData::MeanLaneWidth(const RoadLanes& lanes)
{
    const size_t count = lanes.left.size() + lanes.right.size();
    double width = 0.0;
    for (const auto* side : {&lanes.left, &lanes.right})
        for (const auto& lane : *side)
            width += std::fabs(lane.second - lane.first);
    return count > 0 ? width / double(count) : 0.0;
}

void RoadData::setLaneZones(LaneZoneExtra extraAt, double laneWidth)
{
    m_laneZones = std::move(extraAt);
    m_zoneLaneWidth = laneWidth;
}

RoadLanes RoadData::lanesAt(double station) const
{
    if (!m_laneZones)
        return m_lanes;
    double left = 0.0, right = 0.0;
    m_laneZones(station, left, right);
    return Widened(m_lanes, left, right, m_zoneLaneWidth);
}

int RoadData::getLaneCount(int side, double station) const
{
    if (side != 1 && side != -1)
        return 0;
    const RoadLanes lanes = lanesAt(station);
    return static_cast<int>((side > 0 ? lanes.right : lanes.left).size());
}

bool RoadData::getLaneOffsets(int side, int index, double station, double& start, double& end) const
{
    if (side != 1 && side != -1)
        return false;
    const RoadLanes lanes = lanesAt(station);
    const auto& lanesOfSide = side > 0 ? lanes.right : lanes.left;
    if (index < 0 || size_t(index) >= lanesOfSide.size())
        return false;
    start = lanesOfSide[size_t(index)].first;
    end = lanesOfSide[size_t(index)].second;
    return true;
}

bool RoadData::getRoadWidths(double station, double& left, double& right) const
{
    return m_widths && m_widths->getRoadWidths(station, left, right);
}

} // namespace kvon
