#pragma once

// The guide of a selected PVI grip: a mark across the road with struts
// above and below, left where the PVI was when the grip was first selected
// so that a drag shows how far it went.

#include "ConstraintGripShape.h"

namespace kvon {

class PviGuideShape : public ConstraintGripShape {
public:
    PviGuideShape(std::string name, const Color& color, bool visibleByDefault);

    bool showsOnSelection() const override { return true; }

protected:
    bool buildGeometry(Gizmo3D& gizmo, SceneGraph& graph) override;
};

} // namespace kvon
