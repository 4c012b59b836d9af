#include "GradingGripPathBase.h"

#include <cmath>

namespace kvon {

std::pair<double, double> GradingGripPathBase::stationBounds(double first, double last)
{
    return {std::trunc(std::min(first, last)), std::max(first, last)};
}

bool GradingGripPathBase::locateClosest(const SightAnalysisRoadLine& line, const Vec3d& position,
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

bool GradingGripPathBase::locateAtStation(const SightAnalysisRoadLine& line, double station,
                                          PathLocationData& location)
{
    Vec3d point;
    double distance = 0.0;
    if (line.GetPointByStation(station, point, distance) == -1)
        return false;
    location.x = point.x;
    location.y = point.y;
    location.z = point.z;
    location.length = distance;
    location.station = station;
    return true;
}

bool GradingGripPathBase::applyLocation(void*, const PathLocationData&)
{
    return false;
}

bool GradingGripPathBase::commitLocation(void*, const PathLocationData&, bool)
{
    return true;
}

Mat4f GradingGripPathBase::locationFrame(const PathLocationData& location)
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

bool GradingGripPathBase::gripMatrix(void*, const PathLocationData& location, Mat4f& matrix)
{
    matrix = locationFrame(location);
    return true;
}

bool GradingGripPathBase::setSelected(void*, bool)
{
    return false;
}

bool GradingGripPathBase::setDragging(void*, bool)
{
    return false;
}

bool GradingGripPathBase::stationForLength(void*, double, PathLocationData&)
{
    return false;
}

bool GradingGripPathBase::lengthForStation(void*, double, PathLocationData&)
{
    return false;
}

bool GradingGripPathBase::alignTargets(void*, std::vector<std::pair<std::wstring, double>>&)
{
    return false;
}

} // namespace kvon
