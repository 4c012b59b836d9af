#pragma once

// The width solver of a road as the station pickers size their lines with
// it: the road's style says how wide it is.

#include <memory>

namespace kvon {

class RoadWidthSolver;

namespace ModelCore {
class IRoadModel;
}

// Null without a road; a road whose style names no width is 0 wide.
std::shared_ptr<RoadWidthSolver> MakeRoadWidthSolver(const std::shared_ptr<const ModelCore::IRoadModel>& road);

// For the road data of the water analyses: the style's width, else how far
// the road is drawn to both sides (a component road's cross section).
std::shared_ptr<RoadWidthSolver> MakeRoadDataWidthSolver(const std::shared_ptr<const ModelCore::IRoadModel>& road);

// The signed offsets (left negative) across a road over its whole station
// range, with one side dropped to the centre in the lane edit modes
// (3 forward: no left side; 4 backward: no right side). False without a
// horizontal geometry or widths.
bool PickerGizmoWidths(const std::shared_ptr<const ModelCore::IRoadModel>& road, int editMode, double& left,
                       double& right);
// The same with the road's width solver given.
bool PickerGizmoWidths(const std::shared_ptr<const ModelCore::IRoadModel>& road, const RoadWidthSolver& solver,
                       int editMode, double& left, double& right);

} // namespace kvon
