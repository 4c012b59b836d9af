#pragma once

// A road as the road evaluations see it: its model and its widths on each
// side of the alignment, in metres.

#include <Oriv_Platform/ClassFeatureID.h>

#include <memory>

namespace kvon {

class RoadWidthSolver;

namespace ModelCore {
class IRoadModel;
}

class RoadData {
public:
    RoadData(ClassFeatureID id, std::shared_ptr<const ModelCore::IRoadModel> road,
             std::shared_ptr<RoadWidthSolver> widths);

    ClassFeatureID id() const { return m_id; }
    const std::shared_ptr<const ModelCore::IRoadModel>& road() const { return m_road; }
    // Null when the road's width is not known.
    const std::shared_ptr<RoadWidthSolver>& widthSolver() const { return m_widths; }
    // At a station: the left side's offset (negative) and the right side's
    // (positive) from the alignment; false outside the road or without widths.
    bool getRoadWidths(double station, double& left, double& right) const;

private:
    ClassFeatureID m_id;
    std::shared_ptr<const ModelCore::IRoadModel> m_road;
    std::shared_ptr<RoadWidthSolver> m_widths;
};

} // namespace kvon
