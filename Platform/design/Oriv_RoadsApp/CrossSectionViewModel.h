#pragma once

// The cross sections of one component road along its stations: the
// assembly's parts at a station from the cross-section engine, the road's
// station range and its incremental stations. Main thread only.

#include "RoadCrossSection.h"

#include <functional>
#include <string>
#include <vector>

namespace vrex::api::ComponentModel {
struct AssemblyCrossSection;
}

namespace kvon::RoadViewModels {

class CrossSectionViewModel {
public:
    // Builds the assembly's section at a station; false when it cannot.
    using SectionSource = std::function<bool(double station, vrex::api::ComponentModel::AssemblyCrossSection&)>;

    CrossSectionViewModel(double startStation, double endStation, SectionSource source);

    bool isComponentRoad() const { return static_cast<bool>(m_source); }
    void refreshProperties() {}
    void verifyProperties() {}

    bool getRoadStationRange(double& start, double& end) const;
    // The start, every multiple of the increment inside the road, the end.
    bool getIncrementalStations(std::vector<double>& stations) const;
    // None yet: the sections carry no superelevation.
    bool getCriticalStations(std::vector<CriticalStation>& stations) const;
    bool isCriticalStation(double station, int& index) const;
    void setStationIncrement(double metres);
    double stationIncrement() const { return m_increment; }

    RoadCrossSection getSectionData(double station) const;

    // 0 lane, 1 shoulder, 2 anything else, by the component's name.
    static int componentKind(const std::string& name);

private:
    double m_start;
    double m_end;
    double m_increment = 10.0;
    SectionSource m_source;
};

} // namespace kvon::RoadViewModels
