#pragma once

// The station and elevation of a vertical curve's start or end; a typed
// station moves that end, lengthening or shortening the curve round its
// PVI (the elevation follows the curve and cannot be typed).

#include "StationElevationMtbEdit.h"

namespace kvon {

class StationElevationForVCurveLengthMtbEdit : public StationElevationMtbEdit {
public:
    explicit StationElevationForVCurveLengthMtbEdit(bool followsGrip);

    void setupToolBar(ConstraintGripGizmo* grip, MiniToolBar* bar) override;
    bool updateValues(ConstraintGripGizmo* grip) override;
};

} // namespace kvon
