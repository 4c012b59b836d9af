#include "RoadZones.h"

#include <Oriv_Platform/RoadComponentFeaturePartID.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/RoadGradingZones.h>

#include <QString>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// Stations closer than this are the same place.
constexpr double kSameStation = 1e-6;

std::string roadZonesKey(const std::wstring& property)
{
    return QString::fromStdWString(property).toStdString();
}

} // namespace

struct RoadZones::Zone {
    double station = 0.0;
    Dom value;
    int64_t id = 0;
};

RoadZones::RoadZones(std::shared_ptr<DesignGeometryDef> geometry,
                     std::shared_ptr<const ModelCore::IHorizGeomInfo> horizontal, Defaults defaults)
    : m_geometry(std::move(geometry)), m_horizontal(std::move(horizontal)), m_defaults(std::move(defaults))
{
}

RoadZones::~RoadZones() = default;

bool RoadZones::isZoneProperty(const std::wstring& property)
{
    return property == Road::_LanesForward() || property == Road::_LanesBackward()
        || property == CityFeature::_ManualStyle() || property == gradingSideProperty(0)
        || property == gradingSideProperty(1);
}

const std::wstring& RoadZones::gradingSideProperty(int sideIndex)
{
    return ModelCore::roadGradingSideProperty(sideIndex);
}

std::vector<RoadZones::TransitionKey> RoadZones::gradingZoneKeys(const ModelCore::IZoneReader* reader, int sideIndex)
{
    return ModelCore::roadGradingZoneKeys(reader, sideIndex);
}

int64_t RoadZones::gradingPartOfKey(int sideIndex, const TransitionKey& key)
{
    return ModelCore::roadGradingPartOfKey(sideIndex, key);
}

uint64_t RoadZones::stamp() const
{
    return m_geometry ? m_geometry->zonesStamp() : 0;
}

double RoadZones::startStation() const
{
    return m_horizontal ? m_horizontal->getStartStation() : 0.0;
}

double RoadZones::endStation() const
{
    return m_horizontal ? m_horizontal->getEndStation() : 0.0;
}

std::vector<RoadZones::Zone> RoadZones::zones(const std::wstring& property) const
{
    std::vector<Zone> out;
    if (!isZoneProperty(property) || !m_geometry)
        return out;
    const Dom& stored = m_geometry->zones()[roadZonesKey(property)];
    for (std::size_t i = 0; stored.isArray() && i < stored.size(); ++i) {
        const Dom& item = stored[i];
        const double station = item["Station"].asDouble(NAN);
        if (!item.isObject() || !std::isfinite(station))
            continue;
        out.push_back({station, item["Value"], item["Id"].asInt(0)});
    }
    std::stable_sort(out.begin(), out.end(), [](const Zone& a, const Zone& b) { return a.station < b.station; });
    if (out.empty()) {
        Dom value;
        if (property == gradingSideProperty(0) || property == gradingSideProperty(1))
            value = m_defaults.grading;
        else if (property == CityFeature::_ManualStyle())
            value = Dom(QString::fromStdWString(m_defaults.style).toStdString());
        else
            value = Dom(property == Road::_LanesForward() ? m_defaults.lanesForward : m_defaults.lanesBackward);
        out.push_back({startStation(), value, 0});
    }
    out.front().station = startStation();
    out.front().id = 0;
    return out;
}

void RoadZones::store(const std::wstring& property, const std::vector<Zone>& zones)
{
    Dom all = m_geometry->zones();
    if (!all.isObject())
        all = Dom::Object();
    Dom list = Dom::Array();
    for (const Zone& z : zones) {
        Dom item = Dom::Object();
        item["Station"] = z.station;
        item["Value"] = z.value;
        item["Id"] = z.id;
        list.append(std::move(item));
    }
    all[roadZonesKey(property)] = std::move(list);
    m_geometry->setZones(std::move(all));
}

int64_t RoadZones::zoneCount(const std::wstring& property) const
{
    return int64_t(zones(property).size());
}

int64_t RoadZones::zoneIndexAtPoint(const std::wstring& property, const Vec3d& point) const
{
    double station = 0.0;
    if (!m_horizontal || !m_horizontal->getStationAtPoint(point, station, true))
        return -1;
    return zoneIndexAtStation(property, station);
}

int64_t RoadZones::zoneIndexAtStation(const std::wstring& property, double station) const
{
    if (station < startStation() - kSameStation || station > endStation() + kSameStation)
        return -1;
    const std::vector<Zone> all = zones(property);
    int64_t index = all.empty() ? -1 : 0;
    for (std::size_t i = 1; i < all.size(); ++i)
        if (station >= all[i].station)
            index = int64_t(i);
    return index;
}

bool RoadZones::zoneStationRange(const std::wstring& property, int64_t index, double& start, double& end) const
{
    const std::vector<Zone> all = zones(property);
    if (index < 0 || index >= int64_t(all.size()))
        return false;
    start = all[std::size_t(index)].station;
    end = std::size_t(index) + 1 < all.size() ? all[std::size_t(index) + 1].station : endStation();
    return true;
}

bool RoadZones::zoneValue(const std::wstring& property, int64_t index, Dom& value) const
{
    const std::vector<Zone> all = zones(property);
    if (index < 0 || index >= int64_t(all.size()))
        return false;
    value = all[std::size_t(index)].value;
    return true;
}

std::vector<RoadZones::TransitionKey> RoadZones::transitionKeys(const std::wstring& property) const
{
    std::vector<TransitionKey> keys;
    const std::vector<Zone> all = zones(property);
    for (std::size_t i = 1; i < all.size(); ++i)
        keys.emplace_back(property, std::to_wstring(all[i].id));
    return keys;
}

