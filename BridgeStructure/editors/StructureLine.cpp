#include "StructureLine.h"

#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/ITunnelModel.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace mc = ModelCore;

StructureLine::StructureLine(std::shared_ptr<mc::IFeature> structure)
{
    if (std::dynamic_pointer_cast<mc::IBridgeModel>(structure) || std::dynamic_pointer_cast<mc::ITunnelModel>(structure))
        m_structure = std::move(structure);
}

bool StructureLine::isValid() const
{
    return m_structure && std::isfinite(startStation()) && std::isfinite(length()) && length() >= 0.0;
}

std::shared_ptr<mc::IRoadModel> StructureLine::road() const
{
    if (const auto bridge = std::dynamic_pointer_cast<mc::IBridgeModel>(m_structure))
        return bridge->hostRoadModel();
    if (const auto tunnel = std::dynamic_pointer_cast<mc::ITunnelModel>(m_structure))
        return tunnel->hostRoadModel();
    return nullptr;
}

double StructureLine::startStation() const
{
    if (const auto bridge = std::dynamic_pointer_cast<mc::IBridgeModel>(m_structure))
        return bridge->startStation();
    if (const auto tunnel = std::dynamic_pointer_cast<mc::ITunnelModel>(m_structure))
        return tunnel->startStation();
    return NAN;
}

double StructureLine::length() const
{
    if (const auto bridge = std::dynamic_pointer_cast<mc::IBridgeModel>(m_structure))
        return bridge->length();
    if (const auto tunnel = std::dynamic_pointer_cast<mc::ITunnelModel>(m_structure))
        return tunnel->length();
    return NAN;
}

bool StructureLine::pointAt(double offset, Vec3d& point) const
{
    if (!isValid() || !std::isfinite(offset))
        return false;
    const double station = startStation() + offset;
    if (const auto bridge = std::dynamic_pointer_cast<mc::IBridgeModel>(m_structure))
        return bridge->alignmentPoint(station, point);
    // A tunnel lies on its road's centreline.
    const auto host = road();
    return host && host->centrelinePoint(station, point);
}

bool StructureLine::offsetAt(const Vec3d& point, double& offset) const
{
    if (!isValid())
        return false;
    double station = 0.0;
    bool found = false;
    if (const auto bridge = std::dynamic_pointer_cast<mc::IBridgeModel>(m_structure))
        found = bridge->stationAt(point, station);
    else if (const auto tunnel = std::dynamic_pointer_cast<mc::ITunnelModel>(m_structure))
        found = tunnel->stationAt(point, station);
    if (!found || !std::isfinite(station))
        return false;
    offset = std::clamp(station - startStation(), 0.0, length());
    return true;
}

} // namespace kvon
