#include "ConstraintManager.h"

#include <cmath>
#include <limits>

namespace kvon {

ConstraintManager::ConstraintManager(int locationType) : m_locationType(locationType) {}

bool ConstraintManager::getStationAtPoint(const Vec3d& point, double& station) const
{
    double offset = 0.0;
    return m_horizontal.getStationOffset(Vec2d(point.x, point.y), station, offset);
}

bool ConstraintManager::getPointAtStation(double station, Vec3d& point) const
{
    Vec2d p;
    if (!m_horizontal.pointAt(station, p))
        return false;
    double z = 0.0;
    if (!m_vertical.isEmpty() && !m_vertical.elevationAt(station, z))
        z = 0.0;
    point = Vec3d(p.x, p.y, z);
    return true;
}

bool ConstraintManager::getGeomDataNearPoint(const Vec3d& point, GeomLocationData& data, bool onAlignment,
                                             double tolerance) const
{
    DesignGeom::HLocation location;
    const double reach = onAlignment ? tolerance : std::numeric_limits<double>::infinity();
    if (!m_horizontal.locate(Vec2d(point.x, point.y), location, reach))
        return false;
    data.station = location.station;
    data.offset = location.offset;
    double z = 0.0;
    if (!m_vertical.isEmpty() && !m_vertical.elevationAt(location.station, z))
        z = 0.0;
    data.point = Vec3d(location.point.x, location.point.y, z);
    data.direction = Vec3d(std::cos(location.heading), std::sin(location.heading), 0.0);
    data.element = location.element;
    return true;
}

bool ConstraintManager::getVGeomDataAtStation(double station, DesignGeom::ProfileGeomData& data) const
{
    if (m_vertical.isEmpty())
        return false;
    data = m_vertical.getGeomDataAtStation(station);
    return data.kind != DesignGeom::VElementKind::None;
}

bool ConstraintManager::getPVIStationElevation(std::uint32_t pvi, double& station, double& elevation) const
{
    if (pvi >= m_vertical.getPVICount())
        return false;
    station = m_vertical.pvi(pvi).station;
    elevation = m_vertical.pvi(pvi).elevation;
    return true;
}

bool ConstraintManager::getElevationAtStation(double station, double& elevation) const
{
    return !m_vertical.isEmpty() && m_vertical.elevationAt(station, elevation);
}

DesignGeom::CONTROL_POINT_ID ConstraintManager::toKernel(const CONTROL_POINT_ID& id)
{
    DesignGeom::CONTROL_POINT_ID k;
    k.index = id.key;
    k.kind = static_cast<std::uint32_t>(id.subKey);
    k.horizontal = id.horizontal;
    k.param = id.station;
    return k;
}

CONTROL_POINT_ID ConstraintManager::fromKernel(const DesignGeom::CONTROL_POINT_ID& id)
{
    return CONTROL_POINT_ID(id.index, static_cast<std::int32_t>(id.kind), id.horizontal, id.param);
}

} // namespace kvon
