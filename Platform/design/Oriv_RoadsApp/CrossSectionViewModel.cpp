#include "CrossSectionViewModel.h"

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace kvon::RoadViewModels {

CrossSectionViewModel::CrossSectionViewModel(double startStation, double endStation, SectionSource source)
    : m_start(std::min(startStation, endStation)), m_end(std::max(startStation, endStation)),
      m_source(std::move(source))
{
}

bool CrossSectionViewModel::getRoadStationRange(double& start, double& end) const
{
    start = m_start;
    end = m_end;
    return true;
}

bool CrossSectionViewModel::getIncrementalStations(std::vector<double>& stations) const
{
    stations.clear();
    stations.push_back(m_start);
    if (m_increment > 0.0) {
        // Multiples of the increment, so that stations read round numbers.
        for (double k = std::floor(m_start / m_increment) + 1.0;; k += 1.0) {
            const double station = k * m_increment;
            if (station >= m_end - 1e-6)
                break;
            if (station > m_start + 1e-6)
                stations.push_back(station);
        }
    }
    if (m_end > m_start + 1e-6)
        stations.push_back(m_end);
    return true;
}

bool CrossSectionViewModel::getCriticalStations(std::vector<CriticalStation>& stations) const
{
    stations.clear();
    if (!m_superelevation)
        return true;
    for (const auto& c : m_superelevation->criticalStations())
        stations.push_back({c.station, int(c.element.index)});
    return true;
}

bool CrossSectionViewModel::isCriticalStation(double station, int& index) const
{
    index = -1;
    std::vector<CriticalStation> stations;
    getCriticalStations(stations);
    for (size_t i = 0; i < stations.size(); ++i)
        if (std::abs(stations[i].station - station) <= 1e-4) {
            index = int(i);
            return true;
        }
    return false;
}

int CrossSectionViewModel::criticalStationCount() const
{
    return m_superelevation ? int(m_superelevation->criticalStations().size()) : 0;
}

std::vector<RoadCrossSection> CrossSectionViewModel::getCriticalSections() const
{
    std::vector<RoadCrossSection> sections;
    if (!m_superelevation)
        return sections;
    for (const auto& c : m_superelevation->criticalStations()) {
        RoadCrossSection section = getSectionData(c.station);
        section.criticalType = c.code;
        // A critical section stands whether or not the assembly gives parts there.
        section.valid = c.station >= m_start - 1e-9 && c.station <= m_end + 1e-9;
        sections.push_back(std::move(section));
    }
    return sections;
}

std::vector<ModelCore::Superelevation::CurveData> CrossSectionViewModel::getAllCurvesSuperElevData() const
{
    return m_superelevation ? m_superelevation->getAllCurvesSuperElevData()
                            : std::vector<ModelCore::Superelevation::CurveData>();
}

void CrossSectionViewModel::setStationIncrement(double metres)
{
    // Too small a step would list millions of stations.
    if (std::isfinite(metres) && metres >= 0.01)
        m_increment = metres;
}

int CrossSectionViewModel::componentKind(const std::string& name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.find("lane") != std::string::npos)
        return 0;
    if (lower.find("shoulder") != std::string::npos)
        return 1;
    return 2;
}

namespace {

// The top edge of an outline: its highest point at the left and at the right.
SectionLink topEdgeOf(const SectionComponent& component)
{
    SectionLink link;
    link.kind = component.kind;
    bool haveLeft = false;
    bool haveRight = false;
    for (const SectionPoint& p : component.outline) {
        if (std::fabs(p.x - component.bounds[0]) < 1e-9 && (!haveLeft || p.y > link.start.y)) {
            link.start = p;
            haveLeft = true;
        }
        if (std::fabs(p.x - component.bounds[2]) < 1e-9 && (!haveRight || p.y > link.end.y)) {
            link.end = p;
            haveRight = true;
        }
    }
    return link;
}

// The section's frame on the road, in model coordinates: x to the right,
// y ahead, z up, the origin on the centreline at the profile's height.
void placeOnRoad(const ModelCore::IRoadModel* road, RoadCrossSection& section)
{
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    Vec3d origin;
    ModelCore::HorizLocation location;
    if (!horizontal || !road->centrelinePoint(section.station, origin)
        || !horizontal->getGeomDataNearPoint(origin, location))
        return;
    const double length = std::hypot(location.direction.x, location.direction.y);
    if (!(length > 0.0))
        return;
    const double dx = location.direction.x / length;
    const double dy = location.direction.y / length;
    const double rows[4][4] = {{dy, -dx, 0, 0}, {dx, dy, 0, 0}, {0, 0, 1, 0}, {origin.x, origin.y, origin.z, 1}};
    std::copy(&rows[0][0], &rows[0][0] + 16, &section.transform[0][0]);
    section.referenceElevation = origin.z;
}

} // namespace

RoadCrossSection CrossSectionViewModel::getSectionData(double station) const
{
    RoadCrossSection section;
    section.station = station;
    placeOnRoad(m_road.get(), section);
    if (m_superelevation)
        for (const auto& c : m_superelevation->criticalStations())
            if (std::abs(c.station - station) <= 1e-4)
                section.criticalType = c.code;
    vrex::api::ComponentModel::AssemblyCrossSection built;
    if (!m_source || !m_source(station, built) || !built.error.empty())
        return section;
    section.valid = true;
    for (const auto& part : built.parts) {
        if (part.outline.empty())
            continue;
        SectionComponent component;
        component.kind = componentKind(part.name);
        for (const auto& point : part.outline)
            component.outline.push_back({point.first, point.second});
        component.bounds[0] = part.min[0];
        component.bounds[1] = part.min[1];
        component.bounds[2] = part.max[0];
        component.bounds[3] = part.max[1];
        section.topLinks.push_back(topEdgeOf(component));
        section.components.push_back(std::move(component));
    }
    // The top surface runs from left to right.
    std::sort(section.topLinks.begin(), section.topLinks.end(),
              [](const SectionLink& a, const SectionLink& b) { return a.start.x < b.start.x; });
    return section;
}

} // namespace kvon::RoadViewModels
