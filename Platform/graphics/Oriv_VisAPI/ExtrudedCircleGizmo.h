#pragma once

// An extruded circle: control point 0 is the centre, the last control point
// lies on the circle. Its outline is a 64-gon.

#include <Oriv_VisAPI/ExtrudedPolygonGizmo.h>

namespace kvon {

class ExtrudedCircleGizmo : public ExtrudedPolygonGizmo {
public:
    ExtrudedCircleGizmo(ICanvas* canvas, const LocalCS* localCS, float first = 0.0f, float second = 0.0f);

    // Local units; 0 with fewer than two control points.
    float Radius() const;
    std::vector<Vec2f> Polygon() const override;
    bool IsPolygonValid() const override;
};

} // namespace kvon
