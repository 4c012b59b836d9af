#pragma once

// The translucent fill of a hovered or active roundabout zone.

#include <Framework/Tools/DrawTools/Intersections/IntersectionHighlightGizmo.h>

namespace kvon {

class RoundaboutHighlightGizmo : public IntersectionHighlightGizmo {
public:
    using IntersectionHighlightGizmo::IntersectionHighlightGizmo;

    void setFillGeometry(const GeometryBuffer& outline, const Rgba& colour) { setGeometry(outline, colour); }
    void rebuildFill(const Rgba& colour) { rebuild(colour); }
    const GeometryBuffer& fillOutline() const { return polygon(); }
};

} // namespace kvon
