#pragma once

// The width solver of a road, as the station pickers size their lines and
// the road data of the water analyses measure roads with it.

#include <memory>

namespace kvon {

class RoadWidthSolver;

namespace ModelCore {
class IRoadModel;
}

// Null without a road. The style's width, else how far the road is drawn
// to both sides (a component road's cross section); else 0 wide.
std::shared_ptr<RoadWidthSolver> MakeRoadWidthSolver(const std::shared_ptr<const ModelCore::IRoadModel>& road);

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
