#pragma once

// One horn of a PVI grip, shown while the grip is selected: a cone that
// continues the grade into the PVI beyond it (right horn) or the grade out
// of it behind it (left horn). Grades flatter than 15 % are drawn at 15 %
// so that a horn never lies flat in the view.

#include "ConstraintGripShape.h"

namespace kvon {

class HornGripShape : public ConstraintGripShape {
public:
    HornGripShape(std::string name, int isRightHorn, const Color& color, bool visibleByDefault);

    bool showsOnSelection() const override { return true; }
    void createShapes(Gizmo3D& gizmo, bool noAutoHighlight, bool visible) override;

protected:
    bool buildGeometry(Gizmo3D& gizmo, SceneGraph& graph) override;

private:
    int m_isRightHorn;
    bool m_created = false;
};

} // namespace kvon
