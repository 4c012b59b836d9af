#include "StructureLine.h"

#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/ITunnelModel.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace mc = ModelCore;

StructureLine::StructureLine(std::shared_ptr<mc::IFeature> structure)
    : m_bridge(std::dynamic_pointer_cast<mc::IBridgeModel>(structure))
{
    if (!m_bridge)
        m_tunnel = std::dynamic_pointer_cast<mc::ITunnelModel>(structure);
}

bool StructureLine::isValid() const
{
    return (m_bridge || m_tunnel) && std::isfinite(startStation()) && std::isfinite(length()) && length() >= 0.0;
}

std::shared_ptr<mc::IRoadModel> StructureLine::road() const
{
    return m_bridge ? m_bridge->hostRoadModel() : m_tunnel ? m_tunnel->hostRoadModel() : nullptr;
}

double StructureLine::startStation() const
{
    return m_bridge ? m_bridge->startStation() : m_tunnel ? m_tunnel->startStation() : NAN;
}

double StructureLine::length() const
{
    return m_bridge ? m_bridge->length() : m_tunnel ? m_tunnel->length() : NAN;
}

bool StructureLine::pointAt(double offset, Vec3d& point) const
{
    if (!isValid() || !std::isfinite(offset))
        return false;
    const double station = startStation() + offset;
    if (m_bridge)
        return m_bridge->alignmentPoint(station, point);
    // A tunnel lies on its road's centreline.
    const auto host = road();
    return host && host->centrelinePoint(station, point);
}

bool StructureLine::offsetAt(const Vec3d& point, double& offset) const
{
    if (!isValid())
        return false;
    double station = 0.0;
    const bool found = m_bridge ? m_bridge->stationAt(point, station) : m_tunnel->stationAt(point, station);
    if (!found || !std::isfinite(station))
        return false;
    offset = std::clamp(station - startStation(), 0.0, length());
    return true;
}

bool StructureLine::leftAt(double offset, Vec3d& left) const
{
    constexpr double kStepM = 0.5;
    Vec3d at, other, along;
    if (!pointAt(offset, at))
        return false;
    if (pointAt(offset + kStepM, other))
        along = other - at;
    else if (pointAt(offset - kStepM, other))
        along = at - other;
    const double length = std::hypot(along.x, along.y);
    if (!(length > 0.0))
        return false;
    left = Vec3d(-along.y / length, along.x / length, 0.0);
    return true;
}

} // namespace kvon
