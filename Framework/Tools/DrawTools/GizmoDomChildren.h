#pragma once

// The automation element of a gizmo with parts: each part's element goes
// into the "children" array of the gizmo's own (an object made for it when
// the gizmo gave none). A null element is left out.

#include <Oriv_VisAPI/Gizmo3D.h>

#include <memory>
#include <vector>

namespace kvon {

class CFGripGizmoBase;
class Dom;

void AppendGizmoDomChild(Dom& element, Dom child);

// The grips' elements ("Grip_0", ...), each placed at its shape's hot spot
// in the owner when the owner holds the shape, else at its own position.
void AppendGripDomChildren(Dom& element, const Gizmo3D* owner,
                           const std::vector<std::shared_ptr<CFGripGizmoBase>>& grips,
                           const Gizmo3D::GDCallback& callback);

} // namespace kvon
