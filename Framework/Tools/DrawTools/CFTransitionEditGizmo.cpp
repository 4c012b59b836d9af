#include "CFTransitionEditGizmo.h"

namespace kvon {

CFTransitionEditGizmo::CFTransitionEditGizmo(DrawToolBase* tool, const LocalCS* localCS, const ObjectInfo& picked)
    : CFEditGizmo(tool, localCS, picked)
{
}

CFTransitionEditGizmo::~CFTransitionEditGizmo() = default;

void CFTransitionEditGizmo::buildGrips(const BBox<2, double>*, int) {}

} // namespace kvon
