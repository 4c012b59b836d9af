#include "RoadsideGradingStationConvertor.h"

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Geo/LocalCS.h>

#include <cmath>

namespace kvon {

RoadsideGradingStationConvertor::RoadsideGradingStationConvertor(std::shared_ptr<ModelCore::IRoadModel> road,
                                                                 const LocalCS* frame)
    : m_road(std::move(road))
    , m_frame(frame)
{
}

bool RoadsideGradingStationConvertor::getStationAtPoint(const Vec3d& point, double& station) const
{
    const auto horizontal = m_road ? m_road->horizontalGeometry() : nullptr;
    const Vec3d model = m_frame ? m_frame->local2WorldPoint(point) : point;
    return horizontal && horizontal->getStationAtPoint(Vec3d(model.x, model.y, 0.0), station, true);
}

bool RoadsideGradingStationConvertor::getPointAtStation(const double station, Vec3d& point) const
{
    const auto horizontal = m_road ? m_road->horizontalGeometry() : nullptr;
    if (!horizontal || !horizontal->getPointAtStation(station, point))
        return false;
    if (m_frame)
        point = m_frame->world2LocalPoint(point);
    return true;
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
