#pragma once

// The drag rule of a PVI grip's horns: the PVI slides along the grade the
// horn shows, so the right horn keeps the grade into the PVI and the left
// horn the grade out of it.

#include "ConstraintGripBehaviorOriginal.h"

namespace kvon {

class ConstraintGripHornBehavior : public ConstraintGripBehaviorOriginal {
public:
    explicit ConstraintGripHornBehavior(bool isRightHorn);
    bool onDrag(ConstraintGripGizmo* grip, const MouseEvent& event, bool& abort) override;
    bool isRightHorn() const { return m_isRightHorn; }

private:
    bool m_isRightHorn;
};

} // namespace kvon
