#include "FootprintGripPath.h"

#include <Framework/Tools/DrawTools/DesignGeometry/ItemData.h>

#include <cmath>
#include <limits>

namespace kvon {

FootprintGripPath::FootprintGripPath(const SightAnalysisRoadLine& edgeLine,
                                     const std::vector<std::pair<double, double>>& occupied)
    : m_edgeLine(edgeLine)
    , m_occupiedRanges(occupied)
{
}

FootprintGripPath::~FootprintGripPath() = default;

std::pair<double, double> FootprintGripPath::stationBounds(double first, double last)
{
    return {std::trunc(std::min(first, last)), std::max(first, last)};
}

double FootprintGripPath::getMinStation() const
{
    return m_edgeLine.empty() ? 0.0 : stationBounds(m_edgeLine.frontStation(), m_edgeLine.backStation()).first;
}

double FootprintGripPath::getMaxStation() const
{
    return m_edgeLine.empty() ? std::numeric_limits<double>::max()
                              : stationBounds(m_edgeLine.frontStation(), m_edgeLine.backStation()).second;
}

bool FootprintGripPath::locateClosest(const SightAnalysisRoadLine& line, const Vec3d& position,
                                      PathLocationData& location)
{
    SightAnalysisRoadLine::ClosestPoint closest;
    if (!line.getClosestPointTo(position, closest))
        return false;
    Vec3d point;
    Vec2d direction;
    line.GetPointByDistance(closest.distance, point, direction);
    location.x = closest.point.x;
    location.y = closest.point.y;
    location.z = closest.point.z;
    location.dx = direction.x;
    location.dy = direction.y;
    location.station = closest.station;
    location.length = closest.distance;
    return true;
}

bool FootprintGripPath::locatePoint(void*, const Vec3d& local, PathLocationData& location)
{
    return locateClosest(m_edgeLine, local, location);
}

bool FootprintGripPath::locateStation(void*, double station, double, PathLocationData& location)
{
    Vec3d point;
    double distance = 0.0;
    if (m_edgeLine.GetPointByStation(station, point, distance) == -1)
        return false;
    location.x = point.x;
    location.y = point.y;
    location.z = point.z;
    location.length = distance;
    location.station = station;
    return true;
}

bool FootprintGripPath::snapLocation(void* item, PathLocationData& location)
{
    const auto* data = static_cast<const ItemData*>(item);
    double station = location.station;
    m_occupiedRanges.snap(station, data && data->id == 0 ? 2 : 1, 5.0);
    if (!StationRanges::stationInRange(station, getMinStation(), getMaxStation()))
        return false;
    Vec3d point;
    double distance = 0.0;
    Vec2d direction(location.dx, location.dy);
    if (!m_edgeLine.empty()) {
        // Within the truncated minimum but before the line: its nearer end.
        if (m_edgeLine.GetPointByStation(station, point, distance) == -1)
            distance = std::fabs(station - m_edgeLine.frontStation()) <= std::fabs(station - m_edgeLine.backStation())
                           ? 0.0
                           : m_edgeLine.length();
        m_edgeLine.GetPointByDistance(distance, point, direction);
        location.x = point.x;
        location.y = point.y;
        location.z = point.z;
        location.dx = direction.x;
        location.dy = direction.y;
        location.length = distance;
    }
    location.station = station;
    return true;
}

bool FootprintGripPath::applyLocation(void*, const PathLocationData&)
{
    return false;
}

bool FootprintGripPath::commitLocation(void*, const PathLocationData&, bool)
{
    return true;
}

Mat4f FootprintGripPath::locationFrame(const PathLocationData& location)
{
    double dx = location.dx, dy = location.dy;
    const double length = std::hypot(dx, dy);
    if (length > 0.0) {
        dx /= length;
        dy /= length;
    } else {
        dx = 0.0;
        dy = 1.0;
    }
    Mat4f frame;
    frame(0, 0) = float(dy);
    frame(1, 0) = float(-dx);
    frame(0, 1) = float(dx);
    frame(1, 1) = float(dy);
    frame(0, 3) = float(location.x + location.sideOffset * dy);
    frame(1, 3) = float(location.y - location.sideOffset * dx);
    frame(2, 3) = float(location.z);
    return frame;
}

bool FootprintGripPath::gripMatrix(void*, const PathLocationData& location, Mat4f& matrix)
{
    matrix = locationFrame(location);
    return true;
}

bool FootprintGripPath::setSelected(void*, bool)
{
    return false;
}

bool FootprintGripPath::setDragging(void*, bool)
{
    return false;
}

bool FootprintGripPath::stationForLength(void*, double, PathLocationData&)
{
    return false;
}

bool FootprintGripPath::lengthForStation(void*, double, PathLocationData&)
{
    return false;
}

bool FootprintGripPath::alignTargets(void*, std::vector<std::pair<std::wstring, double>>&)
{
    return false;
}

} // namespace kvon
