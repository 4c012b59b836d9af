#include "SightAnalysisRoadLine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kvon {

SightAnalysisRoadLine::SightAnalysisRoadLine(std::vector<Vec3d> points)
    : m_points(std::move(points))
{
    ComputeSamplePointsStation();
}

SightAnalysisRoadLine::SightAnalysisRoadLine(std::vector<Vec3d> points, std::vector<double> stations)
    : m_points(std::move(points))
    , m_stations(std::move(stations))
{
    computeDistances();
    if (m_stations.size() != m_points.size())
        m_stations = m_distances;
}

void SightAnalysisRoadLine::computeDistances()
{
    m_distances.clear();
    m_distances.reserve(m_points.size());
    double walked = 0.0;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (i > 0)
            walked += std::hypot(m_points[i].x - m_points[i - 1].x, m_points[i].y - m_points[i - 1].y);
        m_distances.push_back(walked);
    }
}

void SightAnalysisRoadLine::ComputeSamplePointsStation()
{
    computeDistances();
    m_stations = m_distances;
}

bool SightAnalysisRoadLine::getClosestPointTo(const Vec3d& point, ClosestPoint& closest) const
{
    if (m_points.empty())
        return false;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const std::size_t j = std::min(i + 1, m_points.size() - 1);
        const Vec3d& a = m_points[i];
        const Vec3d& b = m_points[j];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double span = ex * ex + ey * ey;
        const double t = span > 0.0 ? std::clamp(((point.x - a.x) * ex + (point.y - a.y) * ey) / span, 0.0, 1.0) : 0.0;
        const Vec3d on = a + (b - a) * t;
        const double d = std::hypot(point.x - on.x, point.y - on.y);
        if (d < best) {
            best = d;
            closest.point = on;
            closest.distance = m_distances[i] + (m_distances[j] - m_distances[i]) * t;
            closest.station = m_stations[i] + (m_stations[j] - m_stations[i]) * t;
        }
    }
    return true;
}

bool SightAnalysisRoadLine::GetPointByDistance(double distance, Vec3d& point, Vec2d& direction) const
{
    if (m_points.empty())
        return false;
    direction = Vec2d(0.0, 0.0);
    if (m_points.size() == 1) {
        point = m_points.front();
        return true;
    }
    distance = std::clamp(distance, 0.0, length());
    std::size_t i = std::size_t(std::upper_bound(m_distances.begin(), m_distances.end(), distance) - m_distances.begin());
    i = std::clamp<std::size_t>(i, 1, m_points.size() - 1);
    // Skip repeated points: the direction is the first real segment's.
    std::size_t k = i;
    while (k + 1 < m_points.size() && m_distances[k] <= m_distances[k - 1])
        ++k;
    const double span = m_distances[i] - m_distances[i - 1];
    const double t = span > 0.0 ? (distance - m_distances[i - 1]) / span : 0.0;
    point = m_points[i - 1] + (m_points[i] - m_points[i - 1]) * t;
    const double dx = m_points[k].x - m_points[k - 1].x, dy = m_points[k].y - m_points[k - 1].y;
    const double len = std::hypot(dx, dy);
    if (len > 0.0)
        direction = Vec2d(dx / len, dy / len);
    return true;
}

int SightAnalysisRoadLine::GetPointByStation(double station, Vec3d& point, double& distance) const
{
    if (m_points.empty() || !std::isfinite(station))
        return -1;
    const double lo = std::min(frontStation(), backStation()), hi = std::max(frontStation(), backStation());
    if (station < lo || station > hi)
        return -1;
    if (m_points.size() == 1) {
        point = m_points.front();
        distance = 0.0;
        return 0;
    }
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        const double a = m_stations[i], b = m_stations[i + 1];
        if (station < std::min(a, b) || station > std::max(a, b))
            continue;
        const double t = b != a ? (station - a) / (b - a) : 0.0;
        point = m_points[i] + (m_points[i + 1] - m_points[i]) * t;
        distance = m_distances[i] + (m_distances[i + 1] - m_distances[i]) * t;
        return int(i);
    }
    return -1;
}

SightAnalysisRoadLine SightAnalysisRoadLine::reversed() const
{
    return SightAnalysisRoadLine(std::vector<Vec3d>(m_points.rbegin(), m_points.rend()),
                                 std::vector<double>(m_stations.rbegin(), m_stations.rend()));
}

Vec3d SightAnalysisRoadLine::pointAt(double station) const
{
    const auto after = std::upper_bound(m_distances.begin(), m_distances.end(), station);
    if (after == m_distances.begin())
        return m_points.front();
    if (after == m_distances.end())
        return m_points.back();
    const std::size_t i = std::size_t(after - m_distances.begin());
    const double span = m_distances[i] - m_distances[i - 1];
    const double t = span > 0.0 ? (station - m_distances[i - 1]) / span : 0.0;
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
        if (m_distances[i] > from && m_distances[i] < to)
            points.push_back(m_points[i]);
    if (to > from)
        points.push_back(pointAt(to));
    part = SightAnalysisRoadLine(std::move(points));
    return true;
}

} // namespace kvon
