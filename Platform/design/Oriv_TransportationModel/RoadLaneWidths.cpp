/*
 * Works out how much wider or narrower each side of a road is than its base lane count makes it,
 * by station. Lane-count zones become one profile of (station, extra width) points per side; at
 * interpolates in it, and sideAt then applies the tapers added through taperTo. The point, range
 * and widening queries build on these two, and laneExtraAt leaves the tapers out.
 */
#include "RoadLaneWidths.h"

#include <Oriv_Data/Road.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IZoneReader.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kvon {

double RoadLaneWidths::LaneWidthOf(double width, int lanesForward, int lanesBackward)
{
    const int lanes = std::max(0, lanesForward) + std::max(0, lanesBackward);
    // A width of 10.5 with 2 lanes forward and 1 back gives 3.5. Negative counts are taken as 0.
    return lanes > 0 && width > 0.0 ? width / lanes : DefaultLaneWidth;
}

RoadLaneWidths::RoadLaneWidths(const ModelCore::IZoneReader* zones, int lanesForward, int lanesBackward,
                               double laneWidth)
{
    // Both profiles stay empty here, which reads as no extra width anywhere. The negated test also
    // catches NaN.
    if (!zones || !(laneWidth > 0.0))
        return;
    m_right = profileOf(*zones, Road::_LanesForward(), lanesForward, laneWidth);
    m_left = profileOf(*zones, Road::_LanesBackward(), lanesBackward, laneWidth);
}

RoadLaneWidths::Profile RoadLaneWidths::profileOf(const ModelCore::IZoneReader& zones, const std::wstring& property,
                                                  int lanes, double laneWidth)
{
    struct Span {
        double start, end, extra;
    };
    std::vector<Span> spans;
    bool differs = false;
    for (int64_t i = 0, n = zones.zoneCount(property); i < n; ++i) {
        Span s{0.0, 0.0, 0.0};
        Dom value;
        if (!zones.zoneStationRange(property, i, s.start, s.end) || !zones.zoneValue(property, i, value)
            || !value.isNumber())
            continue;
        // Extra against the base count: 3 lanes where the road has 2, at 3.5 each, gives 3.5; 1
        // lane gives -3.5.
        s.extra = (double(value.asInt(lanes)) - lanes) * laneWidth;
        differs = differs || s.extra != 0.0;
        spans.push_back(s);
    }
    Profile profile;
    // If each zone has the base count, an empty profile says the same as a row of zeros.
    if (!differs)
        return profile;
    // A zone's full width runs from `a` to `b`; the taper into a wider
    // neighbour takes the end of this one.
    for (size_t i = 0; i < spans.size(); ++i) {
        // Half the zone at most, so tapers at both ends can meet but not cross: a zone from 100 to
        // 110 between wider ones gives each at most 5. The points then keep the rising order that
        // at relies on.
        const double room = std::max(0.0, spans[i].end - spans[i].start) / 2.0;
        const double taper = std::min(TransitionLength, room);
        double a = spans[i].start, b = spans[i].end;
        if (i > 0 && spans[i - 1].extra > spans[i].extra)
            a += taper;
        if (i + 1 < spans.size() && spans[i + 1].extra > spans[i].extra)
            b -= taper;
        profile.emplace_back(a, spans[i].extra);
        profile.emplace_back(b, spans[i].extra);
    }
    return profile;
}

double RoadLaneWidths::at(const Profile& profile, double station)
{
    if (profile.empty())
        return 0.0;
    // Before the first point and after the last the end values hold.
    if (!(station > profile.front().x))
        return profile.front().y;
    for (size_t i = 1; i < profile.size(); ++i)
        if (station <= profile[i].x) {
            const Vec2d& p = profile[i - 1];
            const Vec2d& q = profile[i];
            const double run = q.x - p.x;
            return run > 0.0 ? p.y + (q.y - p.y) * (station - p.x) / run : q.y;
        }
    return profile.back().y;
}

double RoadLaneWidths::sideAt(const Profile& profile, bool left, double station) const
{
    double extra = at(profile, station);
    for (const Taper& t : m_tapers) {
        // Distance from the taper's station in its own direction; negative means the station lies
        // behind it, where the taper has no effect.
        const double into = (station - t.station) * t.direction;
        if (into >= 0.0 && into < t.length) {
            const double target = left ? t.left : t.right;
            // Full target at the taper's station, fading back to the profile: target 0, extra 3.5
            // and length 20 give 0.875 at 5 along. Tapers apply in the order added, each on the
            // result of the one before.
            extra = target + (extra - target) * into / t.length;
        }
    }
    return extra;
}

double RoadLaneWidths::over(const Profile& profile, bool left, double start, double end) const
{
    // The range may be given in either order.
    if (start > end)
        std::swap(start, end);
    // Linear between its points and its tapers' ends: the largest lies at
    // an end or one of those.
    double most = std::max(sideAt(profile, left, start), sideAt(profile, left, end));
    for (double station : bends())
        if (station > start && station < end)
            most = std::max(most, sideAt(profile, left, station));
    return most;
}

// Left and right are the extra widths to reach at the station, and length is how far the change
// spreads from there. A direction of 0 counts as forward. Unusable numbers are dropped without
// notice, since a NaN would spread into later widths.
void RoadLaneWidths::taperTo(double station, double left, double right, double length, int direction)
{
    if (!(length > 0.0) || !std::isfinite(station) || !std::isfinite(left) || !std::isfinite(right))
        return;
    m_tapers.push_back({station, left, right, length, direction < 0 ? -1 : 1});
}

void RoadLaneWidths::extraAt(double station, double& left, double& right) const
{
    left = sideAt(m_left, true, station);
    right = sideAt(m_right, false, station);
}

void RoadLaneWidths::laneExtraAt(double station, double& left, double& right) const
{
    left = at(m_left, station);
    right = at(m_right, station);
}

void RoadLaneWidths::extraOver(double start, double end, double& left, double& right) const
{
    left = over(m_left, true, start, end);
    right = over(m_right, false, start, end);
}

std::vector<double> RoadLaneWidths::bends() const
{
    std::vector<double> stations;
    for (const Profile* profile : {&m_left, &m_right})
        for (const Vec2d& p : *profile)
            stations.push_back(p.x);
    for (const Taper& t : m_tapers) {
        stations.push_back(t.station);
        stations.push_back(t.station + t.direction * t.length);
    }
    std::sort(stations.begin(), stations.end());
    // unique drops only neighbouring equals, so the sort has to come first.
    stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    return stations;
}

void RoadLaneWidths::widen(double station, double& left, double& right) const
{
    double l = 0.0, r = 0.0;
    extraAt(station, l, r);
    // A narrowing larger than the width stops at 0: 3.5 with an extra of -7 gives 0.
    left = std::max(0.0, left + l);
    right = std::max(0.0, right + r);
}

} // namespace kvon
