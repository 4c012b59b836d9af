#pragma once

// The preview of a thing being placed: a 3-D gizmo that only carries the
// preview's shapes; the placement tool moves, turns, scales and lifts it.

#include <Oriv_VisAPI/Gizmo3D.h>

namespace kvon {

class ModelPlacementGizmo : public Gizmo3D {
public:
    ModelPlacementGizmo(ICanvas* canvas, const LocalCS* localCS, const Vec3d& position);
};

} // namespace kvon
