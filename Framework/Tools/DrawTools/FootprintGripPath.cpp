/*
 * Answers where a dragged grip lies on its edge line and which station it may take. The two locate
 * methods hand the line to the shared base helpers, while snapLocation takes a location already
 * found, pulls its station onto a nearby range end and reads the position again from the line.
 * Line and ranges are held by value, so the path stays usable after the caller's originals are
 * gone.
 */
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

double FootprintGripPath::getMinStation() const
{
    return m_edgeLine.empty() ? 0.0 : stationBounds(m_edgeLine.frontStation(), m_edgeLine.backStation()).first;
}

double FootprintGripPath::getMaxStation() const
{
    return m_edgeLine.empty() ? std::numeric_limits<double>::max()
                              : stationBounds(m_edgeLine.frontStation(), m_edgeLine.backStation()).second;
}

bool FootprintGripPath::locatePoint(void*, const Vec3d& local, PathLocationData& location)
{
    return locateClosest(m_edgeLine, local, location);
}

bool FootprintGripPath::locateStation(void*, double station, double, PathLocationData& location)
{
    return locateAtStation(m_edgeLine, station, location);
}

bool FootprintGripPath::snapLocation(void* item, PathLocationData& location)
{
    const auto* data = static_cast<const ItemData*>(item);
    double station = location.station;
    m_occupiedRanges.snap(station, data && data->id == 0 ? 2 : 1, 5.0);
    // Snapping changed a local copy, so a refused station leaves the location as it came in.
    if (!StationRanges::stationInRange(station, getMinStation(), getMaxStation()))
        return false;
    Vec3d point;
    double distance = 0.0;
    Vec2d direction(location.dx, location.dy);
    // Example: a line from 12.7 to 80 has the minimum 12, so 12.3 passes the check yet lies before
    // the line. It is 0.4 from the front and 67.7 from the back, so distance 0 is taken; on a line
    // running from 80 to 12.7 it would be the full length.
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

} // namespace kvon
