#include "RoadWidthSolver.h"

#include "RoadLaneWidths.h"

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneEditor.h>
#include <Oriv_ModelCore/IZoneReader.h>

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

std::shared_ptr<const RoadLaneWidths> RoadWidthSolver::lanes() const
{
    const auto road = m_road.lock();
    const auto zones = road ? road->zoneReader() : nullptr;
    const auto* editor = dynamic_cast<const ModelCore::IZoneEditor*>(zones.get());
    if (!editor)
        return nullptr;
    std::wstring style;
    int forward = 1, backward = 1;
    editor->defaultValues(style, forward, backward);
    return std::make_shared<RoadLaneWidths>(zones.get(), forward, backward,
                                            RoadLaneWidths::LaneWidthOf(m_width, forward, backward));
}

bool RoadWidthSolver::getRoadWidths(double station, double& w1, double& w2) const
{
    if (!covers(station))
        return false;
    double left = m_width / 2, right = m_width / 2;
    if (const auto zoned = lanes())
        zoned->widen(station, left, right);
    w1 = -left;
    w2 = right;
    return true;
}

bool RoadWidthSolver::getRoadWidths(double start, double end, double& left, double& right) const
{
    if (!covers(start) || !covers(end))
        return false;
    left = right = m_width / 2;
    if (const auto zoned = lanes()) {
        double extraLeft = 0.0, extraRight = 0.0;
        zoned->extraOver(start, end, extraLeft, extraRight);
        left = std::max(0.0, left + extraLeft);
        right = std::max(0.0, right + extraRight);
    }
    return true;
}

} // namespace kvon
