#pragma once

// The water spread from the gutter across the road along an inlet's
// catchment, as drawn: at each station the wet width between the flow line
// and the spread's edge. Lengths in metres, points in model coordinates.

#include <Oriv_Platform/Math/Vec.h>

#include <memory>
#include <vector>

namespace kvon {

class ComponentRoadSectionSource;
class GeometryBuffer;
class LocalCSTransforms;
class RoadLineProvider;
class RoadWidthSolver;

namespace ModelCore {
class IRoadModel;
}

struct SpreadRecord {
    double Spread = 0.0;
    Vec3d FlowLine;
    Vec3d SpreadEdge;
};

struct WaterSpread {
    double MaxDepth = 0.0;
    double AllowableSpread = 0.0;
    SpreadRecord InletRecord;
    std::vector<SpreadRecord> Records;
};

// The spreads of an inlet's analysis, in feet.
struct WaterSpreadInput {
    double MaxSpread = 0.0;
    double UpstreamSpread = 0.0;
    double DownstreamSpread = 0.0;
    double UpstreamSpread2 = 0.0;
    double MaxDepth = 0.0;
};

// Spread records along one stretch of a road, across from the centre line
// towards the inlet side's edge: the flow line at a curbed component road's
// curb face (`sections`), else at the road's edge. Given the catchment's
// own gutter (`flowLine`: station and model point at sampled sections) the
// water runs along it, spreading towards the centre line when the gutter's
// paved side faces it (`orientation`), else out towards the side's edge, as
// a median's gutter does.
class SpreadLineBuilder {
public:
    SpreadLineBuilder(const std::shared_ptr<LocalCSTransforms>& cs,
                      const std::shared_ptr<const ModelCore::IRoadModel>& road,
                      const std::shared_ptr<RoadLineProvider>& roadLines,
                      const std::shared_ptr<RoadWidthSolver>& widthSolver, double start, double end, bool leftSide,
                      const std::shared_ptr<const ComponentRoadSectionSource>& sections = nullptr,
                      std::vector<std::pair<double, Vec3d>> flowLine = {}, bool orientation = true);

    // Eased from `spreadAtStart` to `spreadAtEnd`; a record at exactly the
    // allowable spread where the spread crosses it. True when records were
    // added.
    bool buildSpread(WaterSpread& spread, double spreadAtStart, double spreadAtEnd) const;
    bool addSpreadAt(WaterSpread& spread, double station, double width) const;

private:
    bool firstLinePoint(double station, Vec3d& point) const;
    bool secondLinePoint(double station, Vec3d& point) const;
    bool addSpreadRecord(WaterSpread& spread, double station, const Vec3d& onFirstLine, double width) const;
    // The flow line's offset from the centre line and its rise over it;
    // `onSection` says it is a component road's gutter.
    bool flowLineAt(double station, double& offset, double& rise, bool& onSection) const;
    // The gutter's flow line at a station, linear along the sampled
    // sections and beyond the first and last two.
    bool flowLinePoint(double station, Vec3d& point) const;
    bool toLocal(Vec3d& point) const;
    bool toWorld(Vec3d& point) const;

    std::shared_ptr<LocalCSTransforms> m_cs;
    std::shared_ptr<const ModelCore::IRoadModel> m_road;
    std::shared_ptr<RoadLineProvider> m_roadLines;
    std::shared_ptr<RoadWidthSolver> m_widthSolver;
    std::shared_ptr<const ComponentRoadSectionSource> m_sections;
    double m_start = 0.0;
    double m_end = 0.0;
    bool m_leftSide = false;
    std::vector<std::pair<double, Vec3d>> m_flowLine; // by station
    bool m_orientation = true;
    std::vector<double> m_lineStations; // of both lines' points
};

} // namespace kvon
