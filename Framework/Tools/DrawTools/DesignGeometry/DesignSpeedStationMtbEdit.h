#pragma once

// The station of a design-speed change; a typed station moves the change
// there, between its neighbours, never into the same whole station as
// one of them (a change within 0.0001 of a neighbour takes its place).

#include "ConstraintGripMtbEdit.h"

namespace kvon {

class DesignSpeedStationMtbEdit : public ConstraintGripMtbEdit {
public:
    using ConstraintGripMtbEdit::ConstraintGripMtbEdit;

    void setupToolBar(ConstraintGripGizmo* grip, MiniToolBar* bar) override;
    void updateToolBar(ConstraintGripGizmo* grip, const Vec3d& position) override;
    bool updateValues(ConstraintGripGizmo* grip) override;

private:
    double m_shown = 0.0; // as the field shows it
};

} // namespace kvon
