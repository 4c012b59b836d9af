#include "RoadWidthSolver.h"

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <algorithm>

namespace kvon {

namespace {
// Station ends compared with this much slack: the ends a horizontal
// geometry reports are sums of element lengths.
constexpr double kRoadWidthStationSlack = 1e-6;
} // namespace

RoadWidthSolver::RoadWidthSolver(std::weak_ptr<const ModelCore::IRoadModel> road, double width)
    : m_road(std::move(road)), m_width(std::max(width, 0.0))
{
}

bool RoadWidthSolver::covers(double station) const
{
    const auto road = m_road.lock();
    const auto info = road ? road->horizontalGeometry() : nullptr;
    return info && station >= info->getStartStation() - kRoadWidthStationSlack
           && station <= info->getEndStation() + kRoadWidthStationSlack;
}

bool RoadWidthSolver::getRoadWidths(double station, double& w1, double& w2) const
{
    if (!covers(station))
        return false;
    w1 = -m_width / 2;
    w2 = m_width / 2;
    return true;
}

bool RoadWidthSolver::getRoadWidths(double start, double end, double& left, double& right) const
{
    if (!covers(start) || !covers(end))
        return false;
    left = right = m_width / 2;
    return true;
}

} // namespace kvon
