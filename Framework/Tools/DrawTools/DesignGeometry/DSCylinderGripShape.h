#pragma once

// The bar of a design-speed change: lying across the road to its left and
// placed beside the road (orientation 2), or an upright cylinder on the
// road. `sideOffset` is where the design-speed carpet lies across the road.

#include "CylinderGripShape.h"

namespace kvon {

class DSCylinderGripShape : public CylinderGripShape {
public:
    DSCylinderGripShape(std::string name, const Color& color, double sideOffset, int orientation,
                        bool rebuildOnUpdate, bool visibleByDefault);

protected:
    bool buildGeometry(Gizmo3D& gizmo, SceneGraph& graph) override;

private:
    double m_sideOffset;
};

} // namespace kvon
