#pragma once

// The length of the end tangent a start or end grip belongs to; a typed
// length moves that end of the line along its tangent.

#include "ConstraintGripMtbEdit.h"

#include <optional>

namespace kvon {

class HConstraintLengthMtbEdit : public ConstraintGripMtbEdit {
public:
    using ConstraintGripMtbEdit::ConstraintGripMtbEdit;

    void updateToolBar(ConstraintGripGizmo* grip, const Vec3d& position) override;
    bool updateValues(ConstraintGripGizmo* grip) override;

private:
    // The element number and length of the grip's tangent.
    static std::optional<std::pair<std::uint32_t, double>> element(ConstraintGripGizmo* grip);

    double m_shown = 0.0; // as the field shows it
};

} // namespace kvon
