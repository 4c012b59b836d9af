#pragma once

// The arrow at an end of the alignment: a cone along the road, pointing
// back along it at the end point (`reversed`).

#include "ConstraintGripShape.h"

namespace kvon {

class ArrowishGripShape : public ConstraintGripShape {
public:
    ArrowishGripShape(std::string name, const Color& color, int reversed, bool visibleByDefault);

protected:
    bool buildGeometry(Gizmo3D& gizmo, SceneGraph& graph) override;

private:
    int m_reversed;
};

} // namespace kvon
