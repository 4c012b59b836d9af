#pragma once

// The widths of a road on each side of its alignment, station by station.
// A road here is as wide as its style says, centred on its alignment, but
// where its lane zones give it more or fewer lanes (RoadLaneWidths) and, for
// a design road, where it tapers to the widths it meets (read with its
// zones); the solver answers only within the road's stations.

#include <memory>

namespace kvon {

class RoadLaneWidths;

namespace ModelCore {
class IRoadModel;
}

class RoadWidthSolver {
public:
    // `width` is the road's whole width across, in metres.
    RoadWidthSolver(std::weak_ptr<const ModelCore::IRoadModel> road, double width);

    double width() const { return m_width; }
    // At a station: `w1` the left side (negative, along the right-hand
    // normal), `w2` the right side. False without the road or its
    // horizontal geometry, or outside its stations.
    bool getRoadWidths(double station, double& w1, double& w2) const;
    // The side widths (both positive) that cover every station from `start`
    // to `end`; false when the range leaves the road.
    bool getRoadWidths(double start, double end, double& left, double& right) const;

private:
    bool covers(double station) const;
    // The lane zones' widening, read from the road as it is now.
    std::shared_ptr<const RoadLaneWidths> lanes() const;

    std::weak_ptr<const ModelCore::IRoadModel> m_road;
    double m_width;
    // The widening last read, while the road's zones and stations stand.
    struct LanesCache;
    std::shared_ptr<LanesCache> m_lanesCache;
};

} // namespace kvon
