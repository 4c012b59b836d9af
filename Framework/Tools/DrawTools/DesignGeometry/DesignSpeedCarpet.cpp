#include "DesignSpeedCarpet.h"

#include "CarpetDrawer.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kvon {

namespace {

bool dscNear(double a, double b)
{
    return std::fabs(a - b) <= 0.001;
}

} // namespace

std::vector<TransitionKeyId> DesignSpeedCarpet::TransitionKeys(const ModelCore::IRoadModel* road)
{
    std::vector<TransitionKeyId> keys;
    const auto manager = road ? road->constraintManager() : nullptr;
    if (manager)
        for (const auto& key : manager->designSpeeds().keys())
            keys.emplace_back(std::uint32_t(DesignGeom::eGripType::DesignSpeedTransition), key.id);
    return keys;
}

std::vector<DesignSpeedCarpet::SpeedRange> DesignSpeedCarpet::SpeedRanges(const ModelCore::IRoadModel* road)
{
    std::vector<SpeedRange> ranges;
    const auto manager = road ? road->constraintManager() : nullptr;
    if (manager)
        for (const auto& key : manager->designSpeeds().keys())
            ranges.emplace_back(key.station, key.speed);
    return ranges;
}

Color DesignSpeedCarpet::getColorForCarpet(double speed, Color color)
{
    // As written: 200 * 1.025 falls just short of 205 in doubles.
    color.a = std::uint8_t(std::min(255.0, std::trunc(speed * 0.005 * 205.0 + 50.0)));
    return color;
}

std::pair<double, double> DesignSpeedCarpet::getClosestStations(double station) const
{
    double previous = 0.0, next = 0.0;
    for (const SpeedRange& range : m_ranges)
        if (range.first < station - 3.0)
            previous = range.first;
    for (const SpeedRange& range : m_ranges)
        if (range.first > station + 3.0) {
            next = range.first;
            break;
        }
    return {previous, next};
}

void DesignSpeedCarpet::drawDesignSpeedCarpet(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo,
                                              const ModelCore::IRoadModel* road,
                                              const std::vector<SpeedRange>& ranges, const Color& color)
{
    m_ranges = ranges;
    const std::vector<TransitionKeyId> keys = TransitionKeys(road);
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    const double roadEnd = horizontal ? horizontal->getEndStation() : 0.0;
    const CarpetDrawer drawer;
    for (std::size_t i = 0; i < ranges.size() && i < keys.size(); ++i) {
        const double start = ranges[i].first;
        const double end = i + 1 < ranges.size() ? ranges[i + 1].first : roadEnd;
        drawer.drawCarpetBesideRoad(gizmo, road, start, end, getColorForCarpet(ranges[i].second, color));
        m_speedByStation.emplace(start, ranges[i].second);
        m_stationByKey.emplace(keys[i], start);
    }
}

bool DesignSpeedCarpet::editDesignSpeedCarpet(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo,
                                              const ModelCore::IRoadModel* road, const TransitionKeyId& key,
                                              double station, const Color& color)
{
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    if (!horizontal)
        return false;
    const double roadStart = horizontal->getStartStation();
    const double roadEnd = horizontal->getEndStation();
    const auto atEnd = [&](double s) { return (s - roadStart) * (s - roadStart) <= 1e-6 || (s - roadEnd) * (s - roadEnd) <= 1e-6; };
    if (atEnd(station))
        return false;
    const auto recorded = m_stationByKey.find(key);
    if (recorded == m_stationByKey.end() || m_speedByStation.empty())
        return false;
    const auto [previous, next] = getClosestStations(recorded->second);

    // The bands on either side of the moved transition.
    bool found = false;
    SpeedRange first(0.0, 0.0), second(0.0, 0.0);
    double end = 0.0;
    for (auto e = m_speedByStation.begin(); e != m_speedByStation.end(); ++e) {
        const auto s = std::next(e);
        if (s == m_speedByStation.end())
            break;
        const auto s2 = std::next(s);
        if (s2 != m_speedByStation.end()) {
            if (dscNear(e->first, previous) && dscNear(s2->first, next)) {
                first = *e, second = *s, end = s2->first, found = true;
                break;
            }
        } else if (station > e->first && station < roadEnd) {
            first = *e, second = *s, end = roadEnd, found = true;
            break;
        }
    }
    if (!found)
        return false;
    const CarpetDrawer drawer;
    drawer.removeCarpet(gizmo, first.first);
    drawer.removeCarpet(gizmo, second.first);
    m_speedByStation.erase(first.first);
    m_speedByStation.erase(second.first);
    const auto apart = [](double a, double b) { return (a - b) * (a - b) > 1e-16; };
    if (!(apart(station, first.first) && apart(station, end) && station > first.first && station < end))
        return false;
    drawer.drawCarpetBesideRoad(gizmo, road, first.first, station, getColorForCarpet(first.second, color));
    drawer.drawCarpetBesideRoad(gizmo, road, station, end, getColorForCarpet(second.second, color));
    m_speedByStation[first.first] = first.second;
    m_speedByStation[station] = second.second;
    return true;
}

} // namespace kvon
