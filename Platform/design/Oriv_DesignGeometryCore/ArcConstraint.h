#pragma once

// The plain arc at a PI.

#include <Oriv_DesignGeometryCore/Constraint.h>

namespace kvon {

class ArcConstraint : public Constraint {
public:
    using Constraint::Constraint;
    ~ArcConstraint() override;
};

} // namespace kvon
