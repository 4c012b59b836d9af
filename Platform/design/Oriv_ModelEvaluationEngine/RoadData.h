#pragma once

// A road as the road evaluations see it: its model, its widths on each side
// of the alignment and the lanes of its cross section, in metres.

#include <Oriv_Platform/ClassFeatureID.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kvon {

class RoadWidthSolver;

namespace ModelCore {
class IRoadModel;
}

// The lanes of each side, from the alignment outward: each lane's inner and
// outer offset from the alignment (negative to the left).
struct RoadLanes {
    std::vector<std::pair<double, double>> left;
    std::vector<std::pair<double, double>> right;
};

class RoadData {
public:
    // Each side's width the road's lane zones add at a station (negative:
    // take away), metres.
    using LaneZoneExtra = std::function<void(double station, double& left, double& right)>;

    RoadData(ClassFeatureID id, std::shared_ptr<const ModelCore::IRoadModel> road,
             std::shared_ptr<RoadWidthSolver> widths, RoadLanes lanes = RoadLanes());

    ClassFeatureID id() const { return m_id; }
    const std::shared_ptr<const ModelCore::IRoadModel>& road() const { return m_road; }
    // Null when the road's width is not known.
    const std::shared_ptr<RoadWidthSolver>& widthSolver() const { return m_widths; }
    // At a station: the left side's offset (negative) and the right side's
    // (positive) from the alignment; false outside the road or without widths.
    bool getRoadWidths(double station, double& left, double& right) const;
    // Side 1 the right, -1 the left; 0 lanes for a road whose cross section
    // has none (or is not known).
    int getLaneCount(int side) const;
    // The lane's two offsets, from the alignment outward; false for no such lane.
    bool getLaneOffsets(int side, int index, double& start, double& end) const;

    // The same at a station, where the road's lane zones add or take away
    // lanes (see setLaneZones); the cross section's own lanes without zones.
    int getLaneCount(int side, double station) const;
    bool getLaneOffsets(int side, int index, double station, double& start, double& end) const;
    RoadLanes lanesAt(double station) const;
    // A zone's added lane is one more of `laneWidth` beside the outermost
    // lane; a lane is taken away from the outside in, so within a
    // transition the lane coming or going is as wide as the zone makes it.
    void setLaneZones(LaneZoneExtra extraAt, double laneWidth);

    // `lanes` with `left` and `right` metres added to (negative: taken from)
    // the outside of each side, as the drawn section has them.
    static RoadLanes Widened(const RoadLanes& lanes, double left, double right, double laneWidth);
    // The lanes' mean width; 0 without lanes.
    static double MeanLaneWidth(const RoadLanes& lanes);

private:
    ClassFeatureID m_id;
    std::shared_ptr<const ModelCore::IRoadModel> m_road;
    std::shared_ptr<RoadWidthSolver> m_widths;
    RoadLanes m_lanes;
    LaneZoneExtra m_laneZones;
    double m_zoneLaneWidth = 0.0;
};

} // namespace kvon
