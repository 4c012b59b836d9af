#include "StructureLine.h"

#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/ITunnelModel.h>

#include <algorithm>
#include <cmath>
#include <limits>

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

bool StructureLine::offsetNearestOnScreen(const std::function<bool(const Vec3d&, Vec2d&)>& toScreen,
                                          const Vec2d& pixel, double& offset) const
{
    if (!isValid() || !toScreen)
        return false;
    return NearestOnScreen(
        0.0, length(),
        [&](double along, Vec2d& at) {
            Vec3d point;
            return pointAt(along, point) && toScreen(point, at);
        },
        pixel, offset);
}

bool NearestOnScreen(double lo, double hi, const std::function<bool(double, Vec2d&)>& screenAt, const Vec2d& pixel,
                     double& best)
{
    if (!screenAt || !std::isfinite(lo) || !std::isfinite(hi) || hi < lo)
        return false;
    const auto distance = [&](double t) {
        Vec2d at;
        if (!screenAt(t, at) || !std::isfinite(at.x) || !std::isfinite(at.y))
            return std::numeric_limits<double>::infinity();
        return std::hypot(at.x - pixel.x, at.y - pixel.y);
    };
    // Samples find the nearest stretch; a golden-section search then settles
    // within it, to well under a millimetre on a kilometre's line.
    constexpr int kSamples = 256;
    const double step = (hi - lo) / kSamples;
    int nearest = -1;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= kSamples; ++i) {
        const double d = distance(lo + step * i);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = i;
        }
    }
    if (nearest < 0)
        return false;
    double a = lo + step * std::max(0, nearest - 1), b = lo + step * std::min(kSamples, nearest + 1);
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double fc = distance(c), fd = distance(d);
    for (int i = 0; i < 60 && b - a > 1e-9; ++i) {
        if (fc <= fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = distance(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = distance(d);
        }
    }
    const double settled = (a + b) / 2.0;
    best = distance(settled) <= nearestDistance ? settled : lo + step * nearest;
    return true;
}

} // namespace kvon
