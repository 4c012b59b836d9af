/*
 * Converts between model points and station and offset along one straight arm, using a unit
 * direction in plan, so dot products give distances directly. pointAt does the forward conversion
 * for the other methods and sets no limits; those that must stay on the arm check the range
 * themselves.
 */
#include "JunctionArmCenterline.h"

#include <cmath>

namespace kvon {

JunctionArmCenterline::JunctionArmCenterline(const Vec3d& origin, const Vec3d& direction, double length)
    : m_origin(origin), m_length(length)
{
    const double n = std::hypot(direction.x, direction.y);
    // Height is ignored: (3, 4, 9) becomes (0.6, 0.8, 0). A direction with no length in plan falls
    // back to the x axis, which avoids dividing by zero.
    m_direction = n > 0.0 ? Vec3d(direction.x / n, direction.y / n, 0.0) : Vec3d(1.0, 0.0, 0.0);
}

double JunctionArmCenterline::getStartStation() const
{
    return 0.0;
}

double JunctionArmCenterline::getEndStation() const
{
    return m_length;
}

double JunctionArmCenterline::getLength() const
{
    return m_length;
}

Vec3d JunctionArmCenterline::pointAt(double station, double offset) const
{
    // Right of (dx, dy) is (dy, -dx).
    return Vec3d(m_origin.x + station * m_direction.x + offset * m_direction.y,
                 m_origin.y + station * m_direction.y - offset * m_direction.x, m_origin.z);
}

bool JunctionArmCenterline::getPointAtStation(double station, Vec3d& point) const
{
    if (station < 0.0 || station > m_length)
        return false;
    point = pointAt(station, 0.0);
    return true;
}

bool JunctionArmCenterline::getStationAtPoint(const Vec3d& point, double& station, bool onAlignment) const
{
    // Projection onto the direction, so a point beside the arm gets the station of its foot.
    // Without onAlignment the result may be negative or exceed the length.
    const double s = (point.x - m_origin.x) * m_direction.x + (point.y - m_origin.y) * m_direction.y;
    if (onAlignment && (s < 0.0 || s > m_length))
        return false;
    station = s;
    return true;
}

bool JunctionArmCenterline::getGeomDataNearPoint(const Vec3d& point, ModelCore::HorizLocation& location) const
{
    const double dx = point.x - m_origin.x;
    const double dy = point.y - m_origin.y;
    location.station = dx * m_direction.x + dy * m_direction.y;
    // Undoes pointAt: for an arm along x from the origin, (10, -2) gives station 10 and offset 2.
    location.offset = dx * m_direction.y - dy * m_direction.x;
    location.point = pointAt(location.station, 0.0);
    // Plan geometry is given out at z 0, unlike getPointAtStation, which keeps the centre's
    // height.
    location.point.z = 0.0;
    location.direction = m_direction;
    return true;
}

std::vector<ModelCore::HorizElement> JunctionArmCenterline::getGeometryElements() const
{
    ModelCore::HorizElement line;
    line.start = Vec3d(m_origin.x, m_origin.y, 0.0);
    const Vec3d end = pointAt(m_length, 0.0);
    line.end = Vec3d(end.x, end.y, 0.0);
    return {line};
}

} // namespace kvon
