#pragma once

// The spiral-arc-spiral at a PI.

#include <Oriv_DesignGeometryCore/Constraint.h>

namespace kvon {

class SpiralCurveSpiralConstraint : public Constraint {
public:
    using Constraint::Constraint;
    ~SpiralCurveSpiralConstraint() override;
};

} // namespace kvon
