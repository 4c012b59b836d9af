#include "RoadLineProvider.h"

#include "RoadData.h"

#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kvon {

RoadLineProvider::RoadLineProvider(std::shared_ptr<const RoadData> road, double stepLength)
    : m_road(std::move(road)), m_step(stepLength > 0.0 && std::isfinite(stepLength) ? stepLength : 10.0)
{
}

bool RoadLineProvider::line(int side, GeometryBuffer& out) const
{
    return line(side, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), out);
}

bool RoadLineProvider::line(int side, double from, double to, GeometryBuffer& out) const
{
    const auto model = m_road ? m_road->road() : nullptr;
    const auto alignment = model ? model->horizontalGeometry() : nullptr;
    if (!alignment || std::isnan(from) || std::isnan(to))
        return false;
    if (from > to)
        std::swap(from, to);
    const double start = std::max(alignment->getStartStation(), from);
    const double end = std::min(alignment->getEndStation(), to);
    if (!(end > start))
        return false;
    std::vector<double> stations;
    // The step's stations are those of the whole road, so a stretch shares them.
    const double first = alignment->getStartStation();
    stations.push_back(start);
    for (double s = first + std::ceil((start - first) / m_step) * m_step; s < end; s += m_step)
        if (s > start)
            stations.push_back(s);
    stations.push_back(end);
    // The element ends keep a bend's corner on every line.
    for (const ModelCore::HorizElement& element : alignment->getGeometryElements()) {
        double s = 0.0;
        if (alignment->getStationAtPoint(element.end, s, true) && s > start && s < end)
            stations.push_back(s);
    }
    std::sort(stations.begin(), stations.end());
    stations.erase(std::unique(stations.begin(), stations.end(),
                               [](double a, double b) { return std::abs(a - b) < 1e-6; }),
                   stations.end());

    const auto profile = model->getProfileManip();
    const bool heights = profile && profile->hasProfile();
    GeometryBuffer result(static_cast<int>(stations.size()), GeometryBuffer::Dim_XYZ, false);
    result.SetGeometryType(GeometryBuffer::GT_LineString);
    for (const double s : stations) {
        Vec3d centre;
        if (!alignment->getPointAtStation(s, centre))
            return false;
        Vec3d point = centre;
        if (side != 0) {
            double left = 0.0, right = 0.0;
            if (!m_road->getRoadWidths(s, left, right))
                return false;
            ModelCore::HorizLocation at;
            if (!alignment->getGeomDataNearPoint(centre, at))
                return false;
            const Vec3d rightNormal(at.direction.y, -at.direction.x, 0.0);
            point = centre + rightNormal * (side < 0 ? left : right);
        }
        double z = 0.0;
        if (!heights || !profile->getElevationAtStationEx(s, z))
            z = 0.0;
        point.z = z;
        if (result.point_count() == 0)
            result.MoveTo(point);
        else
            result.LineTo(point);
    }
    out = std::move(result);
    return true;
}

bool RoadLineProvider::getCenterLine(GeometryBuffer& out) const
{
    return line(0, out);
}

bool RoadLineProvider::getLeftEdgeLine(GeometryBuffer& out) const
{
    return line(-1, out);
}

bool RoadLineProvider::getRightEdgeLine(GeometryBuffer& out) const
{
    return line(1, out);
}

bool RoadLineProvider::getCenterLine(double start, double end, GeometryBuffer& out) const
{
    return line(0, start, end, out);
}

bool RoadLineProvider::getLeftEdgeLine(double start, double end, GeometryBuffer& out) const
{
    return line(-1, start, end, out);
}

bool RoadLineProvider::getRightEdgeLine(double start, double end, GeometryBuffer& out) const
{
    return line(1, start, end, out);
}

bool RoadLineProvider::getBufferBoundary(GeometryBuffer& outline) const
{
    return getBufferBoundary(-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                             outline);
}

bool RoadLineProvider::getBufferBoundary(double start, double end, GeometryBuffer& outline) const
{
    GeometryBuffer left, right;
    if (!line(-1, start, end, left) || !line(1, start, end, right))
        return false;
    GeometryBuffer ring(static_cast<int>(left.point_count() + right.point_count() + 1), GeometryBuffer::Dim_XYZ,
                        false);
    ring.SetGeometryType(GeometryBuffer::GT_Polygon);
    for (size_t i = 0; i < left.point_count(); ++i)
        ring.AddPoint(i == 0, left.GetPoint(i));
    for (size_t i = right.point_count(); i-- > 0;)
        ring.AddPoint(false, right.GetPoint(i));
    ring.Close();
    outline = std::move(ring);
    return true;
}

} // namespace kvon
