#include "ModelPlacementGizmo.h"

namespace kvon {

ModelPlacementGizmo::ModelPlacementGizmo(ICanvas* canvas, const LocalCS* localCS, const Vec3d& position)
    : Gizmo3D(canvas, localCS, Vec3f(position), false, 0)
{
}

} // namespace kvon