int64_t RoadZones::zoneIndexOfKey(const TransitionKey& key) const
{
    const std::vector<Zone> all = zones(key.first);
    for (std::size_t i = 0; i < all.size(); ++i)
        if (std::to_wstring(all[i].id) == key.second)
            return int64_t(i);
    return -1;
}

bool RoadZones::transitionStation(const TransitionKey& key, double& station) const
{
    const int64_t index = zoneIndexOfKey(key);
    if (index <= 0)
        return false;
    station = zones(key.first)[std::size_t(index)].station;
    return true;
}

bool RoadZones::transitionPoint(const TransitionKey& key, Vec3d& point) const
{
    double station = 0.0;
    return m_horizontal && transitionStation(key, station) && m_horizontal->getPointAtStation(station, point);
}

bool RoadZones::transitionsNear(const std::wstring& property, double station, double spacing,
                                std::vector<TransitionKey>& keys) const
{
    keys.clear();
    const std::vector<Zone> all = zones(property);
    if (all.size() < 2)
        return false;
    for (std::size_t i = 1; i < all.size(); ++i)
        if (std::fabs(all[i].station - station) <= spacing)
            keys.emplace_back(property, std::to_wstring(all[i].id));
    return true;
}

bool RoadZones::moveTransition(const TransitionKey& key, double station)
{
    const int64_t index = zoneIndexOfKey(key);
    if (index <= 0 || !std::isfinite(station))
        return false;
    std::vector<Zone> all = zones(key.first);
    const std::size_t i = std::size_t(index);
    const double before = all[i - 1].station;
    const double after = i + 1 < all.size() ? all[i + 1].station : endStation();
    if (station < before - kSameStation || station > after + kSameStation)
        return false;
    if (station - before <= kSameStation) {
        // The zone before shrank to nothing: the moved transition begins it.
        all[i].station = before;
        if (i - 1 == 0)
            all[i].id = 0;
        all.erase(all.begin() + std::ptrdiff_t(i - 1));
    } else if (after - station <= kSameStation) {
        // The moved zone shrank to nothing.
        all.erase(all.begin() + std::ptrdiff_t(i));
    } else {
        all[i].station = station;
    }
    store(key.first, all);
    return true;
}

bool RoadZones::addZone(const std::wstring& property, const Dom& value, double start, double end, int64_t& index)
{
    if (!isZoneProperty(property) || !std::isfinite(start) || !std::isfinite(end))
        return false;
    if (end < start)
        std::swap(start, end);
    start = std::max(start, startStation());
    end = std::min(end, endStation());
    if (end - start <= kSameStation)
        return false;
    std::vector<Zone> all = zones(property);
    const int64_t atEnd = zoneIndexAtStation(property, end);
    const Dom after = atEnd >= 0 ? all[std::size_t(atEnd)].value : value;
    int64_t nextId = 1;
    for (const Zone& z : all)
        nextId = std::max(nextId, z.id + 1);
    std::vector<Zone> result;
    for (const Zone& z : all)
        if (z.station < start - kSameStation)
            result.push_back(z);
    index = int64_t(result.size());
    result.push_back({start, value, result.empty() ? 0 : nextId++});
    if (endStation() - end > kSameStation) {
        bool kept = false;
        for (const Zone& z : all)
            if (std::fabs(z.station - end) <= kSameStation) {
                result.push_back(z);
                kept = true;
            }
        if (!kept)
            result.push_back({end, after, nextId++});
    }
    for (const Zone& z : all)
        if (z.station > end + kSameStation)
            result.push_back(z);
    store(property, result);
    return true;
}

bool RoadZones::splitZone(const std::wstring& property, double station, const Dom& value, int64_t& index)
{
    if (!isZoneProperty(property) || !std::isfinite(station) || station - startStation() <= kSameStation
        || endStation() - station <= kSameStation)
        return false;
    std::vector<Zone> all = zones(property);
    int64_t nextId = 1;
    for (const Zone& z : all) {
        if (std::fabs(z.station - station) <= kSameStation)
            return false;
        nextId = std::max(nextId, z.id + 1);
    }
    const int64_t at = zoneIndexAtStation(property, station);
    index = at + 1;
    all.insert(all.begin() + std::ptrdiff_t(index), Zone{station, value, nextId});
    store(property, all);
    return true;
}

bool RoadZones::deleteZone(const std::wstring& property, int64_t index)
{
    std::vector<Zone> all = zones(property);
    if (all.size() < 2 || index < 0 || index >= int64_t(all.size()))
        return false;
    if (index == 0) {
        all[1].station = all[0].station;
        all[1].id = 0;
    }
    all.erase(all.begin() + std::ptrdiff_t(index));
    store(property, all);
    return true;
}

bool RoadZones::setZoneValue(const std::wstring& property, int64_t index, const Dom& value)
{
    std::vector<Zone> all = zones(property);
    if (index < 0 || index >= int64_t(all.size()))
        return false;
    all[std::size_t(index)].value = value;
    store(property, all);
    return true;
}

bool RoadZones::getZoneValue(const std::wstring& property, int64_t index, Dom& value) const
{
    return zoneValue(property, index, value);
}

bool RoadZones::pairedKey(const TransitionKey& key, TransitionKey& other) const
{
    const int64_t index = zoneIndexOfKey(key);
    if (index <= 0)
        return false;
    other = TransitionKey(key.first, std::to_wstring(zones(key.first)[std::size_t(index - 1)].id));
    return true;
}

void RoadZones::defaultValues(std::wstring& style, int& lanesForward, int& lanesBackward) const
{
    style = m_defaults.style;
    lanesForward = m_defaults.lanesForward;
    lanesBackward = m_defaults.lanesBackward;
}

} // namespace kvon
