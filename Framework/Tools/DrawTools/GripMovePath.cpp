/*
 * Turns points and stations into places on a boundary line, for sliding a grip. The stations given
 * out are the road's where a convertor answers and the line's own otherwise; stationOf makes that
 * choice for a point. The range limits and the point lookup both go through it, and snapping tests
 * a location against those limits.
 */
#include "GripMovePath.h"

#include <Framework/Tools/DrawTools/IGradingStationConvertor.h>

#include <Oriv_ModelEvaluationEngine/StationRanges.h>

#include <limits>

namespace kvon {

GripMovePath::GripMovePath(const SightAnalysisRoadLine& pathLine, std::shared_ptr<IGradingStationConvertor> convertor)
    : m_pathLine(pathLine)
    , m_convertor(std::move(convertor))
{
}

GripMovePath::~GripMovePath() = default;

double GripMovePath::stationOf(const Vec3d& point, double lineStation) const
{
    double station = lineStation;
    if (m_convertor && m_convertor->getStationAtPoint(point, station))
        return station;
    // Returns lineStation rather than station, since a convertor that fails may already have
    // written to it.
    return lineStation;
}

double GripMovePath::getMinStation() const
{
    if (m_pathLine.empty())
        return 0.0;
    return GradingGripPathBase::stationBounds(stationOf(m_pathLine.rawPoints().front(), m_pathLine.frontStation()),
                                            stationOf(m_pathLine.rawPoints().back(), m_pathLine.backStation()))
        .first;
}

double GripMovePath::getMaxStation() const
{
    // With the minimum of 0, an empty line gives a range from 0 to the largest double, not an
    // empty range.
    if (m_pathLine.empty())
        return std::numeric_limits<double>::max();
    return GradingGripPathBase::stationBounds(stationOf(m_pathLine.rawPoints().front(), m_pathLine.frontStation()),
                                            stationOf(m_pathLine.rawPoints().back(), m_pathLine.backStation()))
        .second;
}

bool GripMovePath::locatePoint(void*, const Vec3d& local, PathLocationData& location)
{
    if (!GradingGripPathBase::locateClosest(m_pathLine, local, location))
        return false;
    location.station = stationOf(Vec3d(location.x, location.y, location.z), location.station);
    return true;
}

bool GripMovePath::locateStation(void*, double station, double, PathLocationData& location)
{
    Vec3d roadPoint;
    if (m_convertor && m_convertor->getPointAtStation(station, roadPoint)) {
        if (!GradingGripPathBase::locateClosest(m_pathLine, roadPoint, location))
            return false;
        // locateClosest leaves the line's own station: if road station 120 falls 35 along the
        // path, 35 would be reported instead of 120.
        location.station = station;
        return true;
    }
    return locateAtStation(m_pathLine, station, location);
}

bool GripMovePath::snapLocation(void*, PathLocationData& location)
{
    // This only accepts or refuses; the location is not pulled back to the nearer limit.
    return StationRanges::stationInRange(location.station, getMinStation(), getMaxStation());
}

} // namespace kvon
