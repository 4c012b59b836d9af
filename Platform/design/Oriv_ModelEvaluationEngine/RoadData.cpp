#include "RoadData.h"

#include <Oriv_TransportationModel/RoadWidthSolver.h>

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

bool RoadData::getRoadWidths(double station, double& left, double& right) const
{
    return m_widths && m_widths->getRoadWidths(station, left, right);
}

} // namespace kvon
