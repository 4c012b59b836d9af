#include "SightAnalysisRoadLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvon {

SightAnalysisRoadLine::SightAnalysisRoadLine(std::vector<Vec3d> points)
    : m_points(std::move(points))
{
    m_stations.reserve(m_points.size());
    double walked = 0.0;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (i > 0)
            walked += std::hypot(m_points[i].x - m_points[i - 1].x, m_points[i].y - m_points[i - 1].y);
        m_stations.push_back(walked);
    }
}

Vec3d SightAnalysisRoadLine::pointAt(double station) const
{
    const auto after = std::upper_bound(m_stations.begin(), m_stations.end(), station);
    if (after == m_stations.begin())
        return m_points.front();
    if (after == m_stations.end())
        return m_points.back();
    const std::size_t i = std::size_t(after - m_stations.begin());
    const double span = m_stations[i] - m_stations[i - 1];
    const double t = span > 0.0 ? (station - m_stations[i - 1]) / span : 0.0;
    return m_points[i - 1] + (m_points[i] - m_points[i - 1]) * t;
}

bool SightAnalysisRoadLine::GetSubLineByStationRange(double from, double to, SightAnalysisRoadLine& part) const
{
    if (m_points.empty() || !std::isfinite(from) || !std::isfinite(to))
        return false;
    if (from > to)
        std::swap(from, to);
    if (to < 0.0 || from > length())
        return false;
    from = std::max(from, 0.0);
    to = std::min(to, length());
    std::vector<Vec3d> points{pointAt(from)};
    for (std::size_t i = 0; i < m_points.size(); ++i)
        if (m_stations[i] > from && m_stations[i] < to)
            points.push_back(m_points[i]);
    if (to > from)
        points.push_back(pointAt(to));
    part = SightAnalysisRoadLine(std::move(points));
    return true;
}

} // namespace kvon
