#include "RoadsideGradingStationConvertor.h"

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <cmath>

namespace kvon {

RoadsideGradingStationConvertor::RoadsideGradingStationConvertor(std::shared_ptr<ModelCore::IRoadModel> road)
    : m_road(std::move(road))
{
}

bool RoadsideGradingStationConvertor::getStationAtPoint(const Vec3d& point, double& station) const
{
    const auto horizontal = m_road ? m_road->horizontalGeometry() : nullptr;
    return horizontal && horizontal->getStationAtPoint(Vec3d(point.x, point.y, 0.0), station, true);
}

bool RoadsideGradingStationConvertor::getPointAtStation(const double station, Vec3d& point) const
{
    const auto horizontal = m_road ? m_road->horizontalGeometry() : nullptr;
    return horizontal && horizontal->getPointAtStation(station, point);
}

bool RoadsideGradingStationConvertor::getStationLength(const std::vector<Vec3d>& points, double& length) const
{
    double first = 0.0, last = 0.0;
    if (points.empty() || !getStationAtPoint(points.front(), first) || !getStationAtPoint(points.back(), last))
        return false;
    length = std::fabs(last - first);
    return true;
}

} // namespace kvon
