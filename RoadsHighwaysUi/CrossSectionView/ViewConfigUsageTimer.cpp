/*
 * Changing the configuration books the elapsed seconds of the running tag into a map and restarts
 * the clock; destruction books the last one and sends a way point per tag.
 */
#include "ViewConfigUsageTimer.h"

#include <Oriv_CoreAPI/Analytics.h>

namespace kvon {

ViewConfigUsageTimer::~ViewConfigUsageTimer()
{
    accumulate();
    for (const auto& [tag, seconds] : m_times) {
        Analytics::Waypoint waypoint(L"Pravo.RoadCrossSectionView.ViewConfigUseTimes",
                                     L"Pravo.RoadCrossSectionView.ViewConfigUseTimes.STATE");
        waypoint.addAttribute(L"Pravo.RoadCrossSectionView.ViewConfigUseTimes.ViewConfig", tag);
        waypoint.addAttribute(L"Pravo.RoadCrossSectionView.ViewConfigUseTimes.Time.Seconds", seconds);
        Analytics::WaypointReached(waypoint);
    }
}

void ViewConfigUsageTimer::setCurrentConfig(const std::wstring& tag)
{
    // Must run before the tag and start time change, since it charges the time to the old tag.
    accumulate();
    if (tag.empty()) {
        m_current.reset();
        return;
    }
    m_current = tag;
    m_start = std::chrono::system_clock::now();
}

void ViewConfigUsageTimer::accumulate()
{
    if (!m_current)
        return;
    // The cast drops fractions: 2.9 s adds 2.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now() - m_start);
    m_times[*m_current] += int(elapsed.count());
}

} // namespace kvon
