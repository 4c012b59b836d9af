#pragma once

// The cross sections of one component road along its stations: the
// assembly's parts at a station from the cross-section engine, placed at the
// road's centreline height, the existing ground across the road with the cut
// and fill between it and the road's bottom, the water the section crosses,
// whether it lies on a roundabout, the road's station range and its
// incremental and critical stations. Main thread only.

#include "RoadCrossSection.h"

#include <Oriv_Data/WaterBodies.h>
#include <Oriv_ModelCore/Superelevation.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vrex::api::ComponentModel {
struct AssemblyCrossSection;
}

namespace kvon::ModelCore {
class IRoadModel;
}

namespace kvon::RoadViewModels {

class CrossSectionViewModel {
public:
    // Builds the assembly's section at a station; false when it cannot.
    using SectionSource = std::function<bool(double station, vrex::api::ComponentModel::AssemblyCrossSection&)>;

    CrossSectionViewModel(double startStation, double endStation, SectionSource source);

    // Where the road runs at a station: its centreline point in model
    // coordinates and its direction of travel in plan.
    struct Frame {
        double x = 0.0, y = 0.0, z = 0.0;
        double dirX = 1.0, dirY = 0.0;
    };
    using FrameSource = std::function<bool(double station, Frame&)>;
    // The existing ground's elevation under a model point; false where there is none.
    using GroundSource = std::function<bool(double x, double y, double& z)>;
    // Without a frame the sections stay at height 0 and have no ground.
    void setPlacement(FrameSource frame, GroundSource ground)
    {
        m_frame = std::move(frame);
        m_ground = std::move(ground);
    }

    // How the ground is met beyond the road's outer top edges: slopes as
    // rise over run, the limit as the widest horizontal reach. A sloped
    // grading runs at its slope until it meets the ground (stopping at the
    // limit); one tied at its limit (a fixed width, a transition) runs
    // straight to the ground the limit away, as the graded terrain does.
    // Without a call both sides take 1:3 both ways, 10 m.
    struct Grading {
        double cutSlope = 1.0 / 3.0;
        double fillSlope = 1.0 / 3.0;
        double limit = 10.0;
        bool tiedAtLimit = false;
    };
    void setGrading(const Grading& left, const Grading& right)
    {
        m_grading[0] = left;
        m_grading[1] = right;
    }
    // The road's own grading of each side at a station; where it answers
    // false the grading above stands.
    using GradingSource = std::function<bool(double station, Grading& left, Grading& right)>;
    void setGradingSource(GradingSource source) { m_gradingSource = std::move(source); }

    // The model's water areas, read for each placed section: where the
    // section line crosses one, the section gets its surface there, at the
    // water's level (the lowest ground it covers across the road where it
    // keeps none).
    using WaterSource = std::function<std::vector<WaterBody>()>;
    void setWaterSource(WaterSource source) { m_waters = std::move(source); }
    // Whether a station lies inside a roundabout the road belongs to or
    // runs into: its section is then marked as on a roundabout.
    using RoundaboutSource = std::function<bool(double station)>;
    void setRoundaboutSource(RoundaboutSource source) { m_roundabout = std::move(source); }

    bool isComponentRoad() const { return static_cast<bool>(m_source); }
    void refreshProperties() {}
    void verifyProperties() {}

    bool getRoadStationRange(double& start, double& end) const;
    // The start, every multiple of the increment inside the road, the end.
    bool getIncrementalStations(std::vector<double>& stations) const;
    // The road's superelevation gives the critical stations and curve data;
    // none without it (or while it is not applied).
    void setSuperelevation(std::shared_ptr<const ModelCore::Superelevation::ISuperelevation> superelevation)
    {
        m_superelevation = std::move(superelevation);
    }
    // The road the sections belong to, where the caller holds it; null else.
    void setRoadModel(std::shared_ptr<const ModelCore::IRoadModel> road) { m_road = std::move(road); }
    const std::shared_ptr<const ModelCore::IRoadModel>& roadModel() const { return m_road; }
    // Critical stations in station order; the element id is the index of
    // the curve's first element.
    bool getCriticalStations(std::vector<CriticalStation>& stations) const;
    // The index of the critical station within 1e-4 of the station.
    bool isCriticalStation(double station, int& index) const;
    int criticalStationCount() const;
    // The section at each critical station, `criticalType` its code and
    // `valid` set where the station lies on the road.
    std::vector<RoadCrossSection> getCriticalSections() const;
    std::vector<ModelCore::Superelevation::CurveData> getAllCurvesSuperElevData() const;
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
    FrameSource m_frame;
    GroundSource m_ground;
    std::shared_ptr<const ModelCore::Superelevation::ISuperelevation> m_superelevation;
    std::shared_ptr<const ModelCore::IRoadModel> m_road;
    Grading m_grading[2];
    GradingSource m_gradingSource;
    WaterSource m_waters;
    RoundaboutSource m_roundabout;
};

} // namespace kvon::RoadViewModels
