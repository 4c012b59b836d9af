#pragma once

// The length of the vertical curve a curve grip belongs to; a typed length
// is set on the curve.

#include "ConstraintGripMtbEdit.h"

namespace kvon {

class VCurveLengthMtbEdit : public ConstraintGripMtbEdit {
public:
    using ConstraintGripMtbEdit::ConstraintGripMtbEdit;

    void updateToolBar(ConstraintGripGizmo* grip, const Vec3d& position) override;
    bool updateValues(ConstraintGripGizmo* grip) override;

private:
    double m_shown = -1.0; // as the field shows it; -1 before it showed one
};

} // namespace kvon
