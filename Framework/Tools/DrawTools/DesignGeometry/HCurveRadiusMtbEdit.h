#pragma once

// The radius of the horizontal curve a curve grip belongs to; a typed
// radius is set on the curve.

#include "ConstraintGripMtbEdit.h"

namespace kvon {

class HCurveRadiusMtbEdit : public ConstraintGripMtbEdit {
public:
    using ConstraintGripMtbEdit::ConstraintGripMtbEdit;

    void updateToolBar(ConstraintGripGizmo* grip, const Vec3d& position) override;
    bool updateValues(ConstraintGripGizmo* grip) override;

private:
    double m_shown = 0.0; // as the field shows it
};

} // namespace kvon
