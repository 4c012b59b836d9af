#pragma once

// The design speed from a design-speed change on; a typed speed is set at
// the change's station.

#include "ConstraintGripMtbEdit.h"

namespace kvon {

class DesignSpeedMtbEdit : public ConstraintGripMtbEdit {
public:
    using ConstraintGripMtbEdit::ConstraintGripMtbEdit;

    void updateToolBar(ConstraintGripGizmo* grip, const Vec3d& position) override;
    bool updateValues(ConstraintGripGizmo* grip) override;
};

} // namespace kvon
