#pragma once

// A road as the road evaluations see it: its model, its widths on each side
// of the alignment and the lanes of its cross section, in metres.

#include <Oriv_Platform/ClassFeatureID.h>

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

private:
    ClassFeatureID m_id;
    std::shared_ptr<const ModelCore::IRoadModel> m_road;
    std::shared_ptr<RoadWidthSolver> m_widths;
    RoadLanes m_lanes;
};

} // namespace kvon
