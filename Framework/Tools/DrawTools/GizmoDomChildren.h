#pragma once

// The automation element of a gizmo with parts: each part's element goes
// into the "children" array of the gizmo's own (an object made for it when
// the gizmo gave none). A null element is left out.

namespace kvon {

class Dom;

void AppendGizmoDomChild(Dom& element, Dom child);

} // namespace kvon
