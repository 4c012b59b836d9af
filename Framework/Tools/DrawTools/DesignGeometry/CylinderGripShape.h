#pragma once

// A grip drawn as a cylinder: upright, lying along the road (orientation
// 1) or across it (orientation 2). An oriented cylinder needs the road.

#include "ConstraintGripShape.h"

namespace kvon {

class CylinderGripShape : public ConstraintGripShape {
public:
    using ConstraintGripShape::ConstraintGripShape;

protected:
    bool buildGeometry(Gizmo3D& gizmo, SceneGraph& graph) override;
};

} // namespace kvon
