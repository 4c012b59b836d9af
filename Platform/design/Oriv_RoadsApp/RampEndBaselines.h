#pragma once

// Where a ramp being drawn meets road edges: at each end the edge point and
// the road's plan direction there, in the drawing's local frame. Shared by
// the ramp tool, which sets them, and the end-angle provider, which reads them.

#include <Oriv_Platform/Math/Vec.h>

#include <memory>
#include <utility>

namespace kvon::DesignGeometry {

struct RampEndBaselines {
    using Baseline = std::pair<Vec2d, Vec2d>;
    std::unique_ptr<Baseline> startBaseline;
    std::unique_ptr<Baseline> endBaseline;
};

} // namespace kvon::DesignGeometry
