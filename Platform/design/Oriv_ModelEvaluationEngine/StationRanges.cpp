#include "StationRanges.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

StationRanges::StationRanges(const std::vector<Range>& ranges)
{
    for (const Range& range : ranges)
        add(range.first, range.second);
}

void StationRanges::add(double a, double b)
{
    m_ranges.emplace_back(std::min(a, b), std::max(a, b));
}

void StationRanges::sort(bool merge)
{
    std::sort(m_ranges.begin(), m_ranges.end());
    if (!merge || m_ranges.empty())
        return;
    std::vector<Range> merged{m_ranges.front()};
    for (size_t k = 1; k < m_ranges.size(); ++k) {
        if (m_ranges[k].first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, m_ranges[k].second);
        else
            merged.push_back(m_ranges[k]);
    }
    m_ranges = std::move(merged);
}

bool StationRanges::snap(double& station, int snapType, double tolerance) const
{
    if (snapType < 0 || snapType > 2)
        return false;
    double best = std::numeric_limits<double>::infinity();
    double snapped = station;
    for (const Range& range : m_ranges) {
        for (double end : {range.first, range.second}) {
            const double distance = std::abs(end - station);
            if (distance <= tolerance && distance < best) {
                best = distance;
                snapped = end;
            }
        }
    }
    if (!std::isfinite(best))
        return false;
    station = snapped;
    return true;
}

StationRanges StationRanges::subtract(const StationRanges& other) const
{
    StationRanges cut = other;
    cut.sort(true);
    StationRanges result;
    for (const Range& range : m_ranges) {
        double from = range.first;
        for (const Range& hole : cut.m_ranges) {
            if (hole.second <= from || hole.first >= range.second)
                continue;
            if (hole.first > from)
                result.add(from, hole.first);
            from = std::max(from, hole.second);
        }
        if (from < range.second)
            result.add(from, range.second);
    }
    result.sort(false);
    return result;
}

bool StationRanges::contains(double station) const
{
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [station](const Range& range) { return range.first <= station && station <= range.second; });
}

StationRanges StationRanges::getRangesIntersectWith(double a, double b) const
{
    const double lo = std::min(a, b), hi = std::max(a, b);
    StationRanges result;
    for (const Range& range : m_ranges)
        if (range.second >= lo && range.first <= hi)
            result.add(range.first, range.second);
    return result;
}

StationRanges StationRanges::merge(const StationRanges& a, const StationRanges& b)
{
    StationRanges result = a;
    for (const Range& range : b.m_ranges)
        result.add(range.first, range.second);
    result.sort(true);
    return result;
}

bool StationRanges::stationInRange(double station, double min, double max)
{
    return station >= min && station <= max;
}

bool StationRanges::getClosestStation(double& station) const
{
    double best = std::numeric_limits<double>::infinity();
    double closest = station;
    for (const Range& range : m_ranges) {
        const double candidate = std::clamp(station, range.first, range.second);
        if (std::abs(candidate - station) < best) {
            best = std::abs(candidate - station);
            closest = candidate;
        }
    }
    if (!std::isfinite(best))
        return false;
    station = closest;
    return true;
}

} // namespace kvon
